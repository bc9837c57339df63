// Position, rotation and scale of a scene object, local to its parent.
// Conventions: y is up, an object faces +z (its forward direction), and a
// positive yaw turns forward from +z toward +x. Angles are in degrees.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace hl {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;

  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 lossyScale() const;

  // Euler angles in degrees (pitch about x, yaw about y, roll about z).
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Turns the object so its forward axis points at `target`.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
  void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(glm::vec3 eulerDegreesLocal);

  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

 private:
  GameObject* owner_;
};

glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace hl
