// The offline worker's answer to a tap on one of the game's reminders,
// run in Node against a stand-in for the browser's worker scope (a
// headless browser shows notifications but offers no way to tap one): the
// game's page comes forward when it is open, and opens when it is not or
// when only other pages of the site are.
//
//   node --test tests/web/          (make web-test; needs no web build)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");

const SCOPE = "https://game.example/play/";
const source = fs.readFileSync(path.join(root, "web", "sw.js"), "utf8")
  .replace('"__BUILD__"', JSON.stringify("test"))
  .replace("__FILES__", JSON.stringify(["houndline.html", "houndline.js"]));

// A worker scope holding `pages` (window clients by address); what the
// handler did is recorded in `seen`.
function workerScope(pages) {
  const seen = { focused: [], opened: [], asked: null };
  const listeners = {};
  const windows = pages.map((url) => ({
    url, type: "window", focus: async function () { seen.focused.push(this.url); return this; },
  }));
  const self = {
    registration: { scope: SCOPE },
    addEventListener: (type, fn) => { listeners[type] = fn; },
    skipWaiting: () => {},
    clients: {
      matchAll: async (options) => { seen.asked = { ...options }; return windows; },
      openWindow: async (url) => { seen.opened.push(url); return { url }; },
      claim: async () => {},
    },
  };
  vm.runInNewContext(source, { self, URL, caches: {}, fetch: () => {}, Request: class {}, Promise, Set });
  return { seen, listeners };
}

async function tapNotification(listeners) {
  let closed = false, work = null;
  listeners.notificationclick({
    notification: { tag: "reminder-1", close: () => { closed = true; } },
    waitUntil: (p) => { work = p; },
  });
  assert.ok(work, "the worker stays alive until the page is up");
  await work;
  return closed;
}

test("a tap on a reminder brings the game's page forward, or opens it", async () => {
  const cases = [
    { what: "the game open", pages: [SCOPE + "houndline.html?autoplay=0"], focused: [SCOPE + "houndline.html?autoplay=0"],
      opened: [] },
    { what: "the game open at the site's folder", pages: ["https://game.example/other/", SCOPE], focused: [SCOPE],
      opened: [] },
    { what: "no page open", pages: [], focused: [], opened: [SCOPE + "houndline.html"] },
    { what: "only another part of the site open", pages: ["https://game.example/other/page.html"], focused: [],
      opened: [SCOPE + "houndline.html"] },
  ];
  for (const c of cases) {
    const { seen, listeners } = workerScope(c.pages);
    const closed = await tapNotification(listeners);
    assert.equal(closed, true, `${c.what}: the notification goes once tapped`);
    assert.deepEqual({ focused: seen.focused, opened: seen.opened }, { focused: c.focused, opened: c.opened }, c.what);
    // Pages this worker does not control yet (opened before it took over) count too.
    assert.deepEqual(seen.asked, { type: "window", includeUncontrolled: true }, c.what);
  }
});
