// The progress bar of the start-up and loading splashes: fills with the
// fixed wait of whichever splash timer runs in the scene (the start-up
// scene's loader once consent is given, the loading scene's timer), so the
// player sees the game moving on instead of a still screen.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class UiImage;

class SplashProgress : public Component {
  HL_COMPONENT(SplashProgress)
 public:
  UiImage* bar = nullptr;

  void OnStart() override { OnUpdate(); }
  void OnUpdate() override;
};

}  // namespace hl
