// A point of interest on the minimap. Only active markers are drawn; the
// icon and colour are what the front end draws for it.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hl {

class MinimapMarker : public Component {
  HL_COMPONENT(MinimapMarker)

 public:
  bool isActive() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  std::string icon = "target";
  glm::vec4 color{1.0f, 0.2f, 0.2f, 1.0f};
  float size = 1.0f;  // relative icon size
  // Keep the marker on the map's rim when it is outside the shown area.
  bool clampToEdge = true;

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  bool active_ = true;
};

}  // namespace hl
