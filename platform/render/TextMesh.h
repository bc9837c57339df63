// Text standing in the 3D scene (signs, billboards): one line or a few,
// drawn on the object's +z face, `height` world units tall per line and no
// wider than `width`. Plain data, like ModelRenderer.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hl {

class TextMesh : public Component {
  HL_COMPONENT(TextMesh)
 public:
  std::string text;
  glm::vec4 colour{1.0f};
  float height = 0.5f;  // world units of one line
  float width = 4.0f;   // world units at most; a longer text shrinks
  bool bold = false;
  bool emissive = true;  // signs stay readable in shade

  void SetText(std::string t) { text = std::move(t); }
  void Inspect(Inspector& in) override;
};

}  // namespace hl
