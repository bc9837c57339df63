// The page plays the game's clips with the browser's own decoder: the menu's
// promotion shows the built-in clip at the first start and, once the sample
// catalogue has been downloaded, one of the catalogue's clips after a
// reload. Either way the player's pictures advance, its place on screen
// changes from one moment to the next, and nothing is refused. Screenshots
// go to build-web/screenshots (video-*.png).
//
//   node --test tests/web/          (after make web; make web-test does both)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

import { root, serve, launch, phonePage, state, waitFor, tap, tapThen, boxInPage } from "./harness.mjs";

const folder = path.resolve(process.env.HOUNDLINE_WEB_BUILD || path.join(root, "build-web"));
const shots = path.join(folder, "screenshots");

if (!fs.existsSync(path.join(folder, "houndline.html"))) {
  throw new Error(`no ${folder}/houndline.html: run make web first`);
}
fs.mkdirSync(shots, { recursive: true });

let server;
let browser;
test.before(async () => {
  server = await serve(folder);
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

const HOME = "HomePromoVideo";
const has = (name) => (s) => (s.controls || []).some((c) => c.name === name);
const homePlayer = (s) => (s.videos || []).find((v) => v.name === HOME);

// How much two screenshots differ inside `box` (CSS px): the mean change of
// a colour channel, 0 to 255; and how many colours the first one shows there.
async function changeIn(page, before, after, box) {
  return page.evaluate(async (a, b, box) => {
    const pixels = async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const k = img.width / innerWidth;
      return g.getImageData(Math.floor(box.x * k), Math.floor(box.y * k), Math.max(1, Math.floor(box.w * k)),
                            Math.max(1, Math.floor(box.h * k))).data;
    };
    const p = await pixels(a), q = await pixels(b);
    let sum = 0;
    const colours = new Set();
    for (let i = 0; i < p.length; i += 4) {
      sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
      colours.add((p[i] >> 4) << 8 | (p[i + 1] >> 4) << 4 | (p[i + 2] >> 4));
    }
    return { change: sum / (p.length / 4 * 3), colours: colours.size };
  }, Buffer.from(before).toString("base64"), Buffer.from(after).toString("base64"), box);
}

// The home player plays `source`: its pictures advance, without an error,
// and its place on screen shows moving pictures.
async function assertHomeClipPlays(page, source, shot) {
  await waitFor(page, `the menu's promotion playing ${source}`, (x) => {
    const v = homePlayer(x);
    return v && v.playing && v.frame >= 3 && v.box && source.test(v.source);
  }, 60);
  // Two pictures of its place, taken while the place stayed put (the
  // menu's panels slide in a moment after the menu opens).
  const same = (a, b) => a && b && [a.x, a.y, a.w, a.h].every((v, i) => Math.round(v) === Math.round([b.x, b.y, b.w, b.h][i]));
  for (let attempt = 0; ; ++attempt) {
    const first = homePlayer(await state(page));
    const before = await page.screenshot({ path: path.join(shots, shot + "-1.png") });
    await new Promise((r) => setTimeout(r, 700));
    const after = await page.screenshot({ path: path.join(shots, shot + "-2.png") });
    const later = homePlayer(await state(page));
    if (!same(first.box, later.box) && attempt < 5) continue;
    assert.ok(same(first.box, later.box), "the promotion's place comes to rest");
    assert.equal(first.error, "", `${first.source}: ${first.error}`);
    assert.equal(later.error, "", `${later.source}: ${later.error}`);
    // (The clip replays without end, so the later picture may be an earlier one.)
    assert.notEqual(later.frame, first.frame, "the pictures advance");
    const seen = await changeIn(page, before, after, await boxInPage(page, first.box));
    assert.ok(seen.colours >= 8, `${first.source}: its place shows a flat patch (${seen.colours} colours)`);
    assert.ok(seen.change >= 2, `${first.source}: its place does not move (mean change ${seen.change.toFixed(2)})`);
    return first.source;
  }
}

test("the menu's promotion plays the built-in clip, then a downloaded catalogue clip", async (t) => {
  const page = await phonePage(browser);
  t.after(() => page.close().catch(() => {}));
  // Until the built-in clip has been seen, the catalogue stays away.
  let catalogueReachable = false;
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (!catalogueReachable && /\/promo\/video_promo\.json/.test(r.url())) r.abort();
    else r.continue();
  });
  await page.goto(server.url + "/houndline.html", { waitUntil: "load" });
  await waitFor(page, "the consent panel", (x) => x.scene === "StartUp" && has("AcceptButton")(x), 90);
  await tap(page, "AcceptButton");
  await waitFor(page, "the main menu", (x) => x.scene === "MainMenu" && has("PrivacyNoticeButton")(x), 60);
  // The menu shows its promotion once its privacy notice has been accepted,
  // from the next start on.
  await tapThen(page, "PrivacyNoticeButton", "the privacy notice", has("PrivacyAcceptButton"));
  await tapThen(page, "PrivacyAcceptButton", "the notice closed", (x) => !has("PrivacyAcceptButton")(x));
  await new Promise((r) => setTimeout(r, 2000));  // the store's sync to the browser
  await page.reload({ waitUntil: "load" });
  await assertHomeClipPlays(page, /LbwVideo/, "video-home-builtin");

  // This start fetches the catalogue and its clips from the page's origin
  // (through the download checks); a later start picks one of them.
  catalogueReachable = true;
  let source = "";
  for (let attempt = 0; attempt < 5 && !/VideoCrossPromo_\d+\.mp4/.test(source); ++attempt) {
    await page.reload({ waitUntil: "load" });
    const s = await waitFor(page, "the menu's promotion after a reload",
                            (x) => x.scene === "MainMenu" && homePlayer(x) && homePlayer(x).source !== "no address", 90);
    source = homePlayer(s).source;
    if (!/VideoCrossPromo_/.test(source)) await new Promise((r) => setTimeout(r, 3000));
  }
  assert.match(source, /VideoCrossPromo_\d+\.mp4/, "a catalogue clip is in the cache and picked");
  await assertHomeClipPlays(page, /VideoCrossPromo_\d+\.mp4/, "video-home-catalogue");
  const refused = page.consoleLines.filter((l) => /VideoPlayback: cannot play|Failded to load videos/.test(l));
  assert.deepEqual(refused, []);
});
