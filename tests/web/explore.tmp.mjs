import { serve, launch, phonePage, state, waitFor, tap, controlBox, touch, centre } from "./harness.mjs";
const srv = await serve(process.env.DIR || "/work/wt/w27/build-web");
const browser = await launch();
try {
  const page = await phonePage(browser);
  await page.goto(srv.url + "/houndline.html", { waitUntil: "load" });
  await tap(page, "AcceptButton", 60);
  let s = await waitFor(page, "menu", (s) => s.scene === "MainMenu", 60);
  await new Promise(r => setTimeout(r, 2000));
  s = await state(page);
  const b = await controlBox(page, s, "MainMenuPlayButton");
  console.log("box", JSON.stringify(b), JSON.stringify(s.controls.find(c => c.name === "MainMenuPlayButton")));
  console.log(await page.evaluate(() => JSON.stringify({r: document.getElementById("canvas").getBoundingClientRect(), w: innerWidth, h: innerHeight, fs: !!document.fullscreenElement})));
  const n0 = page.consoleLines.length;
  await page.evaluate(() => { window._t = []; for (const k of ["touchstart","touchend","pointerdown","pointerup"]) document.getElementById("canvas").addEventListener(k, e => window._t.push(k + " " + (e.changedTouches ? e.changedTouches[0].clientX + "," + e.changedTouches[0].clientY : e.clientX + "," + e.clientY)), true); });
  await touch(page, "touchStart", [centre(b)]);
  await new Promise(r => setTimeout(r, 80));
  await touch(page, "touchEnd", []);
  await new Promise(r => setTimeout(r, 1500));
  console.log(await page.evaluate(() => JSON.stringify(window._t)));
  s = await state(page);
  console.log(s.controls.map(c => c.name).join(","));
  console.log(page.consoleLines.slice(n0).join("\n"));
} finally { await browser.close(); await srv.stop(); }
