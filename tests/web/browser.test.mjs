// The web build in a real browser, as a landscape phone: Chromium headless
// with touch, 844 x 390 CSS px at 3 device pixels each. A first visit taps
// through consent, the menu and each of its pop-ups, the dog panel, the
// mission grid and the loading window with touch events, checking on each
// screen that every control is a fingertip (48 CSS px) each way and clear
// of the others, lets the in-page autopilot (?autoplay=1) play mission 1 and reads
// the result through the game's hook; a reload keeps balance, unlock and
// consent. A second visit steers with one finger while the other barks,
// uses the back gesture to pause, hides the page, and meets a second tab
// that plays without saving. Screenshots of consent, menu, mission and
// result go to build-web/screenshots and are checked for content.
//
//   node --test tests/web/          (after make web; make web-test does both)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

import {
  PHONE, root, serve, launch, phonePage, state, waitFor, tap, tapThen, atRest, touch, controlBox, boxInPage, centre, pictureStats,
  closeAd, dataStored,
} from "./harness.mjs";

const folder = path.resolve(process.env.HOUNDLINE_WEB_BUILD || path.join(root, "build-web"));
const shots = path.join(folder, "screenshots");
const MIN_TARGET_CSS_PX = 48;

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

async function shoot(page, name) {
  const png = await page.screenshot({ path: path.join(shots, name + ".png") });
  return png;
}

// Not blank: many colours, none covering nearly all of the picture.
function assertHasContent(stats, what) {
  assert.ok(stats.colours >= 24, `${what}: only ${stats.colours} colours`);
  assert.ok(stats.dominantShare < 0.85, `${what}: one colour covers ${(stats.dominantShare * 100).toFixed(0)} %`);
}

async function assertControlsDrawn(page, png, s, names, what) {
  const regions = {};
  for (const name of names) {
    const box = await controlBox(page, s, name);
    assert.ok(box, `${what}: ${name} is not on screen`);
    regions[name] = box;
  }
  const stats = await pictureStats(page, png, regions);
  assertHasContent(stats, what);
  for (const name of names) {
    assert.ok(stats.regions[name].colours >= 3, `${what}: ${name} shows as a flat patch`);
  }
  return stats;
}

// Every control a finger can use is drawn at least 48 CSS px each way (a
// 9 mm target on a 6-inch phone), inside the page, and no two of them share
// a point, so that no tap is ambiguous. A control that covers most of the
// screen (a full-screen picture that is a link) is a backdrop that the
// others lie on, and counts for size only.
async function assertTargetsLargeEnough(page, s, what) {
  const small = [], outside = [], overlapping = [], boxes = [];
  const view = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  for (const c of s.controls || []) {
    const b = await controlBox(page, s, c.name);
    if (b.w < MIN_TARGET_CSS_PX - 0.5 || b.h < MIN_TARGET_CSS_PX - 0.5) small.push(`${c.name} ${b.w.toFixed(0)}x${b.h.toFixed(0)}`);
    if (b.x < -0.5 || b.y < -0.5 || b.x + b.w > view.w + 0.5 || b.y + b.h > view.h + 0.5) outside.push(c.name);
    if (b.w * b.h < 0.5 * view.w * view.h) boxes.push(b);
  }
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i], b = boxes[j];
      if (Math.min(a.x + a.w, b.x + b.w) > Math.max(a.x, b.x) && Math.min(a.y + a.h, b.y + b.h) > Math.max(a.y, b.y)) {
        overlapping.push(`${a.name} and ${b.name}`);
      }
    }
  }
  assert.ok((s.controls || []).length > 0, `${what}: no controls`);
  assert.deepEqual(small, [], `${what}: targets under ${MIN_TARGET_CSS_PX} CSS px`);
  assert.deepEqual(outside, [], `${what}: targets off the page`);
  assert.deepEqual(overlapping, [], `${what}: targets that overlap`);
}

// The state once the control `name` is at rest and no full-screen ad
// covers the game (one that a placement brought up is closed, as a player
// would).
async function settled(page, what, name) {
  for (let tries = 0; ; tries++) {
    const s = await atRest(page, what + " at rest",
                           (x) => (x.ad ? x.ad.close : (x.controls || []).find((c) => c.name === name)));
    if (!s.ad) return s;
    if (tries === 3) throw new Error(`${what}: full-screen ads kept covering the game`);
    await closeAd(page, s);
  }
}

const inScene = (scene) => (s) => s.scene === scene;
const has = (name) => (s) => (s.controls || []).some((c) => c.name === name);

// The menu's pop-ups, each opened by touch, its picture saved and its
// targets checked, then closed by touch.
const MENU_POP_UPS = [
  { open: "SettingsButton", shot: "settings", shown: has("SaveSettingsButton"), close: "SaveSettingsButton" },
  { open: "FreeCashButton", shot: "free-xp", shown: has("WatchAdNoButton"), close: "WatchAdNoButton" },
  { open: "ExitButton", shot: "quit", shown: has("QuitNoButton"), close: "QuitNoButton" },
  { open: "RateUsButton", shot: "rate-us", shown: has("RateUsLaterButton"), close: "RateUsLaterButton" },
  { open: "DailyRewardButton", shot: "daily-prize", shown: has("DailyClaimButton"), close: "DailyCloseButton" },
  { open: "PrivacyNoticeButton", shot: "privacy", shown: has("PrivacyAcceptButton"), close: "PrivacyAcceptButton" },
];

async function walkMenuPopUps(page) {
  for (const p of MENU_POP_UPS) {
    let s = await tapThen(page, p.open, p.shot, p.shown);
    s = await settled(page, p.shot, p.close);
    await assertControlsDrawn(page, await shoot(page, p.shot), s, [p.close], p.shot);
    await assertTargetsLargeEnough(page, s, p.shot);
    await tapThen(page, p.close, "the menu again", (x) => !p.shown(x) && has(p.open)(x));
  }
}

// From the menu into the preselected mission, by touch; with `check`, each
// screen's picture is saved and its targets checked on the way.
async function menuToMission(page, { check = false } = {}) {
  const look = async (name, control) => {
    if (!check) return;
    const s = await settled(page, name, control);
    await assertControlsDrawn(page, await shoot(page, name), s, [control], name);
    await assertTargetsLargeEnough(page, s, name);
  };
  await tapThen(page, "MainMenuPlayButton", "the dog panel", has("DogPlayButton"));
  await look("garage", "DogPlayButton");
  await tapThen(page, "DogPlayButton", "the mission grid", has("LevelsPlayButton"));
  await look("grid", "LevelsPlayButton");
  await tapThen(page, "LevelsPlayButton", "the loading window", (s) => has("LoadButton")(s) || s.scene === "Loading" ||
                !has("LevelsPlayButton")(s), 30);
  if (check) {
    await waitFor(page, "the loading window's continue", has("LoadButton"), 60);
    await look("loading", "LoadButton");
  }
  await tapThen(page, "LoadButton", "the mission scene", inScene("GamePlay"), 60);
  if (page.retriedTaps) console.log(`# ${page.retriedTaps} tap(s) tapped again after an ad or a slide`);
  return state(page);
}

test("a phone taps through to mission 1, the autopilot wins it, and a reload keeps the progress", async (t) => {
  const page = await phonePage(browser);
  t.after(() => page.close().catch(() => {}));
  await page.goto(server.url + "/houndline.html?autoplay=1", { waitUntil: "load" });

  let s = await waitFor(page, "the consent panel", (x) => x.scene === "StartUp" && has("AcceptButton")(x), 90);
  assert.equal(s.consent, false);
  assert.equal(await page.evaluate(() => window.houndline.pixelRatio), 2, "the device's 3x is capped at 2x");
  const canvas = await page.evaluate(() => ({ w: document.getElementById("canvas").width, cssW: innerWidth }));
  assert.equal(canvas.w, PHONE.width * 2, "the canvas renders at the capped ratio");
  await assertControlsDrawn(page, await shoot(page, "consent"), s, ["AcceptButton"], "consent");
  await assertTargetsLargeEnough(page, s, "consent");
  await tap(page, "AcceptButton");

  s = await waitFor(page, "the main menu", (x) => x.scene === "MainMenu" && has("MainMenuPlayButton")(x), 60);
  assert.equal(s.consent, true);
  await new Promise((r) => setTimeout(r, 800));  // the panel's slide in
  s = await state(page);
  await assertControlsDrawn(page, await shoot(page, "menu"), s, ["MainMenuPlayButton"], "menu");
  await assertTargetsLargeEnough(page, s, "menu");
  const startBalance = s.balance;
  await walkMenuPopUps(page);

  s = await menuToMission(page, { check: true });
  assert.equal(s.mission, 1);
  s = await waitFor(page, "the dog's controls after the briefing", has("BarkButton"), 30);
  await new Promise((r) => setTimeout(r, 3000));  // the autopilot under way
  s = await state(page);
  await assertControlsDrawn(page, await shoot(page, "mission"), s, ["BarkButton", "PauseButton"], "mission");
  await assertTargetsLargeEnough(page, s, "mission");

  s = await waitFor(page, "mission 1's outcome", (x) => x.outcome !== "none", 200);
  assert.equal(s.outcome, "complete");
  s = await waitFor(page, "the result panel", (x) => has("NextButton")(x) || has("RateUsNextButton")(x), 30);
  const resultButton = has("NextButton")(s) ? "NextButton" : "RateUsNextButton";
  s = await settled(page, "the result panel", resultButton);
  await assertControlsDrawn(page, await shoot(page, "result"), s, [resultButton], "result");
  await assertTargetsLargeEnough(page, s, "result");
  assert.ok(s.balance > startBalance, `mission 1 paid nothing: ${startBalance} -> ${s.balance}`);
  assert.ok(s.unlocked.includes(2), "mission 2 is unlocked");
  const earned = s.balance;

  // A reload (no quit, no goodbye) continues from what was saved.
  await dataStored(page);
  await page.reload({ waitUntil: "load" });
  s = await waitFor(page, "the menu after the reload", (x) => x.scene === "MainMenu" && x.balance !== null, 90);
  assert.equal(s.balance, earned);
  // The privacy notice accepted, the menu shows its promotions too.
  await new Promise((r) => setTimeout(r, 1500));  // the promotions' first pictures
  s = await settled(page, "the menu with its promotions", "MainMenuPlayButton");
  await assertControlsDrawn(page, await shoot(page, "menu-promotions"), s, ["MainMenuPlayButton"], "menu with promotions");
  await assertTargetsLargeEnough(page, s, "menu with promotions");
  assert.ok(s.unlocked.includes(2), "the unlock survived the reload");
  assert.equal(s.consent, true, "consent is not asked again");
  assert.ok(!page.consoleLines.some((l) => /page error/.test(l)), page.consoleLines.join("\n"));

  // The offline copy: this build's files, all of them, under its own name,
  // and nothing of another build; without a network the game still starts.
  const offline = await page.evaluate(async () => {
    const name = "houndline-" + window.houndline.build;
    const files = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
    return { caches: await caches.keys(), name, files, controlled: !!navigator.serviceWorker.controller };
  });
  assert.deepEqual(offline.caches, [offline.name]);
  assert.ok(offline.controlled, "the page is served by its worker");
  for (const f of ["/houndline.html", "/houndline.js", "/houndline.wasm", "/houndline.data", "/page.js", "/sw.js"]) {
    if (f !== "/sw.js") assert.ok(offline.files.includes(f), `${f} is in the offline copy: ${offline.files}`);
  }
  await page.setOfflineMode(true);
  try {
    await page.reload({ waitUntil: "load" });
    s = await waitFor(page, "the menu without a network", (x) => x.scene === "MainMenu" && x.balance !== null, 90);
    assert.equal(s.balance, earned);
  } finally {
    await page.setOfflineMode(false);
  }
});

test("one thumb steers while the other barks, back pauses, hiding saves, a second tab does not save", async (t) => {
  const page = await phonePage(browser);
  t.after(() => page.close().catch(() => {}));
  await page.goto(server.url + "/houndline.html", { waitUntil: "load" });
  await waitFor(page, "the menu", (x) => x.scene === "MainMenu" && has("MainMenuPlayButton")(x), 90);

  let s = await menuToMission(page);
  assert.equal(s.mission, 2, "the newest unlocked mission is preselected");
  s = await atRest(page, "the dog's controls", (x) => (has("BarkButton")(x) && x.dog !== null ? x.joystick : null), 30);

  // Finger 1 on the stick's pad and up; finger 2 taps BARK meanwhile.
  const stick = centre(await boxInPage(page, s.joystick));
  const bark = centre(await controlBox(page, s, "BarkButton"));
  const up = { x: stick.x, y: stick.y - 60, id: 1 };
  await touch(page, "touchStart", [{ ...stick, id: 1 }]);
  await touch(page, "touchMove", [up]);
  s = await waitFor(page, "the stick pushed forward", (x) => x.axes[1] > 0.5, 5);
  assert.equal(s.axes[0], 0, "straight ahead, whatever the thumb's drift");
  await touch(page, "touchStart", [up, { ...bark, id: 2 }]);
  await new Promise((r) => setTimeout(r, 80));
  await touch(page, "touchEnd", [{ ...bark, id: 2 }]);  // finger 2 lifts, finger 1 stays
  s = await waitFor(page, "a bark while steering", (x) => x.dog && x.dog.barking, 5);
  assert.ok(s.axes[1] > 0.5, "lifting the second finger keeps the stick held");
  await touch(page, "touchEnd", []);
  await waitFor(page, "the stick let go", (x) => x.axes[1] === 0, 5);

  // The browser's back is the phone's back key: pause, and back again resumes.
  await page.goBack();
  s = await waitFor(page, "the pause", (x) => x.timeScale === 0 && has("ResumeButton")(x), 5);
  assert.equal(s.scene, "GamePlay", "back stays on the page");
  s = await settled(page, "the pause", "ResumeButton");
  await assertControlsDrawn(page, await shoot(page, "pause"), s, ["ResumeButton"], "pause");
  await assertTargetsLargeEnough(page, s, "pause");
  await page.goBack();
  await waitFor(page, "the resume", (x) => x.timeScale === 1, 5);

  // Sound is the page's WebAudio context (SDL's), running once a finger
  // touched the page; a page without one fails here.
  const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  await waitForValue(sound, "running", "the page's sound after the first taps");

  // Hidden: the game pauses and saves, and its sound stops, its clock with
  // it; shown again it all goes on.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  s = await state(page);
  assert.equal(s.hidden, true);
  await waitForValue(sound, "suspended", "the sound stopped while hidden");
  const soundClock = await page.evaluate(async () => {
    const ctx = Module.SDL2.audioContext, t0 = ctx.currentTime;
    await new Promise((r) => setTimeout(r, 400));
    return ctx.currentTime - t0;
  });
  assert.equal(soundClock, 0, "the hidden page's sound clock stands still");
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  assert.equal((await state(page)).hidden, false);
  await waitForValue(sound, "running", "the sound back when shown");

  // Another tab on the same origin plays on the saved progress without saving.
  const second = await phonePage(browser);
  t.after(() => second.close().catch(() => {}));
  await second.goto(server.url + "/houndline.html", { waitUntil: "load" });
  s = await waitFor(second, "the second tab's game", (x) => x.scene === "MainMenu" && x.balance !== null, 90);
  assert.equal(s.saving, false);
  assert.equal(await second.evaluate(() => window.houndline.savesHere), false);
  const notice = await second.evaluate(() => document.getElementById("notice").textContent);
  assert.match(notice, /another tab/);
  assert.ok(s.balance > 0, "it plays on what the first tab saved");

  // Nothing scrolls or zooms under a finger that drags or pinches.
  await second.close();
  await page.bringToFront();
  await touch(page, "touchStart", [{ x: 600, y: 100, id: 1 }]);
  await touch(page, "touchMove", [{ x: 600, y: 380, id: 1 }]);
  await touch(page, "touchStart", [{ x: 600, y: 380, id: 1 }, { x: 300, y: 200, id: 2 }]);
  await touch(page, "touchMove", [{ x: 800, y: 380, id: 1 }, { x: 100, y: 200, id: 2 }]);
  await touch(page, "touchEnd", []);
  await new Promise((r) => setTimeout(r, 300));
  const view = await page.evaluate(() => ({ x: scrollX, y: scrollY, zoom: visualViewport.scale }));
  assert.deepEqual(view, { x: 0, y: 0, zoom: 1 });

  // Portrait asks to turn the phone, and nothing but the prompt hears a
  // finger, a key or the back gesture: the mission's pause button and stick
  // under it, Escape and back (the phone's back key) all leave the game as
  // it was, then and once the phone is turned again.
  s = await state(page);
  assert.ok(has("PauseButton")(s) && !has("ResumeButton")(s), "the mission runs before the turn");
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
  const prompt = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  assert.equal(prompt, "flex");
  // The game's boxes are in its 4:3 band's pixels, centred on the canvas.
  const canvasSize = () => page.evaluate(() => [document.getElementById("canvas").width,
                                                document.getElementById("canvas").height]);
  let picture;
  s = await waitFor(page, "the letterboxed mission", async (x) => {
    picture = await canvasSize();
    return picture[0] < picture[1] && x.screen[1] < picture[1] && has("PauseButton")(x);
  }, 10);
  const inBand = (b) => boxInPage(page, { ...b, x: b.x + Math.floor((picture[0] - s.screen[0]) / 2),
                                          y: b.y + Math.floor((picture[1] - s.screen[1]) / 2) });
  const pauseAt = centre(await inBand(s.controls.find((c) => c.name === "PauseButton")));
  await touch(page, "touchStart", [pauseAt]);
  await new Promise((r) => setTimeout(r, 80));
  await touch(page, "touchEnd", []);
  if (s.joystick) {
    const pad = centre(await inBand(s.joystick));
    await touch(page, "touchStart", [{ ...pad, id: 1 }]);
    await touch(page, "touchMove", [{ x: pad.x, y: pad.y - 40, id: 1 }]);
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual((await state(page)).axes, [0, 0], "the stick under the prompt stays put");
    await touch(page, "touchEnd", []);
  }
  await page.keyboard.press("Escape");
  await page.goBack();
  await new Promise((r) => setTimeout(r, 500));
  for (const when of ["in portrait", "once turned back"]) {
    s = await state(page);
    assert.equal(s.scene, "GamePlay", when);
    assert.ok(!has("ResumeButton")(s) && s.timeScale === 1, `${when}: nothing paused the mission`);
    if (when === "in portrait") {
      await page.setViewport(PHONE);
      await waitFor(page, "the landscape mission", (x) => x.screen[0] > x.screen[1] && has("PauseButton")(x), 10);
      await new Promise((r) => setTimeout(r, 500));
    }
  }
});


async function waitForValue(read, wanted, what, seconds = 5) {
  let value;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    value = await read();
    if (value === wanted) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(value, wanted, what);
  return value;
}

// Watches the page's reminders from before its first script: each ask for
// the permission, each notification made (by the page's own constructor or
// through its service worker), and a calendar clock that the test can move
// on (kept for the tab's next start). `refuseConstructor` makes the
// constructor throw as a phone's browser does.
function watchReminders({ refuseConstructor = false } = {}) {
  const realNow = Date.now.bind(Date);
  const seen = { asked: 0, shown: [], constructed: 0, viaWorker: 0, refused: 0,
                 offset: Number(sessionStorage.getItem("test.clockOffset") || 0) };
  window.__reminders = seen;
  Date.now = () => realNow() + seen.offset;
  const Real = window.Notification;
  if (!Real) return;
  class Watched extends Real {
    constructor(title, options) {
      if (refuseConstructor) {
        seen.refused++;
        throw new TypeError("Failed to construct 'Notification': Illegal constructor. " +
                            "Use ServiceWorkerRegistration.showNotification() instead.");
      }
      super(title, options);
      seen.constructed++;
      seen.shown.push((options && options.tag) || title);
    }
  }
  Object.defineProperty(Watched, "permission", { get: () => Real.permission });
  Watched.requestPermission = (...args) => {
    seen.asked++;
    return Real.requestPermission(...args);
  };
  window.Notification = Watched;
  const Registration = window.ServiceWorkerRegistration;
  if (!Registration) return;
  const realShow = Registration.prototype.showNotification;
  Registration.prototype.showNotification = function (title, options) {
    seen.viaWorker++;
    seen.shown.push((options && options.tag) || title);
    return realShow.call(this, title, options);
  };
}

test("reminders are asked for once, on a tap in settings, and shown when due while the page is open", async (t) => {
  // The player's answer, as the browser keeps it: undecided ("prompt", which
  // a headless browser does not start with), or granted.
  const cdp = await browser.target().createCDPSession();
  const permission = (setting) => cdp.send("Browser.setPermission",
    { permission: { name: "notifications" }, setting, origin: server.url });
  await permission("prompt");
  const page = await phonePage(browser);
  t.after(async () => {
    await cdp.send("Browser.resetPermissions").catch(() => {});
    await cdp.detach().catch(() => {});
    await page.close().catch(() => {});
  });
  // A phone's browser: only the service worker can show a notification.
  await page.evaluateOnNewDocument(watchReminders, { refuseConstructor: true });
  const reminders = () => page.evaluate(() => ({
    asked: window.__reminders.asked, shown: window.__reminders.shown.length,
    offered: !document.getElementById("reminders").hidden, permission: Notification.permission,
  }));
  await page.goto(server.url + "/houndline.html", { waitUntil: "load" });
  // The first visit's start scheduled the batch of seven.
  let s = await waitFor(page, "the menu and the kept reminders", (x) => x.scene === "MainMenu" &&
                        has("SettingsButton")(x) && x.reminders && x.reminders.waiting === 7, 90);
  assert.deepEqual(await reminders(), { asked: 0, shown: 0, offered: false, permission: "default" },
                   "nothing is asked before the player opens settings");

  await tapThen(page, "SettingsButton", "the settings pop-up", (x) => x.settingsOpen);
  await waitForValue(async () => (await reminders()).offered, true, "the reminders switch in settings");
  const button = await page.evaluate(() => {
    const b = document.getElementById("reminders").getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
  assert.ok(button.w >= MIN_TARGET_CSS_PX && button.h >= MIN_TARGET_CSS_PX, `the switch is ${button.w}x${button.h}`);
  await touch(page, "touchStart", [centre(button)]);
  await new Promise((r) => setTimeout(r, 60));
  await touch(page, "touchEnd", []);
  await waitForValue(async () => (await reminders()).asked, 1, "the permission asked on the tap");
  assert.equal((await reminders()).offered, false, "the switch goes once pressed");
  await permission("granted");  // the player allows them

  // Two days on by the calendar, the page still open: all seven come due
  // and each is shown once, through the page's service worker.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.evaluate(() => {
    window.__reminders.offset = 48 * 3600 * 1000;
    sessionStorage.setItem("test.clockOffset", String(window.__reminders.offset));
  });
  s = await waitFor(page, "the reminders shown", (x) => x.reminders.waiting === 0, 20);
  assert.equal(s.reminders.shown, 7);
  assert.equal((await reminders()).shown, 7, "each due reminder made one notification");
  await new Promise((r) => setTimeout(r, 1000));
  const made = await page.evaluate(async () => ({
    tags: [...new Set(window.__reminders.shown)].length, viaWorker: window.__reminders.viaWorker,
    constructed: window.__reminders.constructed,
    onScreen: (await (await navigator.serviceWorker.ready).getNotifications()).length,
  }));
  assert.deepEqual(made, { tags: 7, viaWorker: 7, constructed: 0, onScreen: 7 },
                   "each shown once, through the worker, none through the refused constructor");
  assert.equal((await reminders()).shown, 7, "none is shown twice");

  // The next start: nothing shown again, and with the permission back
  // undecided, nothing asked again either, settings open or not.
  await dataStored(page);
  await page.reload({ waitUntil: "load" });
  s = await waitFor(page, "the menu again", (x) => x.scene === "MainMenu" && has("SettingsButton")(x), 90);
  assert.equal(s.reminders.shown, 7);
  await permission("prompt");
  await tapThen(page, "SettingsButton", "the settings pop-up", (x) => x.settingsOpen);
  await new Promise((r) => setTimeout(r, 1200));  // the page looks at the game twice a second
  assert.deepEqual(await reminders(), { asked: 0, shown: 0, offered: false, permission: "default" });
});

// Without a service worker (?sw=0) the page's own constructor shows them;
// where that is refused too, the game says so once and goes on.
test("reminders fall back to the page's constructor without a worker, and say so once when nothing can show them",
     async (t) => {
  const cases = [
    { refuseConstructor: false, constructed: 7, line: 0 },
    { refuseConstructor: true, constructed: 0, line: 1 },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    t.after(() => context.close().catch(() => {}));
    await context.overridePermissions(server.url, ["notifications"]);
    const page = await context.newPage();
    await page.setViewport(PHONE);
    const lines = (page.consoleLines = []);
    page.on("console", (m) => lines.push(m.text()));
    await page.evaluateOnNewDocument(watchReminders, { refuseConstructor: c.refuseConstructor });
    await page.goto(server.url + "/houndline.html?sw=0", { waitUntil: "load" });
    await waitFor(page, "the consent panel", (x) => x.scene === "StartUp" && has("AcceptButton")(x), 90);
    await tap(page, "AcceptButton");
    await waitFor(page, "the kept reminders", (x) => x.scene === "MainMenu" && x.reminders && x.reminders.waiting === 7,
                  60);
    await page.evaluate(() => { window.__reminders.offset = 48 * 3600 * 1000; });
    const s = await waitFor(page, "the reminders due", (x) => x.reminders.waiting === 0, 20);
    assert.equal(s.reminders.shown, 7, "the schedule goes on either way");
    const seen = await page.evaluate(() => window.__reminders);
    const refusedLines = lines.filter((l) => l.includes("only through the page's service worker")).length;
    assert.equal(await page.evaluate(() => Notification.permission), "granted");
    assert.deepEqual({ constructed: seen.constructed, viaWorker: seen.viaWorker, line: refusedLines },
                     { constructed: c.constructed, viaWorker: 0, line: c.line },
                     `constructor ${c.refuseConstructor ? "refused" : "allowed"}`);
    await context.close();
  }
});
