// A physics body: the object's non-trigger colliders move with it under
// gravity and contacts, and the physics step writes its pose back to the
// transform. A kinematic body is moved by its transform only (agents,
// scripted movers) but still counts as the moving side of trigger contacts.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hl {

// Bit flags, combined with |.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
  HL_COMPONENT(Rigidbody)

 public:
  ~Rigidbody() override;

  // Set before the body enters the world; mass, gravity and the kinematic
  // flag also apply when changed later through their setters.
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  float friction = 0.5f;      // of the body's surfaces against others
  void SetFriction(float f);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);

  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t flags);
  bool rotationFrozen(int axis) const { return constraints_ & (kFreezeRotationX << axis); }

  // World-space velocities (angular in degrees per second). Frozen axes
  // read and stay 0.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 degreesPerSecond);

  // Teleports the body (and its object) without a sweep.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void OnEnable() override;
  void OnDisable() override;
  void Inspect(Inspector& in) override;

 private:
  friend class PhysicsWorld;
  uint32_t handle_ = 0;
  bool useGravity_ = true;
  bool kinematic_ = false;
  uint32_t constraints_ = kFreezeNone;
  // Values held while the body is outside the physics world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
};

}  // namespace hl
