// Poses for the dog and person skeletons. Angles: +x pitch swings a hanging
// limb backwards and nods a head down; +y turns to the model's left.
#include "platform/render/RenderActorPose.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {

constexpr double kTau = 6.283185307179586;

float Wave(double t, double hz, double phase = 0.0) { return static_cast<float>(std::sin(kTau * (t * hz + phase))); }

void DogPose(const ActorPoseInput& in, ActorPose& p) {
  const float speed = in.speed;
  const bool moving = speed > RenderActorPose::kStillSpeed;
  // Breathing and a tail that wags, harder when the dog is excited.
  p.breath = 1.0f + 0.03f * Wave(in.time, moving ? 1.6 : 0.45);
  float wagHz = moving ? 3.2 : in.bark ? 4.0 : 2.2;
  p[ModelJoint::Tail] = {moving ? -15.0f : -5.0f, 28.0f * Wave(in.time, wagHz), 0.0f};
  if (!moving && !in.attack && !in.pickBag) {
    // A look around: slow turns with a small quick one laid over.
    p[ModelJoint::Head] = {4.0f * Wave(in.time, 0.23, 0.3),
                           24.0f * Wave(in.time, 0.11) + 8.0f * Wave(in.time, 0.37, 0.2), 0.0f};
  }
  if (moving) {
    const float a = RenderActorPose::SwingDegrees(ModelRig::Dog, speed);
    const double ph = in.gaitPhase;
    // A trot: diagonal pairs together; a run adds a bound of the body.
    float s0 = a * Wave(ph, 1.0), s1 = a * Wave(ph, 1.0, 0.5);
    p[ModelJoint::LegFL] = {s0, 0, 0};
    p[ModelJoint::LegBR] = {s0, 0, 0};
    p[ModelJoint::LegFR] = {s1, 0, 0};
    p[ModelJoint::LegBL] = {s1, 0, 0};
    // Knees fold while their leg comes forward, front back and hind forward.
    auto fold = [&](double off) { return 1.2f * a * std::max(0.0f, -static_cast<float>(std::cos(kTau * (ph + off)))); };
    p[ModelJoint::KneeFL] = {fold(0.0), 0, 0};
    p[ModelJoint::KneeBR] = {-fold(0.0), 0, 0};
    p[ModelJoint::KneeFR] = {fold(0.5), 0, 0};
    p[ModelJoint::KneeBL] = {-fold(0.5), 0, 0};
    float bound = speed >= RenderActorPose::kRunSpeed ? 1.0f : 0.35f;
    p.rootOffset.y += 0.035f * bound * std::fabs(Wave(ph, 2.0));
    p.rootRotation.x += 3.0f * bound * Wave(ph, 2.0, 0.25);
    p[ModelJoint::Head].x += -4.0f * bound * Wave(ph, 2.0);
  }
  if (in.bark) {
    // Head up, the jaw snapping open and shut.
    p[ModelJoint::Head].x += -14.0f;
    p[ModelJoint::Jaw] = {14.0f + 10.0f * Wave(in.time, 5.0), 0, 0};
    p.rootRotation.x += -3.0f;
  }
  if (in.attack) {
    // A lunge: weight forward and down, front legs reaching, jaw open.
    float surge = 0.5f + 0.5f * Wave(in.time, 2.5);
    p.rootOffset.z += 0.12f + 0.18f * surge;
    p.rootRotation.x += 8.0f;
    p[ModelJoint::Head].x += -6.0f;
    p[ModelJoint::Head].y = 0.0f;
    p[ModelJoint::Jaw] = {32.0f, 0, 0};
    p[ModelJoint::LegFL].x += -40.0f * surge;
    p[ModelJoint::LegFR].x += -40.0f * surge;
    p[ModelJoint::LegBL].x += 20.0f;
    p[ModelJoint::LegBR].x += 20.0f;
  }
  if (in.pickBag) {
    // Head down to the bag, the jaw closing on its handle.
    p.rootRotation.x += 12.0f;
    p[ModelJoint::Head] = {48.0f, 0, 0};
    p[ModelJoint::Jaw] = {18.0f * std::max(0.0f, Wave(in.time, 1.5)), 0, 0};
    p[ModelJoint::KneeFL].x += 30.0f;
    p[ModelJoint::KneeFR].x += 30.0f;
  }
}

void PersonPose(const ActorPoseInput& in, ActorPose& p) {
  const float speed = in.speed;
  const bool moving = speed > RenderActorPose::kStillSpeed;
  p.breath = 1.0f + 0.015f * Wave(in.time, 0.3);
  if (!moving) {
    p[ModelJoint::Head] = {0.0f, 14.0f * Wave(in.time, 0.09), 0.0f};
    p[ModelJoint::ArmL] = {0, 0, -4.0f};
    p[ModelJoint::ArmR] = {0, 0, 4.0f};
    p[ModelJoint::ElbowL] = {-8.0f, 0, 0};
    p[ModelJoint::ElbowR] = {-8.0f, 0, 0};
  } else {
    const float a = RenderActorPose::SwingDegrees(ModelRig::Person, speed);
    const double ph = in.gaitPhase;
    p[ModelJoint::LegBL] = {a * Wave(ph, 1.0), 0, 0};
    p[ModelJoint::LegBR] = {a * Wave(ph, 1.0, 0.5), 0, 0};
    // The knee folds as the foot leaves the ground behind.
    auto fold = [&](double off) { return 1.6f * a * std::max(0.0f, static_cast<float>(std::sin(kTau * (ph + off + 0.15)))); };
    p[ModelJoint::KneeBL] = {fold(0.0), 0, 0};
    p[ModelJoint::KneeBR] = {fold(0.5), 0, 0};
    // Arms against the legs, bent more the faster the run.
    float arm = a * 0.9f;
    p[ModelJoint::ArmL] = {arm * Wave(ph, 1.0, 0.5), 0, -5.0f};
    p[ModelJoint::ArmR] = {arm * Wave(ph, 1.0), 0, 5.0f};
    float bend = speed >= RenderActorPose::kRunSpeed ? -70.0f : -20.0f;
    p[ModelJoint::ElbowL] = {bend, 0, 0};
    p[ModelJoint::ElbowR] = {bend, 0, 0};
    p.rootRotation.x += speed >= RenderActorPose::kRunSpeed ? 9.0f : 3.0f;  // leaning into the run
    p.rootOffset.y += 0.04f * std::fabs(Wave(ph, 2.0));
  }
  if (in.aim) {
    // Both arms straight ahead at shoulder height, head along them.
    p[ModelJoint::ArmR] = {-88.0f, 0, 6.0f};
    p[ModelJoint::ArmL] = {-80.0f, 0, -22.0f};
    p[ModelJoint::ElbowL] = {0, 0, 0};
    p[ModelJoint::ElbowR] = {0, 0, 0};
    p[ModelJoint::Head] = {4.0f, 0, 0};
  }
  if (in.bark || in.attack) p[ModelJoint::Head].x -= 8.0f;
}

}  // namespace

float RenderActorPose::LegLength(ModelRig rig) { return rig == ModelRig::Person ? 0.9f : 0.42f; }

float RenderActorPose::SwingDegrees(ModelRig rig, float speed) {
  if (speed <= kStillSpeed) return 0.0f;
  // From a walk's short steps to a run's long ones.
  float k = std::clamp((speed - kStillSpeed) / (kRunSpeed * 2.0f), 0.0f, 1.0f);
  return rig == ModelRig::Person ? 18.0f + 22.0f * k : 16.0f + 20.0f * k;
}

float RenderActorPose::CycleRate(ModelRig rig, float speed) {
  float a = SwingDegrees(rig, speed);
  if (a <= 0.0f) return 0.0f;
  // A foot on the ground sweeps 2 L sin(a) while the body moves half a
  // stride: a full cycle carries the body 4 L sin(a).
  float stride = 4.0f * LegLength(rig) * std::sin(a * 3.14159265f / 180.0f);
  return speed / stride;
}

ActorPose RenderActorPose::Compute(const ActorPoseInput& in) {
  ActorPose p;
  ActorPoseInput use = in;
  if (in.busted) use.speed = 0.0f;
  switch (in.rig) {
    case ModelRig::Dog: DogPose(use, p); break;
    case ModelRig::Person: PersonPose(use, p); break;
    case ModelRig::None: break;
  }
  if (in.busted) {
    // Lying on its side, still breathing.
    p.rootRotation = {0.0f, 0.0f, 90.0f};
    p.rootOffset = {0.0f, in.rig == ModelRig::Person ? 0.25f : 0.2f, 0.0f};
    p[ModelJoint::Tail] = {};
  }
  return p;
}

}  // namespace hl
