// The minimap: a square view of the level centred on one transform (the
// dog), showing the active markers. It holds the layout and computes the
// marker positions a front end draws; drawing itself is the front end's.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class MinimapMarker;

struct MinimapBlip {
  MinimapMarker* marker = nullptr;
  // Map position: (0,0) is the centre, ±1 the edges; +y is up on screen.
  glm::vec2 position{0.0f};
  bool clamped = false;  // outside the shown area, held on the rim
};

class MinimapOverlay : public Component {
  HL_COMPONENT(MinimapOverlay)

 public:
  void SetTarget(Transform* target);
  Transform* target() const;

  float worldRadius = 40.0f;     // world units from the centre to the edge
  bool rotateWithTarget = true;  // the target's forward points up on the map
  // Screen placement in normalised screen units (0..1, origin top left).
  glm::vec2 screenCenter{0.86f, 0.2f};
  float screenSize = 0.22f;

  // The active markers of active objects, in creation order.
  std::vector<MinimapBlip> Blips() const;
  // Map position of a world point (not clamped).
  glm::vec2 ToMap(glm::vec3 world) const;
  // The heading of the target in degrees (0 = +z), for the centre icon.
  float targetHeading() const;

  void Inspect(Inspector& in) override;

 private:
  Ref<GameObject> target_;
};

}  // namespace hl
