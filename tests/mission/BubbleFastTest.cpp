// The pulse: one cycle leaves 0.9975 of the scale; switching the element
// off completes every tween in flight.
#include "mission/BubbleFast.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/TweenService.h"

namespace hl {
namespace {

TEST(BubbleFastTest, OneCycleShrinksAndSwellsInRealTime) {
  World world;
  GameObject* o = world.CreateObject("Hint");
  o->transform.localScale = glm::vec3{2.0f};
  o->SetActive(false);  // the period is read when the element is enabled
  o->AddComponent<BubbleFast>()->BubbleSpeed = 1.0f;
  o->SetActive(true);
  world.StepFrames(60);  // the first pulse starts after one period
  world.time().SetScale(0.0f);  // the tweens run on, the repetition waits
  world.StepFrames(70);
  EXPECT_NEAR(o->transform.localScale.x, 2.0f * 0.95f * 1.05f, 1e-4f);
}

TEST(BubbleFastTest, SwitchingOffCompletesEveryRunningTween) {
  World world;
  GameObject* panel = world.CreateObject("Panel");
  panel->transform.localScale = glm::vec3{0.0f};
  GameObject* hint = world.CreateObject("Hint");
  hint->AddComponent<BubbleFast>();
  TweenService::Of(world).ScaleTo(*panel, glm::vec3{1.0f}, 5.0f);
  world.StepFrames(10);
  ASSERT_LT(panel->transform.localScale.x, 0.5f);
  hint->SetActive(false);
  EXPECT_EQ(panel->transform.localScale, glm::vec3{1.0f});
  EXPECT_EQ(TweenService::Of(world).ActiveCount(), 0);
}

}  // namespace
}  // namespace hl
