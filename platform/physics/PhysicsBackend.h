// What PhysicsWorld needs from a simulation library. Shapes arrive already
// scaled; poses are world poses of the owning object. Every collision
// volume carries a `user` number that PhysicsWorld maps back to its
// Collider. Only the backend file of the library includes its headers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace hl {

struct PhysicsShape {
  ColliderShape kind = ColliderShape::Box;
  glm::vec3 offset{0.0f};               // from the owner's origin, in its frame
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // relative to the owner
  glm::vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float height = 2.0f;                  // capsule end to end
  uint32_t user = 0;
};

struct PhysicsPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PhysicsBodyParams {
  float mass = 1.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float friction = 0.5f;
  bool gravity = true;
  glm::vec3 linearFactor{1.0f};   // 0 on frozen axes
  glm::vec3 angularFactor{1.0f};
};

struct PhysicsRayResult {
  uint32_t user = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float fraction = 1.0f;
};

class PhysicsBackend {
 public:
  using Id = uint32_t;
  enum class Motion { Static, Kinematic };

  virtual ~PhysicsBackend() = default;

  virtual void SetGravity(glm::vec3 g) = 0;

  // A lone collision volume that follows its owner's transform.
  virtual Id AddVolume(const PhysicsShape& shape, Motion motion, bool trigger, const PhysicsPose& pose) = 0;
  virtual void SetVolumePose(Id id, const PhysicsPose& pose) = 0;

  // A simulated body made of solid shapes (none: it only falls).
  virtual Id AddBody(const std::vector<PhysicsShape>& shapes, const PhysicsBodyParams& params,
                     const PhysicsPose& pose) = 0;
  virtual void SetBodyParams(Id id, const PhysicsBodyParams& params) = 0;
  virtual PhysicsPose BodyPose(Id id) const = 0;
  virtual void SetBodyPose(Id id, const PhysicsPose& pose) = 0;
  virtual glm::vec3 LinearVelocity(Id id) const = 0;
  virtual void SetLinearVelocity(Id id, glm::vec3 v) = 0;
  virtual glm::vec3 AngularVelocity(Id id) const = 0;  // radians per second
  virtual void SetAngularVelocity(Id id, glm::vec3 w) = 0;

  virtual void Remove(Id id) = 0;

  // Brings bounding boxes up to date after poses were set.
  virtual void UpdateBounds() = 0;
  virtual void Step(float dt) = 0;

  // Users of every volume or body shape that truly touches (shape against
  // shape) the volume `trigger`, each listed once.
  virtual void Touching(Id trigger, std::vector<uint32_t>& users) = 0;
  virtual bool Raycast(glm::vec3 from, glm::vec3 to, PhysicsRayResult& out) = 0;
  virtual void OverlapSphere(glm::vec3 center, float radius, std::vector<uint32_t>& users) = 0;
};

std::unique_ptr<PhysicsBackend> MakeBulletPhysicsBackend();

}  // namespace hl
