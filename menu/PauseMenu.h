// A stand-alone pause menu for any scene: opening it asks for the pause
// placement and stops the scaled clock; resume (or the back key) closes it
// and gives the clock back its scale; restart reloads the scene it is in and
// home loads the main menu, each after its own placement. Every control
// plays the click sound.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class PauseMenu : public Component {
  HL_COMPONENT(PauseMenu)
 public:
  static constexpr const char* kHomeScene = "MainMenu";

  GameObject* Panel = nullptr;  // shown while paused; scene content
  bool IsPaused = false;

  void OnLateUpdate() override;

  // Controls.
  void Open();
  void OnResumeClick();
  void OnRestartClick();
  void OnHomeClick();

  // The scale the clock had when the pause opened.
  float scaleBeforePause() const { return scaleBefore_; }

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  // Closes without a sound or a placement; the clock gets its scale back.
  void Unpause();
  float scaleBefore_ = 1.0f;
};

}  // namespace hl
