// A view into the scene. The renderer draws from the active camera: of all
// enabled cameras on active objects, the one with the highest depth (a tie
// goes to the camera created last, so a newly switched-on follow camera
// wins over an older one at the same depth). Pure data and view maths; it
// knows nothing of the window or the graphics API.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hl {

class World;

class Camera : public Component {
  HL_COMPONENT(Camera)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 500.0f;
  int depth = 0;
  glm::vec4 backgroundColour{0.53f, 0.72f, 0.90f, 1.0f};

  // World to view space, from the object's world transform (looks along +z,
  // its right() on screen right).
  glm::mat4 ViewMatrix() const;
  // Right-handed perspective projection for a viewport of this aspect ratio.
  glm::mat4 ProjectionMatrix(float aspect) const;

  // The camera that draws this frame, or null when none is live.
  static Camera* Active(const World& world);

  void Inspect(Inspector& in) override;
};

}  // namespace hl
