// The menu's camera move: follows the "DogCamera" parameter of the animator
// on its own object, gliding its camera from the main view onto the garage
// (true) and back (false). The glide runs on the scaled clock.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class DogCameraRig : public Component {
  HL_COMPONENT(DogCameraRig)
 public:
  GameObject* CameraObject = nullptr;
  GameObject* MainViewPoint = nullptr;
  GameObject* GarageViewPoint = nullptr;
  float GlideSeconds = 1.0f;

  // 0 at the main view, 1 at the garage.
  float blend() const { return blend_; }

  void OnStart() override;
  void OnLateUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  void Place();
  float blend_ = 0.0f;
};

}  // namespace hl
