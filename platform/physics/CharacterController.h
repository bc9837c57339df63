// Moves the dog's physics body from the two touch axes each physics step.
//
// Steering frame: the follow camera sits behind the dog and turns with it,
// so the stick is read in the dog's own frame. "Vertical" drives along the
// dog's forward axis (pulling back walks backwards, slower); "Horizontal"
// turns the dog about the vertical axis. Turning is strongest at a
// standstill and eases to 60 % at full speed, so the dog can spin in place
// to find a target and still hold a line while running. Speed changes with
// a fixed acceleration rather than at once, which reads as weight on a small
// screen without making the stick feel late. Gravity keeps the vertical
// velocity; the controller only sets the horizontal part and the yaw rate,
// and a frozen rotation axis of the body (Rigidbody::constraints) is never
// turned.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class Rigidbody;

class CharacterController : public Component {
  HL_COMPONENT(CharacterController)

 public:
  float runSpeed = 7.0f;        // units per second at full stick
  float reverseSpeed = 3.0f;    // walking backwards
  float turnSpeed = 150.0f;     // degrees per second at a standstill
  float acceleration = 20.0f;   // units per second squared
  float deadZone = 0.05f;       // stick values below this read as 0
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  // Where the axes come from; by default the touch axes (TouchAxes) of the
  // names above. Tests and scripted drivers plug in here.
  using AxisReader = std::function<float(const std::string& axis)>;
  void SetAxisReader(AxisReader reader) { reader_ = std::move(reader); }

  float horizontal() const { return h_; }
  float vertical() const { return v_; }
  float forwardSpeed() const { return forwardSpeed_; }

  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  float ReadAxis(const std::string& name) const;
  bool Acquire();

  AxisReader reader_;
  Ref<Rigidbody> body_;
  float h_ = 0, v_ = 0;
  float forwardSpeed_ = 0;
};

}  // namespace hl
