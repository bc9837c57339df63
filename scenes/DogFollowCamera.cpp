// Eased follow with a lead and a wall probe. The probe is five rays (the
// centre and four around it) standing in for a sphere cast, which the
// physics facade does not offer; it ignores triggers and the dog's own body.
#include "scenes/DogFollowCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

namespace {

bool IsPartOf(const GameObject* object, const GameObject* root) {
  for (; object; object = object->parent())
    if (object == root) return true;
  return false;
}

}  // namespace

GameObject* DogFollowCamera::Dog() const { return Target ? Target : gameObject()->parent(); }

void DogFollowCamera::OnEnable() { placed_ = false; }

void DogFollowCamera::OnStart() { Follow(0.0f); }

void DogFollowCamera::OnLateUpdate() { Follow(static_cast<float>(world().time().delta())); }

float DogFollowCamera::ClearDistance(glm::vec3 from, glm::vec3 dir, float length) const {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  const GameObject* dog = Dog();
  float travelled = 0.0f;
  // Past a trigger or the dog's own collider the ray goes on from just beyond it.
  for (int hops = 0; hops < 8 && travelled < length; ++hops) {
    RaycastHit hit;
    if (!physics.Raycast(from + dir * travelled, dir, length - travelled, &hit)) return length;
    if (hit.collider && !hit.collider->isTrigger && !IsPartOf(hit.collider->gameObject(), dog))
      return travelled + hit.distance;
    travelled += hit.distance + 0.01f;
  }
  return length;
}

void DogFollowCamera::Follow(float dt) {
  GameObject* dog = Dog();
  if (!dog) return;
  const Transform& d = dog->transform;
  const glm::vec3 dogPos = d.position();
  const glm::vec3 up{0.0f, 1.0f, 0.0f};

  // Lead along the horizontal velocity, eased so a bump does not jerk the view.
  glm::vec3 targetLead{0.0f};
  if (placed_ && dt > 0.0f) {
    glm::vec3 v = (dogPos - lastDog_) / dt;
    v.y = 0.0f;
    targetLead = v * LookAheadSeconds;
    const float len = glm::length(targetLead);
    if (len > MaxLookAhead) targetLead *= MaxLookAhead / len;
  }
  lastDog_ = dogPos;

  wanted_ = dogPos + d.rotation() * Offset;
  const float ease = placed_ ? 1.0f - std::exp(-std::max(FollowSharpness, 0.0f) * dt) : 1.0f;
  lead_ = placed_ ? glm::mix(lead_, targetLead, ease) : targetLead;
  glm::vec3 goal = placed_ ? glm::mix(position_, wanted_, ease) : wanted_;

  // Keep the eased place out of walls: probe from the dog's back toward it.
  const glm::vec3 pivot = dogPos + up * PivotHeight;
  glm::vec3 toGoal = goal - pivot;
  const float length = glm::length(toGoal);
  pulledIn_ = false;
  if (length > 1e-4f) {
    const glm::vec3 dir = toGoal / length;
    glm::vec3 side = glm::cross(dir, up);
    if (glm::length(side) < 1e-4f) side = {1.0f, 0.0f, 0.0f};
    side = glm::normalize(side);
    const glm::vec3 lift = glm::normalize(glm::cross(side, dir));
    const float reach = length + WallMargin;
    PhysicsWorld::QueryBatch probe(PhysicsWorld::Of(world()));  // nothing moves between its rays
    float clear = ClearDistance(pivot, dir, reach);
    for (glm::vec3 o : {side, -side, lift, -lift}) clear = std::min(clear, ClearDistance(pivot + o * ProbeRadius, dir, reach));
    if (clear < reach) {
      goal = pivot + dir * std::max(clear - WallMargin, 0.0f);
      pulledIn_ = true;
    }
  }
  position_ = goal;
  placed_ = true;

  look_ = dogPos + up * LookHeight + lead_;
  transform().SetPosition(position_);
  if (glm::length(look_ - position_) > 1e-4f) transform().LookAt(look_);
}

void DogFollowCamera::Inspect(Inspector& in) {
  in.Field("Target", Target);
  in.Field("pulledIn", pulledIn_);
}

}  // namespace hl
