// The page's data folder is a memory file system mounted over IndexedDB
// (web/storage.js mounts it and fills it before the game starts). After a
// store commits, its files are copied to the browser store on the main
// thread; commits that come while a copy runs are taken by one more copy
// after it. A refused or full browser store is said once, in one line, and
// the game plays on with what it has in memory; what the browser store
// already holds is never touched by a failed copy.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>

#include "platform/core/Log.h"
#include "platform/storage/StorageSync.h"

namespace {

std::atomic<bool> g_warned{false};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void houndline_storage_refused(const char* why) {
  if (g_warned.exchange(true)) return;
  hl::Log::Warning(std::string("storage: the browser does not keep this game's files (") + why +
                   "); progress will not be kept after this page closes");
}

// clang-format off
EM_JS(void, SyncDataFolder, (), {
  if (typeof Module.houndlineSyncData === "function") Module.houndlineSyncData();
});
// clang-format on

namespace hl {

void StorageCommitted() {
  if (emscripten_is_main_runtime_thread()) SyncDataFolder();
  else emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, SyncDataFolder);
}

}  // namespace hl
