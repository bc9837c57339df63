import { serve, launch, phonePage, state, waitFor, tap, controlBox, boxInPage, touch, centre } from "./harness.mjs";
const srv = await serve(process.env.DIR || "/work/wt/w27/build-web");
const browser = await launch();
try {
  const page = await phonePage(browser);
  await page.goto(srv.url + "/houndline.html", { waitUntil: "load" });
  await tap(page, "AcceptButton", 60);
  await waitFor(page, "menu", (s) => s.scene === "MainMenu", 60);
  await tap(page, "MainMenuPlayButton"); await tap(page, "DogPlayButton"); await tap(page, "LevelsPlayButton"); await tap(page, "LoadButton", 60);
  let s = await waitFor(page, "controls", (x) => (x.controls||[]).some(c => c.name === "SkipButton" || c.name === "BarkButton") && x.joystick, 40);
  console.log("controls", s.controls.map(c=>c.name).join(","), JSON.stringify(s.joystick));
  if (s.controls.some(c => c.name === "SkipButton")) { await tap(page, "SkipButton"); s = await waitFor(page, "bark", (x) => (x.controls||[]).some(c => c.name === "BarkButton"), 20); }
  const stick = centre(await boxInPage(page, s.joystick));
  console.log("stick css", JSON.stringify(stick));
  await page.evaluate(() => { window._t = []; for (const k of ["touchstart","touchmove","touchend"]) document.getElementById("canvas").addEventListener(k, e => window._t.push(k + " " + [...e.touches].map(t => t.identifier + ":" + t.clientX.toFixed(1) + "," + t.clientY.toFixed(1)).join(" ") + " | changed " + [...e.changedTouches].map(t => t.identifier).join(",")), true); });
  await touch(page, "touchStart", [{ ...stick, id: 1 }]);
  await new Promise(r => setTimeout(r, 300)); console.log("down", JSON.stringify((await state(page)).axes));
  await touch(page, "touchMove", [{ x: stick.x, y: stick.y - 60, id: 1 }]);
  await new Promise(r => setTimeout(r, 300)); console.log("moved", JSON.stringify((await state(page)).axes));
  const bark = centre(await controlBox(page, s, "BarkButton"));
  await touch(page, "touchStart", [{ x: stick.x, y: stick.y - 60, id: 1 }, { ...bark, id: 2 }]);
  await new Promise(r => setTimeout(r, 300)); console.log("two", JSON.stringify((await state(page)).axes));
  await touch(page, "touchEnd", [{ ...bark, id: 2 }]);
  await new Promise(r => setTimeout(r, 300)); s = await state(page); console.log("one", JSON.stringify(s.axes), JSON.stringify(s.dog));
  await touch(page, "touchEnd", []);
  console.log(await page.evaluate(() => window._t.join("\n")));
} catch (e) { console.log("FAILED", e.message.split("\n")[0]); const pages = await browser.pages(); const p = pages[pages.length-1]; await p.screenshot({path: "/tmp/w27-try/fail.png"}); console.log((p.consoleLines||[]).join("\n")); console.log(await p.evaluate(() => document.getElementById("status-text").textContent + " hidden=" + document.getElementById("status").hidden)); } finally { await browser.close(); await srv.stop(); }
