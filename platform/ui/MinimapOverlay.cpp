// Map coordinates: the centre transform at (0,0), `worldRadius` world units
// to each edge, and, when rotating, the target's heading straight up.
#include "platform/ui/MinimapOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/MinimapMarker.h"

namespace hl {

void MinimapOverlay::SetTarget(Transform* target) { target_ = target ? target->gameObject() : nullptr; }

Transform* MinimapOverlay::target() const {
  GameObject* o = target_.Get();
  return o ? &o->transform : nullptr;
}

float MinimapOverlay::targetHeading() const {
  Transform* t = target();
  if (!t) return 0.0f;
  glm::vec3 f = t->forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

glm::vec2 MinimapOverlay::ToMap(glm::vec3 world) const {
  Transform* t = target();
  glm::vec3 centre = t ? t->position() : transform().position();
  glm::vec2 d(world.x - centre.x, world.z - centre.z);  // x right, z up on the map
  if (rotateWithTarget && t) {
    float a = glm::radians(targetHeading());
    float c = std::cos(a), s = std::sin(a);
    d = {c * d.x - s * d.y, s * d.x + c * d.y};
  }
  float r = worldRadius > 0 ? worldRadius : 1.0f;
  return d / r;
}

std::vector<MinimapBlip> MinimapOverlay::Blips() const {
  std::vector<MinimapBlip> out;
  for (MinimapMarker* m : world().FindObjectsOfType<MinimapMarker>()) {
    if (!m->isActive() || !m->enabled()) continue;
    MinimapBlip b;
    b.marker = m;
    b.position = ToMap(m->transform().position());
    float far = std::max(std::abs(b.position.x), std::abs(b.position.y));
    if (far > 1.0f) {
      if (!m->clampToEdge) continue;
      b.position /= far;
      b.clamped = true;
    }
    out.push_back(b);
  }
  return out;
}

void MinimapOverlay::Inspect(Inspector& in) {
  in.Field("target", target_ ? target_->name : std::string());
  in.Field("markers", static_cast<int>(Blips().size()));
}

}  // namespace hl
