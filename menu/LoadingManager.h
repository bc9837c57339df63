// The per-scene background loader as the mission HUD reaches it. For now
// LoadLevel only records its call in the log; the loading window with its
// progress bar and continue control takes it over.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class LoadingManager : public Component {
  HL_COMPONENT(LoadingManager)
 public:
  // The most recently created one; each scene that switches scenes has its own.
  static LoadingManager* instance() { return instance_.Get(); }

  void OnCreate() override { instance_ = this; }
  void LoadLevel(const std::string& LoadSceneName, const std::string& UnloadSceneName);

 private:
  static Ref<LoadingManager> instance_;
};

}  // namespace hl
