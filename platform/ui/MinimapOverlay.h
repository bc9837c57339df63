// The minimap: a square view of the level centred on one transform (the
// dog), showing the level's ground plan (roads, buildings, water, a cabin)
// under the active markers. It holds the layout, the plan and the marker
// positions; it fills a picture of the plan as the map shows it, and a
// front end draws that picture and the markers over it.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/image/RenderTexture.h"

namespace hl {

class MinimapMarker;

struct MinimapBlip {
  MinimapMarker* marker = nullptr;
  // Map position: (0,0) is the centre, ±1 the edges; +y is up on screen.
  glm::vec2 position{0.0f};
  bool clamped = false;  // outside the shown area, held on the rim
};

// One box of the ground plan, seen from above: centre and size on the
// ground (x, z), turned by `yaw` degrees (0 = axis-aligned), in one colour.
// Later shapes lie over earlier ones.
struct MinimapShape {
  glm::vec2 center{0.0f};
  glm::vec2 size{0.0f};
  float yaw = 0.0f;
  glm::vec4 color{1.0f};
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

  // The level's ground plan; `background` shows where no shape lies. The
  // plan is rasterised once here (at `metresPerCell`), so a frame only
  // samples it.
  void SetPlan(std::vector<MinimapShape> shapes, glm::vec4 background, float metresPerCell = 0.5f);
  bool hasPlan() const { return !cells_.empty(); }
  // The plan's colour at a ground point (x, z): the last shape over it.
  glm::vec4 PlanColorAt(glm::vec2 ground) const;
  // The plan as the map shows it now (centred on the target, turned with
  // it), `pixels` a side; the same texture each time, its version raised
  // when the picture changed. Null without a plan.
  RenderTexturePtr View(int pixels) const;

  void Inspect(Inspector& in) override;

 private:
  Ref<GameObject> target_;
  std::vector<MinimapShape> shapes_;
  glm::vec4 background_{0.0f};
  // The rasterised plan: world-aligned cells from `origin_`, one colour each.
  std::vector<uint32_t> cells_;
  int cellsX_ = 0, cellsZ_ = 0;
  glm::vec2 origin_{0.0f};
  float cell_ = 0.5f;
  // The last picture made, kept so an unmoved map costs nothing.
  mutable RenderTexturePtr view_;
  mutable glm::vec3 viewCentre_{0.0f};
  mutable float viewHeading_ = 0.0f;
  mutable float viewRadius_ = 0.0f;
  mutable std::vector<glm::vec2> columns_;  // per column of the view: the rotation's x and z terms
};

}  // namespace hl
