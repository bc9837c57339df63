// Touch axes: a new value counts from the next frame, clamped to -1..1,
// for the world given and for the current world.
#include "platform/ui/TouchAxes.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace hl {
namespace {

TEST(TouchAxesTest, ValuesTakeEffectNextFrameClampedAndStay) {
  World world;
  TouchAxes::SetAxis(world, TouchAxes::kHorizontal, 0.4f);
  TouchAxes::SetAxis(world, TouchAxes::kVertical, -3.0f);
  EXPECT_EQ(TouchAxes::GetAxis(world, "Horizontal"), 0.0f);
  world.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(TouchAxes::GetAxis(world, "Horizontal"), 0.4f);
  EXPECT_EQ(TouchAxes::GetAxis("Vertical"), -1.0f);
  EXPECT_EQ(TouchAxes::GetAxis(world, "Jump"), 0.0f);
  world.StepFrames(10);
  EXPECT_FLOAT_EQ(TouchAxes::GetAxis(world, "Horizontal"), 0.4f);  // held until changed
  world.input().Push({InputEvent::Kind::BackKey, "back"});
  world.Step(1.0 / 60);
  EXPECT_TRUE(TouchAxes::BackKeyDown(world));
  world.Step(1.0 / 60);
  EXPECT_FALSE(TouchAxes::BackKeyDown(world));
}

}  // namespace
}  // namespace hl
