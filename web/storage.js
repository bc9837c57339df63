// The page's data folder: a memory file system over the browser's IndexedDB.
// Filled from the browser store before the game starts; copied back after
// each commit the game reports (Module.houndlineSyncData). A browser that
// refuses the store (private mode) or runs out of room (quota) leaves the
// game playing on the memory copy; the game says so once, and what the
// browser store already holds stays there.
var HOUNDLINE_DATA = "/houndline-data";
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir(HOUNDLINE_DATA);
  var refused = function(why) {
    var text = String(why && (why.message || why.name) || why || "unknown");
    if (Module.calledRun) Module.ccall("houndline_storage_refused", null, ["string"], [text]);
    else Module.houndlineRefusedBeforeStart = text;
  };
  try {
    FS.mount(IDBFS, {}, HOUNDLINE_DATA);
  } catch (e) {
    refused(e);
    return;
  }
  var syncing = false, again = false, broken = false;
  Module.houndlineSyncData = function() {
    if (broken) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) { broken = true; refused(error); return; }
      if (again) { again = false; Module.houndlineSyncData(); }
    });
  };
  // Whether a commit is still on its way to the browser store: a reload
  // before it lands starts from the copy before it.
  Module.houndlineDataPending = function() { return syncing || again; };
  addRunDependency("houndline-data");
  FS.syncfs(true, function(error) {
    if (error) { broken = true; refused(error); }
    removeRunDependency("houndline-data");
  });
});
Module.postRun = Module.postRun || [];
Module.postRun.push(function() {
  if (Module.houndlineRefusedBeforeStart)
    Module.ccall("houndline_storage_refused", null, ["string"], [Module.houndlineRefusedBeforeStart]);
});
