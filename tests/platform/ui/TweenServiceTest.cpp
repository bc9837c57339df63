// Tween semantics the menus and the HUD rely on: timing on either clock,
// snapping, completion (alone and by kill-all), endless shakes, and what
// happens when the tweened object goes away.
#include "platform/ui/TweenService.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// The frame counts in these tests are worked out at 60 frames a second: a tween of 0.5 s takes 30
// frames, one of 1 s takes 60.
constexpr double kFrame = 1.0 / 60.0;

TEST(TweenServiceTest, ScaleTweenStartsNextFrameAndEndsOnTimeWithItsAction) {
  World world;
  GameObject* panel = world.CreateObject("Panel");
  panel->transform.localScale = glm::vec3(0.0f);
  int done = 0;
  TweenService& tweens = TweenService::Of(world);
  tweens.ScaleTo(*panel, glm::vec3(1.0f), 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  EXPECT_EQ(tweens.ActiveCount(), 1);
  world.Step(kFrame);  // made before any frame: moves in the first
  // One frame is 1/60 s of a 0.5 s tween, so a linear ease has covered 1/30 of the way from 0 to
  // 1.
  EXPECT_NEAR(panel->transform.localScale.x, 1.0f / 30.0f, 1e-5);
  world.StepFrames(14);
  EXPECT_NEAR(panel->transform.localScale.y, 0.5f, 1e-4);
  // This makes 1 + 14 + 14 = 29 frames, one short of the 30 the tween lasts, so its action must
  // not have run yet.
  world.StepFrames(14);
  EXPECT_EQ(done, 0);
  world.Step(kFrame);
  // Compared exactly, unlike the steps before it: the last frame has to land on the end value
  // itself, not on a sum of steps close to it.
  EXPECT_EQ(panel->transform.localScale, glm::vec3(1.0f));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Frames after the end check that a finished tween does not run its action a second time.
  world.StepFrames(5);
  EXPECT_EQ(done, 1);
}

TEST(TweenServiceTest, RealTimeTweensMoveAtTimeScaleZeroAndScaledOnesWait) {
  World world;
  GameObject* real = world.CreateObject("Real");
  GameObject* scaled = world.CreateObject("Scaled");
  TweenService& tweens = TweenService::Of(world);
  tweens.MoveLocalX(*real, 100.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  tweens.MoveLocalX(*scaled, 100.0f, 1.0f).SetEase(Ease::Linear);
  world.time().SetScale(0.0f);
  // 30 frames are half of the 1 s tween in real time, so one object is at 50 of 100. The other
  // runs on scaled time, which stands still, and has to stay at 0.
  world.StepFrames(30);
  EXPECT_NEAR(real->transform.localPosition.x, 50.0f, 1e-3);
  EXPECT_EQ(scaled->transform.localPosition.x, 0.0f);
  world.StepFrames(30);
  EXPECT_EQ(real->transform.localPosition.x, 100.0f);
  // The waiting tween still counts as active, and once the scale is back at 1 it needs its full 60
  // frames.
  EXPECT_EQ(tweens.ActiveCount(), 1);
  world.time().SetScale(1.0f);
  world.StepFrames(60);
  EXPECT_EQ(scaled->transform.localPosition.x, 100.0f);
}

TEST(TweenServiceTest, SnappingKeepsEveryStepOnWholeUnits) {
  World world;
  GameObject* image = world.CreateObject("Busted");
  image->transform.localPosition.x = -1000.0f;
  // OutBack runs past its end before it settles, so the snapping is also checked beyond 0. The
  // tween lasts 42 frames; the loop's 50 go on past the end.
  TweenService::Of(world).MoveLocalX(*image, 0.0f, 0.7f).SetEase(Ease::OutBack).SetSnapping();
  for (int i = 0; i < 50; ++i) {
    world.Step(kFrame);
    float x = image->transform.localPosition.x;
    EXPECT_EQ(x, std::round(x)) << "frame " << i;
  }
  EXPECT_EQ(image->transform.localPosition.x, 0.0f);
}

TEST(TweenServiceTest, KillAllWithCompletionEndsEveryTweenAtItsEndState) {
  World world;
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  GameObject* c = world.CreateObject("C");
  b->transform.localScale = glm::vec3(2.0f);
  TweenService& tweens = TweenService::Of(world);
  std::vector<std::string> completed;
  tweens.ScaleTo(*a, glm::vec3(1.01f), 0.3f).OnComplete([&] { completed.push_back("a"); });
  // Still inside its 1 s delay when KillAll comes, yet completion must put it at -3000 all the
  // same.
  tweens.MoveLocalY(*a, -3000.0f, 0.5f).SetRealTime().SetDelay(1.0f);
  // Endless, so it never completes by itself and has no last loop to jump to; completing it has to
  // give back the start scale of 2.
  tweens.ShakeScale(*b, 1.0f, 0.1f, 10, 45.0f, true).SetLoops(-1);
  tweens.MoveLocalX(*c, 40.0f, 2.0f).SetLoops(3).OnComplete([&] {
    completed.push_back("c");
    // An action that starts another tween: the new one stays.
    TweenService::Of(world).ScaleTo(*c, glm::vec3(3.0f), 1.0f);
  });
  // Ten frames are 1/6 s, less than the shortest tween here (0.3 s), so all four are still active
  // when they are killed.
  world.StepFrames(10);
  EXPECT_EQ(tweens.ActiveCount(), 4);
  // The count covers the four tweens that were there at the call, not the one that c's action
  // starts meanwhile. Completing c with loops left runs its action once.
  EXPECT_EQ(tweens.KillAll(true), 4);
  EXPECT_EQ(a->transform.localScale, glm::vec3(1.01f));
  EXPECT_EQ(a->transform.localPosition.y, -3000.0f);
  EXPECT_EQ(b->transform.localScale, glm::vec3(2.0f));  // a shake ends where it began
  EXPECT_EQ(c->transform.localPosition.x, 40.0f);
  EXPECT_EQ(completed, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(tweens.ActiveCount(), 1);
  EXPECT_EQ(tweens.KillAll(false), 1);
  // No frame has passed since the action started this tween, so the scale is still the 1 it began
  // with and not the 3 it was heading for.
  EXPECT_EQ(c->transform.localScale, glm::vec3(1.0f));  // killed without completion: left where it was
}

TEST(TweenServiceTest, KillOneOrOneObjectsTweensLeavesTheOthers) {
  World world;
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  TweenService& tweens = TweenService::Of(world);
  Tween ta = tweens.ScaleTo(*a, glm::vec3(2.0f), 1.0f);
  tweens.MoveLocalX(*a, 5.0f, 1.0f);
  tweens.ScaleTo(*b, glm::vec3(2.0f), 1.0f);
  ta.Kill(true);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_EQ(a->transform.localScale, glm::vec3(2.0f));
  // The setter on a dead handle must still return something that can be chained, and neither call
  // may touch a's scale or its other tween.
  ta.SetEase(Ease::InBack).Kill();  // a dead handle does nothing
  // Only the move of a is left to count, since its scale tween ended with the handle's kill; the
  // tween of b stays.
  EXPECT_EQ(tweens.Kill(*a), 1);
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST(TweenServiceTest, EndlessShakeKeepsLoopingAroundItsStartScaleAndFades) {
  World world;
  GameObject* button = world.CreateObject("Level1");
  TweenService& tweens = TweenService::Of(world);
  Tween shake = tweens.ShakeScale(*button, 1.0f, 0.1f, 10, 45.0f, true).SetLoops(-1);
  float early = 0.0f, late = 0.0f;
  for (int loop = 0; loop < 5; ++loop) {
    // One loop of the shake lasts 1 s, which is these 60 frames, so i is the place within the
    // loop: the first 12 frames give the early peak, the last 12 the late one.
    for (int i = 0; i < 60; ++i) {
      world.Step(kFrame);
      float off = glm::length(button->transform.localScale - glm::vec3(1.0f));
      // The limit is on the length of the whole offset over the three axes, not on each axis
      // alone.
      EXPECT_LE(off, 0.1f + 1e-5f);
      if (i < 12) early = std::max(early, off);
      if (i >= 48) late = std::max(late, off);
    }
  }
  EXPECT_TRUE(shake.IsActive());
  EXPECT_GT(early, 0.05f);
  EXPECT_LT(late, early);  // fading out within each loop
  // 300 frames are exactly five loops, so the shake is at the end of one and the scale is back at
  // its start.
  EXPECT_NEAR(glm::length(button->transform.localScale - glm::vec3(1.0f)), 0.0f, 1e-4);
  // Three shakes on one button run side by side.
  tweens.ShakeScale(*button, 1.0f, 0.1f, 10, 45.0f, true).SetLoops(-1);
  tweens.ShakeScale(*button, 1.0f, 0.1f, 10, 45.0f, true).SetLoops(-1);
  world.StepFrames(600);
  EXPECT_EQ(tweens.ActiveCount(), 3);
}

TEST(TweenServiceTest, ShakesRepeatWithTheSameSeed) {
  // Each run builds its own world, so nothing but the seed can carry over from one run to the
  // next.
  auto run = [](uint64_t seed) {
    World world({.dataFolder = "", .seed = seed});
    GameObject* o = world.CreateObject("O");
    TweenService::Of(world).ShakeScale(*o, 1.0f, 0.2f, 10, 90.0f, false);
    // Seven frames stop in the middle of the shake. At its end the scale would be back at the
    // start for each seed, and the comparison of seeds 5 and 6 would tell nothing.
    world.StepFrames(7);
    return o->transform.localScale;
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

TEST(TweenServiceTest, PulseOfTwoRealTimeHalvesLeavesScaleAtTheProductOfBoth) {
  World world;
  GameObject* bubble = world.CreateObject("Bubble");
  TweenService& tweens = TweenService::Of(world);
  // The second half reads the scale only when the first has completed, so it multiplies 0.95 and
  // not 1: 0.95 * 1.05 = 0.9975.
  tweens.ScaleTo(*bubble, bubble->transform.localScale * 0.95f, 0.25f).SetRealTime().OnComplete([&] {
    tweens.ScaleTo(*bubble, bubble->transform.localScale * 1.05f, 0.25f).SetRealTime();
  });
  world.time().SetScale(0.0f);
  // The two halves take 15 frames each, so 40 leave room for the second one to start a frame late.
  world.StepFrames(40);
  EXPECT_NEAR(bubble->transform.localScale.x, 0.9975f, 1e-5);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenServiceTest, TweenOfADestroyedObjectVanishesWithoutCompleting) {
  World world;
  GameObject* o = world.CreateObject("Gone");
  int done = 0;
  TweenService& tweens = TweenService::Of(world);
  tweens.ScaleTo(*o, glm::vec3(2.0f), 1.0f).OnComplete([&] { ++done; });
  // One frame gets the tween under way before its object is destroyed; the next one has to drop it
  // without running its action, and KillAll then finds nothing to complete.
  world.Step(kFrame);
  world.Destroy(o);
  world.Step(kFrame);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(tweens.KillAll(true), 0);
  EXPECT_EQ(done, 0);
}

TEST(TweenServiceTest, TweensOfInactiveObjectsStillRun) {
  World world;
  GameObject* o = world.CreateObject("Hidden");
  o->SetActive(false);
  TweenService::Of(world).MoveLocalY(*o, -3000.0f, 0.1f);
  // The 0.1 s tween needs 6 frames; the object stays inactive throughout.
  world.StepFrames(10);
  EXPECT_EQ(o->transform.localPosition.y, -3000.0f);
}

}  // namespace
}  // namespace hl
