// Touch axes over the world's input journal, so axis changes replay.
#include "platform/ui/TouchAxes.h"

#include <string>

#include "platform/core/World.h"

namespace hl {

float TouchAxes::GetAxis(World& world, std::string_view axis) { return world.input().GetAxis(std::string(axis)); }

float TouchAxes::GetAxis(std::string_view axis) {
  Input* input = Input::Current();
  return input ? input->GetAxis(std::string(axis)) : 0.0f;
}

void TouchAxes::SetAxis(World& world, std::string_view axis, float value) {
  world.input().Push({InputEvent::Kind::Axis, std::string(axis), value});
}

bool TouchAxes::BackKeyDown(World& world) { return world.input().BackKeyDown(); }

}  // namespace hl
