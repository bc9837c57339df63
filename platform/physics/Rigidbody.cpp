// Body settings are held here and pushed to the physics world, which owns
// the simulated state while the body is in it.
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

namespace {
// Keeps a body's settings and velocities and forwards changes to the world's PhysicsWorld. A
// non-zero handle_ marks the body as registered: setters then push to the simulation and velocity
// getters read from it, while otherwise the fields here answer. Enabling registers the body and
// disabling removes it. Velocities pass through one per-axis mask, so frozen axes stay 0.
glm::vec3 Mask(glm::vec3 v, uint32_t flags, uint32_t firstBit) {
  for (int i = 0; i < 3; ++i)
    if (flags & (firstBit << i)) v[i] = 0.0f;
  return v;
}
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).AddBody(*this); }

void Rigidbody::OnDisable() {
  if (handle_) PhysicsWorld::Of(world()).RemoveBody(*this);
}

void Rigidbody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (handle_) PhysicsWorld::Of(world()).SyncBodyState(*this);
}

void Rigidbody::SetFriction(float f) {
  friction = f;
  if (handle_) PhysicsWorld::Of(world()).SyncBodyState(*this);
}

// The unchanged case returns early because a real change costs a full removal and re-adding.
void Rigidbody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (!handle_) return;
  // Solid colliders move between the body's compound and lone volumes.
  PhysicsWorld& pw = PhysicsWorld::Of(world());
  pw.RemoveBody(*this);
  pw.AddBody(*this);
}

void Rigidbody::SetConstraints(uint32_t flags) {
  // Bits outside the six axis flags are dropped.
  constraints_ = flags & kFreezeAll;
  // Takes the live velocities back here until the body is rebuilt.
  if (handle_) PhysicsWorld::Of(world()).SyncBodyState(*this);
  // Masking has to follow the sync, which can refill both fields with live values that still move
  // along newly frozen axes.
  velocity_ = Mask(velocity_, constraints_, kFreezePositionX);
  angularVelocity_ = Mask(angularVelocity_, constraints_, kFreezeRotationX);
}

glm::vec3 Rigidbody::velocity() const {
  if (handle_) return PhysicsWorld::Of(world()).BodyVelocity(*this);
  return velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  velocity_ = Mask(v, constraints_, kFreezePositionX);
  if (handle_) PhysicsWorld::Of(world()).SetBodyVelocity(*this, velocity_);
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (handle_) return PhysicsWorld::Of(world()).BodyAngularVelocity(*this);
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 degreesPerSecond) {
  // With kFreezeRotationY (16) set, kFreezeRotationX (8) shifted by 1 matches, so only y becomes
  // 0.
  angularVelocity_ = Mask(degreesPerSecond, constraints_, kFreezeRotationX);
  if (handle_) PhysicsWorld::Of(world()).SetBodyAngularVelocity(*this, angularVelocity_);
}

void Rigidbody::MovePosition(glm::vec3 position) {
  // TeleportBody is passed no pose, so the transform must already hold the new one.
  transform().SetPosition(position);
  if (handle_) PhysicsWorld::Of(world()).TeleportBody(*this);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  transform().SetRotation(rotation);
  if (handle_) PhysicsWorld::Of(world()).TeleportBody(*this);
}

void Rigidbody::Inspect(Inspector& in) {
  glm::vec3 v = velocity();
  in.Field("speed", glm::length(v));
  in.Field("isKinematic", kinematic_);
  // Shown as the raw bit mask: all rotations frozen reads 8 + 16 + 32 = 56.
  in.Field("constraints", static_cast<int>(constraints_));
}

}  // namespace hl
