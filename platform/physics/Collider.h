// A collision volume on a scene object: a box, a sphere or an upright
// capsule, placed at `center` in the object's local frame and scaled with
// it. A trigger collider never pushes bodies; it reports enter, stay and
// exit contacts instead (PhysicsStepOrder.h). The component's enabled flag
// is the collider's: disabling it, or deactivating its object, takes it out
// of the physics world and ends its contacts.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hl {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
  HL_COMPONENT(Collider)

 public:
  Collider() = default;
  explicit Collider(ColliderShape s) : shape(s) {}
  ~Collider() override;

  // Changes to the shape fields take effect when the collider is next
  // enabled, or at once through Refresh().
  ColliderShape shape = ColliderShape::Box;
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};   // box: full extents
  float radius = 0.5f;    // sphere and capsule
  float height = 2.0f;    // capsule: end to end along the local y axis

  void SetTrigger(bool trigger);
  void Refresh();

  // The body that moves this collider: a Rigidbody on this object or the
  // nearest ancestor that has one; null for static colliders.
  Rigidbody* attachedRigidbody() const;

  // Backend slot, owned by PhysicsWorld.
  uint32_t physicsHandle() const { return handle_; }

  void OnEnable() override;
  void OnDisable() override;
  void Inspect(Inspector& in) override;

 private:
  friend class PhysicsWorld;
  uint32_t handle_ = 0;  // 0: not in the physics world
};

}  // namespace hl
