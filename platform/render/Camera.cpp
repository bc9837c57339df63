// Camera view maths and the choice of the active camera.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  // The world is left-handed (+z forward, +x to the right, +y up, a
  // positive yaw turns right), while lookAt builds a right-handed view whose
  // screen right is forward x up, the object's left. Mirroring the view's x
  // puts the object's right on screen right, so a right turn on the stick
  // turns right on screen and the map and the picture agree. Nothing culls
  // by winding, so the mirrored triangles need no other change.
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  float nearPlane = nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
  float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1.0f;
  float fov = fieldOfView > 1.0f && fieldOfView < 179.0f ? fieldOfView : 60.0f;
  return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

Camera* Camera::Active(const World& world) {
  Camera* best = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!best || c->depth > best->depth || (c->depth == best->depth && c->creationId() > best->creationId()))
      best = c;
  }
  return best;
}

void Camera::Inspect(Inspector& in) {
  in.Field("fieldOfView", fieldOfView);
  in.Field("nearClipPlane", nearClipPlane);
  in.Field("farClipPlane", farClipPlane);
  in.Field("depth", depth);
  in.Field("enabled", enabled());
}

}  // namespace hl
