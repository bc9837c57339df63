// The on-screen touch controls as named axes, -1..1: "Horizontal" and
// "Vertical". The desktop feeds them from the arrow keys and the on-screen
// joystick, the runner from `axes H V`; game code reads them here.
#pragma once

#include <string_view>

namespace hl {

class World;

class TouchAxes {
 public:
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";

  // The axis's value in the running frame; 0 for an axis never set.
  static float GetAxis(World& world, std::string_view axis);
  // The value of the current world (World::Current()); 0 without one.
  static float GetAxis(std::string_view axis);
  // Queues a new value for the next frame (clamped to -1..1).
  static void SetAxis(World& world, std::string_view axis, float value);
  // The device back key (Escape on the desktop) went down this frame.
  static bool BackKeyDown(World& world);
};

}  // namespace hl
