// The pose of a rigged model as a function of what its animator says and
// how fast it moves: idle breathing, tail wag and a look around; a walk or
// run cycle whose phase the caller advances by distance, so feet keep their
// place on the ground; bark, attack lunge, bag pick-up, aim and lying down.
// Pure functions: the same input gives the same pose, headless or drawn.
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "platform/render/ModelRig.h"

namespace hl {

struct ActorPoseInput {
  ModelRig rig = ModelRig::None;
  bool run = false, bark = false, attack = false, pickBag = false, aim = false, busted = false;
  float speed = 0.0f;      // over the ground, metres a second, in the model's own scale
  double gaitPhase = 0.0;  // leg cycles done so far (see CycleRate)
  double time = 0.0;       // scaled seconds, offset per figure so crowds do not move in step
};

struct ActorPose {
  glm::vec3 rootOffset{0.0f};    // model space, metres
  glm::vec3 rootRotation{0.0f};  // euler degrees about the feet
  float breath = 1.0f;           // torso scale
  std::array<glm::vec3, kModelJointCount> joints{};  // euler degrees per joint
  const glm::vec3& operator[](ModelJoint j) const { return joints[static_cast<int>(j)]; }
  glm::vec3& operator[](ModelJoint j) { return joints[static_cast<int>(j)]; }
};

class RenderActorPose {
 public:
  static ActorPose Compute(const ActorPoseInput& in);

  // Speeds below this stand still; from `kRunSpeed` on the gait is a run.
  static constexpr float kStillSpeed = 0.15f;
  static constexpr float kRunSpeed = 2.2f;
  // A figure that the animator says runs while it is not seen to move (a
  // preview, a treadmill) runs at this speed.
  static constexpr float kNominalRunSpeed = 4.0f;

  // Leg swing amplitude in degrees at a speed.
  static float SwingDegrees(ModelRig rig, float speed);
  // Leg cycles a second at `speed` (model-space metres a second): the
  // stride a leg of the rig's length covers at that swing, so a foot on the
  // ground moves back as fast as the body moves on.
  static float CycleRate(ModelRig rig, float speed);
  // Hip to foot, model space.
  static float LegLength(ModelRig rig);
};

}  // namespace hl
