// Poses as functions of the animator's parameters and the body's speed.
#include "platform/render/RenderActorPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace hl {
namespace {

ActorPoseInput Dog(double time = 1.0) {
  ActorPoseInput in;
  in.rig = ModelRig::Dog;
  in.time = time;
  return in;
}

// Each parameter reaches the joints that show it, and only while set.
TEST(RenderActorPoseTest, ParametersReachTheirJoints) {
  struct Case {
    const char* name;
    std::function<void(ActorPoseInput&)> set;
    std::function<bool(const ActorPose&)> shows;
  };
  const Case cases[] = {
      {"bark opens the jaw and lifts the head", [](ActorPoseInput& i) { i.bark = true; },
       [](const ActorPose& p) { return p[ModelJoint::Jaw].x > 3 && p[ModelJoint::Head].x < -5; }},
      {"attack lunges with the jaw open", [](ActorPoseInput& i) { i.attack = true; },
       [](const ActorPose& p) { return p.rootOffset.z > 0.1f && p[ModelJoint::Jaw].x > 20 && p[ModelJoint::LegFL].x < -5; }},
      {"pick-up lowers the head to the bag", [](ActorPoseInput& i) { i.pickBag = true; },
       [](const ActorPose& p) { return p[ModelJoint::Head].x > 30 && p.rootRotation.x > 5; }},
      {"busted lies on its side", [](ActorPoseInput& i) { i.busted = true; i.speed = 5; },
       [](const ActorPose& p) { return p.rootRotation.z == 90.0f && p[ModelJoint::LegFL].x == 0.0f; }},
      {"a person aims with both arms ahead", [](ActorPoseInput& i) { i.rig = ModelRig::Person; i.aim = true; },
       [](const ActorPose& p) { return p[ModelJoint::ArmL].x < -60 && p[ModelJoint::ArmR].x < -60; }},
      {"a running person swings legs and bends elbows",
       [](ActorPoseInput& i) { i.rig = ModelRig::Person; i.run = true; i.speed = 5; i.gaitPhase = 0.3; },
       [](const ActorPose& p) { return std::fabs(p[ModelJoint::LegBL].x) > 5 && p[ModelJoint::ElbowL].x < -40; }},
  };
  for (const Case& c : cases) {
    ActorPoseInput in = Dog();
    ActorPoseInput set = in;
    c.set(set);
    EXPECT_TRUE(c.shows(RenderActorPose::Compute(set))) << c.name;
    ActorPoseInput unset = set;
    unset.bark = unset.attack = unset.pickBag = unset.busted = unset.aim = unset.run = false;
    unset.speed = 0;
    EXPECT_FALSE(c.shows(RenderActorPose::Compute(unset))) << c.name << " without its parameter";
  }
}

// A dog at rest breathes, wags and looks about: its pose changes with time.
TEST(RenderActorPoseTest, IdleDogBreathesWagsAndTurnsItsHead) {
  ActorPose a = RenderActorPose::Compute(Dog(1.0)), b = RenderActorPose::Compute(Dog(2.3));
  EXPECT_NE(a.breath, b.breath);
  EXPECT_NE(a[ModelJoint::Tail].y, b[ModelJoint::Tail].y);
  EXPECT_NE(a[ModelJoint::Head].y, b[ModelJoint::Head].y);
  EXPECT_EQ(a[ModelJoint::LegFL], glm::vec3(0.0f));  // legs still
  // The same moment gives the same pose: paused is still.
  EXPECT_EQ(RenderActorPose::Compute(Dog(1.0)).breath, a.breath);
}

// The leg cycle follows the body's speed, so a foot on the ground moves
// back exactly as fast as the body moves on (no sliding), at any speed.
TEST(RenderActorPoseTest, LegCycleKeepsFeetFromSliding) {
  for (ModelRig rig : {ModelRig::Dog, ModelRig::Person}) {
    EXPECT_EQ(RenderActorPose::CycleRate(rig, 0.0f), 0.0f);
    float last = 0.0f;
    for (float speed : {0.5f, 1.5f, 3.0f, 6.0f, 9.0f}) {
      float rate = RenderActorPose::CycleRate(rig, speed);
      EXPECT_GT(rate, last) << speed;
      last = rate;
      float a = RenderActorPose::SwingDegrees(rig, speed) * 3.14159265f / 180.0f;
      // Half a cycle on the ground sweeps the foot 2 L sin(a) back.
      float footSpeed = 2.0f * RenderActorPose::LegLength(rig) * std::sin(a) / (0.5f / rate);
      EXPECT_NEAR(footSpeed, speed, speed * 1e-4f) << speed;
    }
  }
  ActorPoseInput a = Dog(), b = Dog();
  a.speed = b.speed = 3.0f;
  a.gaitPhase = 0.1;
  b.gaitPhase = 0.35;
  EXPECT_NE(RenderActorPose::Compute(a)[ModelJoint::LegFL].x, RenderActorPose::Compute(b)[ModelJoint::LegFL].x);
}

}  // namespace
}  // namespace hl
