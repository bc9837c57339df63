import { serve, launch, phonePage, state, waitFor, tap } from "./harness.mjs";
const srv = await serve(process.env.DIR || "/work/wt/w27/build-web");
const browser = await launch();
try {
  const page = await phonePage(browser);
  await page.goto(srv.url + "/houndline.html", { waitUntil: "load" });
  await tap(page, "AcceptButton", 60);
  await waitFor(page, "menu", (s) => s.scene === "MainMenu", 60);
  await new Promise(r => setTimeout(r, 2000));
  await page.screenshot({ path: "/tmp/w27-try/menu.png" });
  console.log(page.consoleLines.filter(l => /rror|GL|hader|arn/i.test(l)).slice(0, 40).join("\n"));
} finally { await browser.close(); await srv.stop(); }
