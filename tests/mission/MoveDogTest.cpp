// MoveDog moves by a fixed step per frame from its start point: from its own
// transform it glides, from another one it holds one step past it.
#include "mission/MoveDog.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {
namespace {

TEST(MoveDogTest, StepsFromTheStartPointTowardTheEndEachFrame) {
  World world;
  GameObject* self = world.CreateObject("Self");
  GameObject* start = world.CreateObject("Start");
  GameObject* end = world.CreateObject("End");
  end->transform.localPosition = {10, 0, 0};
  auto* mover = self->AddComponent<MoveDog>();
  mover->End = &end->transform;
  mover->Speed = 0.5f;
  mover->StartPoint = &self->transform;
  world.StepFrames(4);
  EXPECT_NEAR(self->transform.position().x, 2.0f, 1e-5f);
  mover->StartPoint = &start->transform;
  world.StepFrames(5);
  EXPECT_NEAR(self->transform.position().x, 0.5f, 1e-5f);
  mover->Move = false;
  self->transform.localPosition = {7, 0, 0};
  world.StepFrames(2);
  EXPECT_EQ(self->transform.position().x, 7.0f);
}

}  // namespace
}  // namespace hl
