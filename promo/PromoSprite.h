// A sprite of a promotion picture: a texture of its own, the rectangle it
// covers, its pivot and its scale in pixels per unit.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/image/RenderTexture.h"

namespace hl {

struct PromoSprite {
  RenderTexturePtr texture;  // null: no picture
  glm::vec4 rect{0.0f};      // x, y, width, height in pixels
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = 40.0f;

  bool empty() const { return !texture || texture->empty(); }
};

}  // namespace hl
