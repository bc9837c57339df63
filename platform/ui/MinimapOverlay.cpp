// Map coordinates: the centre transform at (0,0), `worldRadius` world units
// to each edge, and, when rotating, the target's heading straight up.
#include "platform/ui/MinimapOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {

uint32_t Pack(glm::vec4 c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

glm::vec4 Unpack(uint32_t p) {
  return glm::vec4(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, p >> 24) / 255.0f;
}

bool Inside(const MinimapShape& s, glm::vec2 p) {
  glm::vec2 d = p - s.center;
  float a = glm::radians(s.yaw), c = std::cos(a), n = std::sin(a);
  // Into the shape's own axes (a yaw turns +z towards +x).
  glm::vec2 local{c * d.x - n * d.y, n * d.x + c * d.y};
  return std::abs(local.x) <= s.size.x / 2 && std::abs(local.y) <= s.size.y / 2;
}

// Plans larger than this many cells a side are rasterised more coarsely.
constexpr int kMaxCells = 1024;

}  // namespace

void MinimapOverlay::SetPlan(std::vector<MinimapShape> shapes, glm::vec4 background, float metresPerCell) {
  shapes_ = std::move(shapes);
  background_ = background;
  cells_.clear();
  view_.reset();
  if (shapes_.empty()) return;
  glm::vec2 lo{1e9f}, hi{-1e9f};
  for (const MinimapShape& s : shapes_) {
    float r = 0.5f * std::max(glm::length(s.size), 0.0f);
    lo = glm::min(lo, s.center - r);
    hi = glm::max(hi, s.center + r);
  }
  cell_ = std::max(metresPerCell, 0.05f);
  glm::vec2 extent = hi - lo;
  cell_ = std::max(cell_, std::max(extent.x, extent.y) / kMaxCells);
  cellsX_ = std::max(1, static_cast<int>(std::ceil(extent.x / cell_)));
  cellsZ_ = std::max(1, static_cast<int>(std::ceil(extent.y / cell_)));
  origin_ = lo;
  cells_.assign(static_cast<std::size_t>(cellsX_) * cellsZ_, Pack(background_));
  for (const MinimapShape& s : shapes_) {
    uint32_t colour = Pack(s.color);
    float r = 0.5f * glm::length(s.size);
    int x0 = std::max(0, static_cast<int>((s.center.x - r - origin_.x) / cell_));
    int x1 = std::min(cellsX_ - 1, static_cast<int>((s.center.x + r - origin_.x) / cell_));
    int z0 = std::max(0, static_cast<int>((s.center.y - r - origin_.y) / cell_));
    int z1 = std::min(cellsZ_ - 1, static_cast<int>((s.center.y + r - origin_.y) / cell_));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        glm::vec2 p = origin_ + (glm::vec2(x, z) + 0.5f) * cell_;
        if (Inside(s, p)) cells_[static_cast<std::size_t>(z) * cellsX_ + x] = colour;
      }
  }
}

glm::vec4 MinimapOverlay::PlanColorAt(glm::vec2 ground) const {
  if (cells_.empty()) return background_;
  glm::vec2 c = (ground - origin_) / cell_;
  int x = static_cast<int>(std::floor(c.x)), z = static_cast<int>(std::floor(c.y));
  if (x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return background_;
  return Unpack(cells_[static_cast<std::size_t>(z) * cellsX_ + x]);
}

RenderTexturePtr MinimapOverlay::View(int pixels) const {
  if (cells_.empty() || pixels <= 0) return nullptr;
  Transform* t = target();
  glm::vec3 centre = t ? t->position() : transform().position();
  float heading = rotateWithTarget && t ? targetHeading() : 0.0f;
  float r = worldRadius > 0 ? worldRadius : 1.0f;
  if (!view_) view_ = std::make_shared<RenderTexture>();
  RenderBitmap& bitmap = view_->Edit();
  bool resized = bitmap.width != pixels || bitmap.height != pixels;
  if (!resized && centre == viewCentre_ && heading == viewHeading_ && r == viewRadius_) return view_;
  if (resized) {
    bitmap.width = bitmap.height = pixels;
    bitmap.rgba.assign(static_cast<std::size_t>(pixels) * pixels * 4, 0);
  }
  viewCentre_ = centre;
  viewHeading_ = heading;
  viewRadius_ = r;
  // The inverse of ToMap: a map point back to the ground. The picture is
  // refilled on every frame the dog moves, so the rotation's terms that
  // depend on the column alone are worked out once per column, those of the
  // row once per row; each pixel adds them in the order a direct transform
  // would, so the picture is the same to the bit.
  float a = glm::radians(heading), c = std::cos(a), s = std::sin(a);
  const uint32_t outside = Pack(background_);
  columns_.resize(static_cast<std::size_t>(pixels));
  for (int i = 0; i < pixels; ++i) {
    const float dx = ((i + 0.5f) / pixels * 2.0f - 1.0f) * r;
    columns_[static_cast<std::size_t>(i)] = {c * dx, -s * dx};
  }
  uint8_t* out = bitmap.rgba.data();
  for (int j = 0; j < pixels; ++j) {
    const float dy = (1.0f - (j + 0.5f) / pixels * 2.0f) * r;
    const float sy = s * dy, cy = c * dy;
    for (int i = 0; i < pixels; ++i) {
      const glm::vec2 column = columns_[static_cast<std::size_t>(i)];
      glm::vec2 ground{centre.x + (column.x + sy), centre.z + (column.y + cy)};
      glm::vec2 cell = (ground - origin_) / cell_;
      // Off the plan's near sides, or else a truncation that is the floor.
      uint32_t p = outside;
      if (cell.x >= 0.0f && cell.y >= 0.0f) {
        const int x = static_cast<int>(cell.x), z = static_cast<int>(cell.y);
        if (x < cellsX_ && z < cellsZ_) p = cells_[static_cast<std::size_t>(z) * cellsX_ + x];
      }
      std::memcpy(out + (static_cast<std::size_t>(j) * pixels + i) * 4, &p, 4);
    }
  }
  view_->Touch();
  return view_;
}

void MinimapOverlay::Inspect(Inspector& in) {
  in.Field("target", target_ ? target_->name : std::string());
  in.Field("markers", static_cast<int>(Blips().size()));
}

}  // namespace hl
