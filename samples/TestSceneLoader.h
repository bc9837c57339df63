// A sample-scene component: moves between "FirstScene" and "SecondScene"
// through the scene's LoadingManager and calls an ad placement each way.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class TestSceneLoader : public Component {
  HL_COMPONENT(TestSceneLoader)
 public:
  void LoadSecondScene();
  void LoadFirstScene();

  void Describe(OpBinder& b) override;
};

}  // namespace hl
