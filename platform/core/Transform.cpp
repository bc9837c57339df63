// Transform maths over glm; world values are derived on demand from the chain
// of parents, which keeps reparenting trivially correct.
#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace hl {

// Works from local position, rotation and scale, walking up the parents whenever a world value is
// asked for. World setters go the other way, using the parent's inverse to find the local value to
// store. Angles are in degrees, and forward is +z.
Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
// (5,0,0), the point (1,0,0) lands at (7,0,0).
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 m = LocalMatrix();
  // Each parent multiplies from the left, so the outermost one is applied last.
  for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  Transform* p = parent();
  return p ? glm::vec3(p->LocalToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
  Transform* p = parent();
  // Needs an invertible parent matrix, so no ancestor may have a zero scale.
  localPosition = p ? glm::vec3(glm::inverse(p->LocalToWorld()) * glm::vec4(world, 1.0f)) : world;
}

// Combines the rotations alone, so scale in the chain has no effect on the result.
glm::quat Transform::rotation() const {
  glm::quat q = localRotation;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
  return q;
}

void Transform::SetRotation(glm::quat world) {
  Transform* p = parent();
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale;
  return s;
}

glm::quat EulerToQuat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  // Yaw, then pitch, then roll: the order a follow camera and a walking
  // character expect.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(glm::quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Inverse of EulerToQuat's Ry * Rx * Rz.
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin would give NaN.
  sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
  float x = std::asin(sx);
  float y, z;
  // Within about 0.8 degrees of straight up or down, yaw and roll turn about the same axis and
  // cannot be told apart. The other branch puts the whole turn into yaw and sets roll to 0.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0.0f) d[i] += 360.0f;
    // Keeps angles in [0, 360): -90 becomes 270, and a tiny negative angle that rounds to 360 when
    // shifted becomes 0.
    if (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation = EulerToQuat(degrees); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Looking straight up or down with y as worldUp leaves no sideways axis to build from, so z
  // takes its place.
  if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) {
    worldUp = glm::vec3(0, 0, 1);
  }
  SetRotation(glm::quatLookAtLH(dir, worldUp));
}

void Transform::Rotate(glm::vec3 eulerDegreesLocal) {
  // Multiplying on the right turns about the object's own axes; normalizing stops rounding errors
  // from building up over many calls.
  localRotation = glm::normalize(localRotation * EulerToQuat(eulerDegreesLocal));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace hl
