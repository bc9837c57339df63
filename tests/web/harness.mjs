// The browser test's tools: the build served by scripts/web/serve.py on a
// free port, Debian's Chromium driven headless by puppeteer-core as a
// landscape phone (844 x 390 CSS px, 3 device pixels a CSS px, touch), taps
// and two-finger gestures as real touch events, the game's hook, and checks
// of screenshots for content.
import { spawn } from "node:child_process";
import { once } from "node:events";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");

export const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_AGENT =
  "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36";

// Serves `folder`; resolves to { url, stop }.
export async function serve(folder) {
  const child = spawn("python3", [path.join(root, "scripts/web/serve.py"), "--dir", folder, "--port", "0",
                                  "--bind", "127.0.0.1", "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
  let text = "";
  const url = await new Promise((resolve, reject) => {
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const m = text.match(/(http:\/\/localhost:\d+)\//);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error("serve.py ended with " + code + ": " + text)));
  });
  return {
    url,
    async stop() {
      if (child.exitCode !== null) return;
      child.kill("SIGTERM");
      await once(child, "exit");
    },
  };
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    protocolTimeout: 120000,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-dev-shm-usage", "--no-first-run", "--mute-audio"],
  });
}

export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setUserAgent(PHONE_AGENT);
  await page.setViewport(PHONE);
  page.consoleLines = [];
  page.on("console", (m) => page.consoleLines.push(m.text()));
  page.on("pageerror", (e) => page.consoleLines.push("page error: " + e.message));
  return page;
}

export const state = (page) => page.evaluate(() => (window.houndline ? window.houndline.state : {}));

// Waits until `test(state)` holds; the last state on failure says why.
export async function waitFor(page, what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < end) {
    try {
      last = await state(page);
      if (await test(last)) return last;
    } catch (e) {
      last = { error: String(e) };
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  const { controls, ...rest } = last || {};
  throw new Error(`waited ${seconds} s for ${what}; last state ${JSON.stringify(rest)}, controls ` +
                  JSON.stringify((controls || []).map((c) => c.name)) + "\n" + page.consoleLines.slice(-15).join("\n"));
}

// Waits until every save the game committed has reached the browser's store
// (and stays so for a few polls, for a commit still on its way from the
// game's thread), as a player's reload a moment later finds it; a reload
// sooner starts from the copy before it.
export async function dataStored(page, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let quiet = 0;
  while (Date.now() < end) {
    quiet = (await page.evaluate(() => window.houndline.dataPending)) ? 0 : quiet + 1;
    if (quiet >= 4) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`waited ${seconds} s for the game's saves to reach the browser's store`);
}

// A control's box in CSS pixels of the page, from the game's picture pixels.
export async function controlBox(page, s, name) {
  const c = (s.controls || []).find((x) => x.name === name);
  return c ? { name, ...(await boxInPage(page, c)) } : null;
}

// A box in the game's picture pixels (top left origin) in CSS pixels.
export async function boxInPage(page, c) {
  const r = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const b = canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height, pw: canvas.width, ph: canvas.height };
  });
  const sx = r.width / r.pw, sy = r.height / r.ph;
  return { x: r.left + c.x * sx, y: r.top + c.y * sy, w: c.w * sx, h: c.h * sy };
}

export const centre = (b) => ({ x: b.x + b.w / 2, y: b.y + b.h / 2 });

// Touches through the DevTools protocol: each point is a finger, so two
// fingers can be down at once.
// One protocol session a page: the browser keeps the fingers down per session.
export async function touch(page, type, points) {
  if (!page.touchSession) page.touchSession = await page.target().createCDPSession();
  await page.touchSession.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 6, radiusY: 6, force: 1 })),
  });
}

// A finger tap on a control, once the game lists it as pressable.
// Closes a full-screen ad, when one covers the game, with its close control.
export async function closeAd(page, s) {
  if (!s || !s.ad) return false;
  // Its X is a fingertip each way, inside the page, like every control.
  const box = await boxInPage(page, s.ad.close);
  const view = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  if (box.w < 47.5 || box.h < 47.5 || box.x < 0 || box.y < 0 || box.x + box.w > view.w || box.y + box.h > view.h) {
    throw new Error(`the full-screen ad's close control is ${JSON.stringify(box)} on a ${view.w}x${view.h} page`);
  }
  const p = centre(box);
  await touch(page, "touchStart", [p]);
  await new Promise((r) => setTimeout(r, 60));
  await touch(page, "touchEnd", []);
  await waitFor(page, "the ad closed", (x) => !x.ad, 10);
  return true;
}

export async function tap(page, name, seconds = 30) {
  // Pressable and at rest (a finger lifted over a control that slid away
  // from under it presses nothing, as on a phone); an ad that covers the
  // game is closed first, as a player would.
  const until = Date.now() + seconds * 1000;
  let last = null, lastFrame = null, s = {};
  while (true) {
    s = await state(page);
    if (s.ad) {
      await closeAd(page, s);
      last = null;
      continue;
    }
    const c = (s.controls || []).find((k) => k.name === name);
    const here = c ? `${Math.round(c.x)},${Math.round(c.y)},${Math.round(c.w)},${Math.round(c.h)}` : null;
    // Only a later frame can tell a control at rest from one mid-slide:
    // a slow frame leaves two reads on the same picture.
    if (s.frame !== lastFrame) {
      if (here !== null && here === last) break;
      last = here;
      lastFrame = s.frame;
    }
    if (Date.now() > until) {
      const { controls, ...rest } = s || {};
      throw new Error(`waited ${seconds} s for the control ${name} at rest; last state ${JSON.stringify(rest)}, ` +
                      `controls ${JSON.stringify((controls || []).map((c) => c.name))}\n` +
                      page.consoleLines.slice(-15).join("\n"));
    }
    await new Promise((r) => setTimeout(r, 120));
  }
  const p = centre(await controlBox(page, s, name));
  await touch(page, "touchStart", [p]);
  await new Promise((r) => setTimeout(r, 60));
  await touch(page, "touchEnd", []);
  return p;
}

// The state once `pick(state)` (a box) is present and the same twice in a
// row, a few frames apart: a control that has finished sliding or scaling
// in (two readings within one slow frame would prove nothing).
export async function atRest(page, what, pick, seconds = 30) {
  let last = null, lastFrame = -Infinity;
  return waitFor(page, what, (s) => {
    if (s.frame !== undefined && s.frame < lastFrame + 3) return false;
    const b = pick(s);
    const here = b ? [b.x, b.y, b.w, b.h].map(Math.round).join(",") : null;
    const still = here !== null && here === last;
    last = here;
    lastFrame = s.frame ?? lastFrame;
    return still;
  }, seconds);
}

// Taps `name` until `then(state)` holds. A full-screen ad that the tap
// brought up (the menus' placements) is closed, as a player would; a tap
// that came to nothing (one that a slide or an ad opening between the
// finger's down and up swallowed) is tapped again, at most three times in
// all, each retry counted in page.retriedTaps for the test's output.
export async function tapThen(page, name, what, then, seconds = 30) {
  for (let attempt = 0; ; attempt++) {
    await tap(page, name, seconds);
    const settle = Date.now() + 4000;
    let s = await state(page);
    while (!then(s) && Date.now() < settle) {
      if (s.ad) await closeAd(page, s);
      await new Promise((r) => setTimeout(r, 100));
      s = await state(page);
    }
    if (then(s)) return s;
    const stillThere = (s.controls || []).some((c) => c.name === name);
    if (!stillThere || attempt === 2) return waitFor(page, what, then, seconds);
    page.retriedTaps = (page.retriedTaps || 0) + 1;
  }
}

// A picture's content: how many distinct colours, how much of it is near
// one colour, and how bright a region is on average.
export async function pictureStats(page, png, regions = {}) {
  return page.evaluate(async (b64, regions) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Map();
    for (let i = 0; i < d.length; i += 4 * 7) {
      const key = (d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4);
      colours.set(key, (colours.get(key) || 0) + 1);
    }
    const samples = [...colours.values()].reduce((a, b) => a + b, 0);
    const top = Math.max(...colours.values());
    const out = { width: c.width, height: c.height, colours: colours.size, dominantShare: top / samples, regions: {} };
    for (const [name, r] of Object.entries(regions)) {
      const x0 = Math.max(0, Math.floor(r.x * c.width / innerWidth)), y0 = Math.max(0, Math.floor(r.y * c.height / innerHeight));
      const x1 = Math.min(c.width, Math.ceil((r.x + r.w) * c.width / innerWidth));
      const y1 = Math.min(c.height, Math.ceil((r.y + r.h) * c.height / innerHeight));
      const px = g.getImageData(x0, y0, Math.max(1, x1 - x0), Math.max(1, y1 - y0)).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      out.regions[name] = { colours: seen.size };
    }
    return out;
  }, Buffer.from(png).toString("base64"), regions);
}
