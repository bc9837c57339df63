// The dog's locomotion; the choices are explained in the header.
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TouchAxes.h"

namespace hl {

namespace {
constexpr float kTurnAtFullSpeed = 0.6f;
constexpr float kMaxAxis = 1.0f;
}  // namespace

void CharacterController::OnCreate() { Acquire(); }

void CharacterController::OnStart() {
  if (!Acquire()) Log::Error("CharacterController on '" + gameObject()->name + "': no Rigidbody to move");
}

bool CharacterController::Acquire() {
  if (body_) return true;
  Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  if (!rb) return false;
  // The controller sets the speed each step; ground friction would only
  // shave it, and tipping over is never wanted.
  rb->SetFriction(0.0f);
  rb->SetConstraints(rb->constraints() | kFreezeRotationX | kFreezeRotationZ);
  body_ = rb;
  return true;
}

float CharacterController::ReadAxis(const std::string& name) const {
  float v = reader_ ? reader_(name) : TouchAxes::GetAxis(world(), name);
  if (!std::isfinite(v)) return 0.0f;
  v = std::clamp(v, -kMaxAxis, kMaxAxis);
  return std::abs(v) < deadZone ? 0.0f : v;
}

void CharacterController::OnFixedUpdate() {
  Rigidbody* rb = body_.Get();
  if (!rb || rb->isKinematic()) return;
  float dt = static_cast<float>(world().time().fixedDelta());
  h_ = ReadAxis(horizontalAxis);
  v_ = ReadAxis(verticalAxis);

  float target = v_ >= 0 ? v_ * runSpeed : v_ * reverseSpeed;
  float change = acceleration * dt;
  forwardSpeed_ += std::clamp(target - forwardSpeed_, -change, change);

  glm::vec3 fwd = transform().forward();
  fwd.y = 0;
  float len = glm::length(fwd);
  fwd = len > 1e-5f ? fwd / len : glm::vec3(0, 0, 1);
  glm::vec3 v = rb->velocity();
  glm::vec3 next = fwd * forwardSpeed_;
  next.y = v.y;  // gravity's share stays
  rb->SetVelocity(next);

  float speedShare = runSpeed > 0 ? std::min(1.0f, std::abs(forwardSpeed_) / runSpeed) : 0.0f;
  float yawRate = h_ * turnSpeed * (1.0f - (1.0f - kTurnAtFullSpeed) * speedShare);
  // The body masks frozen axes, so a frozen dog is never turned.
  rb->SetAngularVelocity({0.0f, yawRate, 0.0f});
}

void CharacterController::Inspect(Inspector& in) {
  in.Field("horizontal", h_);
  in.Field("vertical", v_);
  in.Field("forwardSpeed", forwardSpeed_);
}

}  // namespace hl
