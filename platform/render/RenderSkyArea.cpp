// The horizon on screen: a view ray's height through a pixel is linear in
// the pixel's clip-space position, so the horizon is a straight line and
// the sky's part of the screen is the screen clipped by it.
#include "platform/render/RenderSkyArea.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace hl {
namespace {

// Linear light the clear may be off by below the horizon: after the
// square-root encoding this stays well under half a step of 8 bits.
constexpr float kGlowBudget = 1e-3f;
// Pixels below the horizon line that still get the sky shader, where the
// two agree anyway, so no rounding leaves a seam.
constexpr float kMarginPixels = 3.0f;

}  // namespace

float RenderSkyArea::GlowBelowHorizon(glm::vec3 toSun, float sunStrength) {
  // The ray nearest the sun at or below the horizon: along the horizon
  // towards it, or straight at it when the sun has set.
  const float s = toSun.y >= 0.0f ? glm::length(glm::vec2(toSun.x, toSun.z)) : 1.0f;
  const float s2 = s * s, s4 = s2 * s2;
  // The sky shader's halo (s^8) and its disc (past 0.9995).
  return sunStrength * (0.2f * s4 * s4 + (s > 0.9995f ? 6.0f : 0.0f));
}

RenderSkyArea RenderSkyArea::Of(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 toSun, float sunStrength,
                                int width, int height) {
  RenderSkyArea area;
  const std::vector<glm::vec2> screen{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  area.polygon = screen;
  if (width <= 0 || height <= 0 || GlowBelowHorizon(toSun, sunStrength) > kGlowBudget) return area;
  const glm::mat4 inv = glm::inverse(viewProj);
  // A far-plane point's homogeneous weight; a usual perspective keeps it
  // positive, so the ray's height below has the sign of the ray's.
  if (!(inv[2][3] + inv[3][3] > 0.0f) || !std::isfinite(inv[3][3])) return area;
  // The ray through clip point (x, y) at the far plane rises by a x + b y + c.
  const float a = inv[0][1] - eye.y * inv[0][3], b = inv[1][1] - eye.y * inv[1][3];
  const float c = inv[2][1] + inv[3][1] - eye.y * (inv[2][3] + inv[3][3]);
  const float perPixel = std::hypot(a * 2.0f / static_cast<float>(width), b * 2.0f / static_cast<float>(height));
  const float margin = kMarginPixels * perPixel;
  auto rise = [&](glm::vec2 p) { return a * p.x + b * p.y + c + margin; };
  std::vector<glm::vec2> kept;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const glm::vec2 p = screen[i], q = screen[(i + 1) % screen.size()];
    const float rp = rise(p), rq = rise(q);
    if (rp >= 0.0f) kept.push_back(p);
    if ((rp >= 0.0f) != (rq >= 0.0f)) kept.push_back(p + (q - p) * (rp / (rp - rq)));
  }
  area.clearBelow = true;
  area.polygon = kept.size() >= 3 ? kept : std::vector<glm::vec2>{};
  return area;
}

}  // namespace hl
