// The page around the game: starts the game's module once the page knows
// whether this tab may save (a Web Lock on the game's store) and whether a
// newer build is waiting, and then stands between the browser and the game:
// full screen and sound on the first tap, the back gesture as the phone's
// back key, saving and pausing when the tab is hidden, the prompt to turn
// the phone in portrait (which keeps every tap from the game), the reminders switch
// of the settings pop-up, and a read-only hook (window.houndline) for the
// page's own tests. The game reads what the page found in
// Module.houndlinePage (see platform/desktop/PageBridgeWeb.cpp).
"use strict";

(function () {
  const build = document.documentElement.dataset.build || "dev";
  const params = new URLSearchParams(location.search);
  const statusCover = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const statusBar = document.getElementById("status-bar");
  const notice = document.getElementById("notice");
  const remindersButton = document.getElementById("reminders");
  const canvas = document.getElementById("canvas");

  // ---- Pixels: the device's ratio, capped where the frame budget needs it.
  // A phone at 3x would ask three times the pixels of 2x for no visible
  // gain at arm's length; ?dpr=N sets another cap.
  const realRatio = window.devicePixelRatio || 1;
  const ratioCap = Math.max(1, Number(params.get("dpr")) || 2);
  const ratio = Math.min(realRatio, ratioCap);
  if (ratio !== realRatio) {
    Object.defineProperty(window, "devicePixelRatio", { get: () => ratio, configurable: true });
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  function fail(text) {
    statusCover.hidden = false;
    statusCover.classList.add("failed");
    statusText.textContent = text;
    if (!statusCover.querySelector("button")) {
      const again = document.createElement("button");
      again.type = "button";
      again.textContent = "Try again";
      again.addEventListener("click", () => location.reload());
      statusCover.appendChild(again);
    }
  }

  // ---- Gestures the browser would otherwise take: scrolling, pinch zoom,
  // pull-to-refresh, double-tap zoom, the long-press menu and selection.
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"]) {
    document.addEventListener(type, stop, { passive: false });
  }
  document.addEventListener("touchstart", (e) => { if (e.touches.length > 1 && e.target !== canvas) stop(e); },
                            { passive: false });

  // ---- The game's module.
  const page = {
    storeHeldElsewhere: false,
    autoplay: params.get("autoplay") === "1",
    measureFrames: params.get("bench") === "1",
  };
  let started = false;
  let exited = false;
  const Module = {
    canvas,
    houndlinePage: page,
    noInitialRun: false,
    locateFile: (path) => path + "?v=" + encodeURIComponent(build),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      if (started || !text) return;
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) statusBar.value = Number(m[1]) / Number(m[2]);
      statusText.textContent = text.replace(/\s*\(.*\)\s*$/, "") || "Loading\u2026";
    },
    monitorRunDependencies: () => {},
    preRun: [() => {
      // main() waits until the page knows whether this tab may save.
      Module.addRunDependency("page-store-lock");
      storeLock.then(() => Module.removeRunDependency("page-store-lock"));
    }],
    onRuntimeInitialized: () => {
      started = true;
      statusCover.hidden = true;
    },
    // The game's own word when it cannot go on (platform/web/BrowserFrameLoop).
    houndlineShowError: (text) => fail(text + " Reload the page to try again."),
    onAbort: (what) => fail("The game could not start: " + (what || "its files could not be loaded") +
                            ". Reload the page to try again."),
    onExit: () => {
      exited = true;
      fail("Thanks for playing.");
      statusCover.classList.remove("failed");
    },
  };
  Module.mainScriptUrlOrBlob = "houndline.js?v=" + encodeURIComponent(build);
  window.Module = Module;
  window.addEventListener("error", (e) => {
    if (!started && e && e.target && e.target.tagName === "SCRIPT") fail("The game's script could not be loaded.");
  }, true);
  let runnable = true;
  if (!window.WebAssembly) {
    runnable = false;
    fail("This browser cannot run the game (it has no WebAssembly).");
  } else if (typeof SharedArrayBuffer === "undefined" || !window.crossOriginIsolated) {
    runnable = false;
    fail("This page must be served cross-origin isolated (make serve-web does so) to run the game.");
  }

  // ---- One tab saves: the one holding the store's lock. A second tab plays
  // on what was saved and saves nothing, and says so.
  const storeLock = new Promise((resolve) => {
    if (!navigator.locks || !navigator.locks.request) { resolve(); return; }
    navigator.locks.request("houndline-store", { ifAvailable: true }, (lock) => {
      page.storeHeldElsewhere = !lock;
      if (!lock) showNotice("Open in another tab: this tab plays without saving");
      resolve();
      // Held for as long as this page lives; the browser lets go when it closes.
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => resolve());
  });

  function call(name, ...args) {
    const fn = Module["_" + name];
    if (!started || exited || typeof fn !== "function") return undefined;
    try {
      return fn(...args);
    } catch (e) {
      console.warn("page: " + name + " failed", e);
      return undefined;
    }
  }

  function readString(pointer) {
    if (!pointer) return "";
    if (Module.UTF8ToString) return Module.UTF8ToString(pointer);
    const heap = Module.HEAPU8;
    let end = pointer;
    while (heap[end]) end++;
    return new TextDecoder().decode(heap.slice(pointer, end));
  }

  function state() {
    const text = readString(call("houndline_page_state"));
    try {
      return Object.freeze(JSON.parse(text || "{}"));
    } catch (e) {
      return Object.freeze({});
    }
  }

  // ---- The first tap: full screen (where the browser allows it), the
  // landscape lock that full screen makes possible, and sound, which
  // browsers keep silent until a gesture.
  let unlocked = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function firstTap() {
    const ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume().catch(() => {});
    if (unlocked) return;
    unlocked = true;
    const root = document.documentElement;
    const standalone = matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches;
    if (!document.fullscreenElement && root.requestFullscreen && !standalone && params.get("fullscreen") !== "0") {
      root.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
        .catch(() => {});
    }
  }
  for (const type of ["pointerup", "touchend", "keydown"]) window.addEventListener(type, firstTap, true);

  // ---- Portrait: the prompt to turn the phone covers the game, which is
  // laid out for landscape, and no finger, key or back gesture reaches it:
  // its letterboxed controls are out of sight and too small for a
  // fingertip. Releases still pass, so a finger that was down as the phone
  // turned lets go of what it held.
  const portrait = matchMedia("(orientation: portrait)");
  const blockInPortrait = (e) => { if (portrait.matches) e.stopPropagation(); };
  for (const type of ["touchstart", "touchmove", "pointerdown", "pointermove", "mousedown", "mousemove", "wheel",
                      "keydown", "keypress", "click"]) {
    window.addEventListener(type, blockInPortrait, true);
  }

  // ---- Background: the game saves and pauses, and its sound stops.
  function setHidden(hidden) {
    call("houndline_page_hidden", hidden ? 1 : 0);
    const ctx = audioContext();
    if (!ctx) return;
    if (hidden && ctx.state === "running") ctx.suspend().catch(() => {});
    if (!hidden && unlocked && ctx.state === "suspended") ctx.resume().catch(() => {});
  }
  document.addEventListener("visibilitychange", () => setHidden(document.hidden));
  window.addEventListener("pagehide", () => setHidden(true));
  window.addEventListener("pageshow", (e) => { if (e.persisted) setHidden(document.hidden); });
  document.addEventListener("freeze", () => setHidden(true));

  // ---- The back gesture or button is the phone's back key. The page keeps
  // one history entry of its own above it, so going back stays on the page.
  history.replaceState({ houndline: "base" }, "");
  history.pushState({ houndline: "game" }, "");
  window.addEventListener("popstate", () => {
    if (exited) return;
    if (!portrait.matches) call("houndline_page_back");
    history.pushState({ houndline: "game" }, "");
  });

  // ---- Reminders: asked for once, on a tap in the settings pop-up, never
  // by the page on its own. The game shows them through the browser once
  // allowed (and logs them otherwise).
  const askedKey = "houndline.remindersAsked";
  function remindersAsked() {
    try { return localStorage.getItem(askedKey) === "1"; } catch (e) { return false; }
  }
  remindersButton.addEventListener("click", () => {
    try { localStorage.setItem(askedKey, "1"); } catch (e) { /* private mode: asked this visit only */ }
    remindersButton.hidden = true;
    if (window.Notification && Notification.requestPermission) {
      Promise.resolve(Notification.requestPermission()).catch(() => {});
    }
  });
  function updateReminders(s) {
    const offer = !!s.settingsOpen && !!window.Notification && Notification.permission === "default" &&
                  !remindersAsked();
    if (remindersButton.hidden === offer) remindersButton.hidden = !offer;
  }

  // ---- The page's view of the game, twice a second: the reminders switch
  // and the second tab's notice follow it.
  setInterval(() => {
    if (!started || exited) return;
    const s = state();
    updateReminders(s);
    if (s.saving === false && page.storeHeldElsewhere) showNotice("Open in another tab: this tab plays without saving");
  }, 500);

  // ---- The read-only hook: what the game shows now, for tests and tools.
  window.houndline = Object.freeze({
    build,
    get state() { return state(); },
    get scene() { return state().scene; },
    get balance() { return state().balance; },
    get outcome() { return state().outcome; },
    get started() { return started; },
    get pixelRatio() { return ratio; },
    get savesHere() { return !page.storeHeldElsewhere; },
    get dataPending() { return !!(Module.houndlineDataPending && Module.houndlineDataPending()); },
  });

  // ---- Offline: the service worker keeps one build's files. A newer build
  // that it installed meanwhile is taken now, before any file of this one is
  // loaded, so the files of two builds never mix.
  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext || params.get("sw") === "0") {
      return Promise.resolve();
    }
    return navigator.serviceWorker.register("sw.js").then((reg) => {
      // A phone's browser shows the game's reminders only through this.
      page.workerRegistration = reg;
      const waiting = reg.waiting;
      if (waiting && navigator.serviceWorker.controller && !sessionStorage.getItem("houndline.swapped")) {
        sessionStorage.setItem("houndline.swapped", "1");
        return new Promise((resolve) => {
          navigator.serviceWorker.addEventListener("controllerchange", () => { location.reload(); });
          waiting.postMessage({ type: "take-over" });
          setTimeout(resolve, 3000);  // a worker that never answers does not hold the game back
        }).then(() => new Promise(() => {}));
      }
      sessionStorage.removeItem("houndline.swapped");
      reg.addEventListener("updatefound", () => {
        const next = reg.installing;
        if (!next) return;
        next.addEventListener("statechange", () => {
          if (next.state === "installed" && navigator.serviceWorker.controller) {
            showNotice("A new version is ready: it starts next time");
            setTimeout(() => showNotice(page.storeHeldElsewhere ? notice.textContent : ""), 6000);
          }
        });
      });
      return undefined;
    }).catch((e) => console.warn("page: no offline copy", e));
  }

  // The game's script comes last, from whichever worker now serves the page.
  function loadGame() {
    if (!runnable || document.querySelector('script[src^="houndline.js"]')) return;
    const script = document.createElement("script");
    script.src = Module.mainScriptUrlOrBlob;
    script.async = true;
    script.onerror = () => fail("The game's script could not be loaded. Reload the page to try again.");
    document.body.appendChild(script);
  }
  registerWorker().then(loadGame);
})();
