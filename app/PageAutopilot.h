// The page's autopilot (?autoplay=1): the player bot plays every mission
// scene that opens, frame by frame inside the live frame loop, and leaves
// the menus, the loading window and the result panel to the player (or to
// the test that taps through them).
#pragma once

#include "app/MissionAutopilot.h"
#include "platform/core/WorldSystem.h"

namespace hl {

class PageAutopilot : public WorldSystem {
 public:
  // Installs it on the world (once; a second call changes nothing).
  static void Install(World& world);
  explicit PageAutopilot(World& world) : bot_(world) {}
  void OnLateFrame(World& world) override;

 private:
  MissionAutopilot bot_;
};

}  // namespace hl
