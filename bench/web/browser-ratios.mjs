// The web build's three performance figures, measured side by side in one
// run and printed as ratios to their goals (a figure, not a pass or fail):
//
//  1. mission frames in headless Chromium (SwiftShader's WebGL2) against the
//     native offscreen frame of the same scene at the same pixel size
//     (bench/FrameTimeBench's BM_DesktopFrame, 1280 x 720): goal at most 2x;
//  2. page load to the first frame drawn and to the first menu frame, with
//     a warm cache (the offline copy in place): goal at most 2 s;
//  3. the page's JavaScript heap and wasm memory over WEB_BENCH_MINUTES
//     (5 by default) of autopilot play, mission after mission: goal flat
//     within 10 %.
//
//   node bench/web/browser-ratios.mjs [NATIVE_BUILD]      (make web-bench)
import { execFileSync } from "node:child_process";
import path from "node:path";

import { root, serve, phonePage, state, waitFor, tap, tapThen } from "../../tests/web/harness.mjs";
import puppeteer from "puppeteer-core";

const native = path.resolve(process.argv[2] || path.join(root, "build"));
const folder = path.resolve(process.env.HOUNDLINE_WEB_BUILD || path.join(root, "build-web"));
const minutes = Number(process.env.WEB_BENCH_MINUTES || 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

function nativeFrameMs() {
  const out = execFileSync(path.join(native, "bench/houndline_bench"),
    ["--benchmark_filter=^BM_DesktopFrame/", "--benchmark_format=json"],
    { env: { ...process.env, SDL_VIDEODRIVER: "offscreen" }, encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const rows = JSON.parse(out).benchmarks.filter((b) => b.aggregate_name === "median");
  return rows.length ? rows[0].frame_ms : NaN;
}

async function launchMeasuring() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    protocolTimeout: 600000,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--enable-precise-memory-info", "--mute-audio",
           "--disable-dev-shm-usage"],
  });
}

// Intervals between animation frames over `ms`, in the page.
async function frameIntervals(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + ms;
    const step = (t) => {
      times.push(t);
      if (t < end) requestAnimationFrame(step);
      else resolve(times.slice(1).map((x, i) => x - times[i]));
    };
    requestAnimationFrame(step);
  }), ms);
}

const has = (name) => (s) => (s.controls || []).some((c) => c.name === name);

async function toMission(page) {
  const s = await waitFor(page, "a menu panel", (x) => has("MainMenuPlayButton")(x) || has("DogPlayButton")(x), 60);
  if (has("MainMenuPlayButton")(s)) await tapThen(page, "MainMenuPlayButton", "the dog panel", has("DogPlayButton"), 60);
  await tapThen(page, "DogPlayButton", "the mission grid", has("LevelsPlayButton"));
  await tapThen(page, "LevelsPlayButton", "the loading window", (x) => !has("LevelsPlayButton")(x));
  await tapThen(page, "LoadButton", "the mission", (x) => x.scene === "GamePlay", 60);
  return waitFor(page, "the dog's controls", (x) => has("BarkButton")(x) || has("SkipButton")(x), 60);
}

const server = await serve(folder);
const browser = await launchMeasuring();
const lines = [];
try {
  // 1. Frames: the mission at 1280 x 720 device pixels, as natively.
  const nativeMs = nativeFrameMs();
  const page = await phonePage(browser);
  await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
  // Each frame waits for the GPU (?bench=1), as the native off-screen frame
  // does, so both times are whole frames.
  await page.goto(server.url + "/houndline.html?autoplay=1&bench=1", { waitUntil: "load" });
  await tap(page, "AcceptButton", 120);
  await waitFor(page, "the menu", (s) => s.scene === "MainMenu", 60);
  await toMission(page);
  await sleep(6000);
  const intervals = await frameIntervals(page, 4000);
  const s = await state(page);
  // The frame's own cost, from inside the frame callback: the step, the
  // drawing and the read-back of one pixel that waits for the GPU. It
  // starts once the GPU has finished what came before (the browser's
  // compositing of the last frame, `backlog`), which the native off-screen
  // frame has no counterpart of. The headless browser calls the callback on
  // its own timer (every 50 ms or so), which says nothing of what a frame
  // costs.
  const browserMs = s.frameMs.median;
  lines.push(`mission frame at 1280 x 720, its own cost: browser ${browserMs.toFixed(2)} ms (median of ` +
             `${s.frameMs.frames} frames, after ${s.frameMs.backlog.toFixed(2)} ms waiting for the browser's ` +
             `work on the last one; the browser called one every ${median(intervals).toFixed(1)} ms), ` +
             `native off screen ${nativeMs.toFixed(2)} ms: ratio ${(browserMs / nativeMs).toFixed(2)} (goal <= 2)`);

  // 2. Start with a warm cache: the offline copy is in place after the first visit.
  const starts = [];
  for (let i = 0; i < 3; i++) {
    await page.goto("about:blank");
    const t0 = Date.now();
    await page.goto(server.url + "/houndline.html", { waitUntil: "load" });
    const first = await waitFor(page, "a first frame", (x) => x.frame >= 1, 30);
    const tFirst = Date.now() - t0;
    await waitFor(page, "the menu", (x) => x.scene === "MainMenu", 60);
    starts.push({ first: tFirst, menu: Date.now() - t0, frames: first.frame });
  }
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  const firstMs = median(starts.map((x) => x.first)), menuMs = median(starts.map((x) => x.menu));
  // The start-up scene waits 3 s before it opens the loading scene, which
  // waits 3 s before it opens the menu: those holds are the game's own and
  // stay, so the figure is given as measured and without them.
  const held = 6000, pastHolds = Math.max(0, menuMs - held);
  lines.push(`warm start (${controlled ? "from the offline copy" : "no offline copy"}): first frame ${firstMs} ms; ` +
             `first menu frame ${menuMs} ms (ratio ${(menuMs / 2000).toFixed(2)} of 2 s), without the start-up ` +
             `and loading scenes' two 3 s holds ${pastHolds} ms (ratio ${(pastHolds / 2000).toFixed(2)})`);

  // 3. Memory over a long autopilot run.
  await page.goto(server.url + "/houndline.html?autoplay=1", { waitUntil: "load" });
  await waitFor(page, "the menu", (x) => x.scene === "MainMenu", 60);
  const cdp = await page.target().createCDPSession();
  const sample = async () => {
    await cdp.send("HeapProfiler.collectGarbage").catch(() => {});
    return page.evaluate(() => ({ js: performance.memory.usedJSHeapSize, wasm: Module.HEAPU8.buffer.byteLength }));
  };
  // A sample after each mission's outcome, until the samples span the
  // whole run.
  const samples = [];
  const started = Date.now();
  let missions = 0;
  while (samples.length < 2 || samples[samples.length - 1].at - samples[0].at < minutes * 60000) {
    try {
      await toMission(page);
      await waitFor(page, "an outcome", (x) => x.outcome !== "none", 240);
      missions++;
      samples.push({ ...(await sample()), at: Date.now() });
      let result = await waitFor(page, "the result panel", (x) => ["RateUsNextButton", "NextButton", "FailHomeButton",
        "RateUsLaterButton"].some((n) => has(n)(x)), 30);
      // A rate-us pop-up asks first; it is put off.
      if (has("RateUsLaterButton")(result)) {
        result = await tapThen(page, "RateUsLaterButton", "the result panel", (x) => has("NextButton")(x) ||
          has("RateUsNextButton")(x) || has("FailHomeButton")(x));
      }
      const next = ["RateUsNextButton", "NextButton", "FailHomeButton"].find((n) => has(n)(result));
      await tapThen(page, next, "the loading window", (x) => !has(next)(x));
      await tapThen(page, "LoadButton", "the menu", (x) => x.scene === "MainMenu", 60);
    } catch (e) {
      lines.push("memory run stopped early: " + String(e.message).split("\n")[0]);
      break;
    }
  }
  await cdp.detach();
  if (samples.length >= 2) {
    const first = samples[0], last = samples[samples.length - 1];
    const growth = (a, b) => ((b - a) / a) * 100;
    const span = (last.at - first.at) / 60000, whole = (Date.now() - started) / 60000;
    lines.push(`memory over ${missions} missions, ${span.toFixed(1)} min between the first and last samples ` +
               `(${whole.toFixed(1)} min of play): JS heap ${(first.js / 1e6).toFixed(1)} -> ${(last.js / 1e6).toFixed(1)} MB ` +
               `(${growth(first.js, last.js).toFixed(1)} %, highest ${growth(first.js, Math.max(...samples.map((x) => x.js))).toFixed(1)} %), ` +
               `wasm ${(first.wasm / 1e6).toFixed(0)} -> ${(last.wasm / 1e6).toFixed(0)} MB ` +
               `(${growth(first.wasm, last.wasm).toFixed(1)} %); goal within 10 %`);
  }
} finally {
  await browser.close();
  await server.stop();
}
for (const l of lines) console.log(l);
