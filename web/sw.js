// The offline copy of one build of the game. The build's files are cached
// together, under the build's own name, when this worker installs (all of
// them or, when one fails, none); the page is then served from that copy,
// so the game starts without a network with its built-in promotions and
// whatever it cached itself. A newer build comes with a newer worker, which
// waits until the page takes it over at its next start, before loading any
// file (web/page.js), and then drops every older copy: files of two builds
// are never served to one page. Anything else (promotion descriptors and
// media, remote settings) goes to the network; the game keeps its own cache
// of those in its store. A tap on one of the game's reminders brings the
// game's page forward, or opens it.
"use strict";

const BUILD = "__BUILD__";
const FILES = __FILES__;
const CACHE = "houndline-" + BUILD;
const PAGE = "houndline.html";

const scope = new URL(self.registration.scope);
const inBuild = new Set(FILES.map((f) => new URL(f, scope).pathname));

self.addEventListener("install", (event) => {
  // Straight from the server: a copy the browser's own cache kept of an
  // older build must not slip into this one.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(new URL(f, scope), { cache: "reload" })))));
});

self.addEventListener("message", (event) => {
  if (event.data && event.data.type === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("houndline-") && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  let path = url.pathname;
  // The page's own address, with or without its file name or switches.
  if (request.mode === "navigate" && (path === scope.pathname || path === scope.pathname + "index.html")) {
    path = new URL(PAGE, scope).pathname;
  }
  if (!inBuild.has(path)) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(path, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});

self.addEventListener("notificationclick", (event) => {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({ type: "window", includeUncontrolled: true }).then((pages) => {
    const open = pages.find((c) => new URL(c.url).pathname.startsWith(scope.pathname) && "focus" in c);
    return open ? open.focus() : self.clients.openWindow(new URL(PAGE, scope).href);
  }));
});
