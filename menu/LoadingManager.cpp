// The loader's entry point, recorded in the log.
#include "menu/LoadingManager.h"

#include "platform/core/Log.h"
#include "platform/core/Value.h"

namespace hl {

Ref<LoadingManager> LoadingManager::instance_;

void LoadingManager::LoadLevel(const std::string& LoadSceneName, const std::string& UnloadSceneName) {
  Log::Info("LoadingManager.LoadLevel(" + QuoteJson(LoadSceneName) + ", " + QuoteJson(UnloadSceneName) + ")");
}

}  // namespace hl
