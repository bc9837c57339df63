// Cells are cut in the plane's own unit square, so a cell is the plane's
// matrix times the cell's place and size in it: the same surface, the same
// light, only smaller triangles.
#include "platform/render/RenderFlatParts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace hl {

namespace {

// The piece x0..x1, z0..z1 of a plane's unit square, as a part of its own.
RenderInstance Piece(const RenderInstance& plane, float x0, float x1, float z0, float z1) {
  RenderInstance c = plane;
  glm::mat4 place = glm::translate(glm::mat4(1.0f), {(x0 + x1) / 2, 0.0f, (z0 + z1) / 2});
  c.model = plane.model * glm::scale(place, {x1 - x0, 1.0f, z1 - z0});
  return c;
}

}  // namespace

void RenderFlatParts::Split(const RenderInstance& plane, float cell, float overlap, std::vector<RenderInstance>& out) {
  const float sx = glm::length(glm::vec3(plane.model[0])), sz = glm::length(glm::vec3(plane.model[2]));
  const int nx = cell > 0 ? std::clamp(static_cast<int>(std::ceil(sx / cell)), 1, 64) : 1;
  const int nz = cell > 0 ? std::clamp(static_cast<int>(std::ceil(sz / cell)), 1, 64) : 1;
  if (nx * nz == 1) {
    out.push_back(plane);
    return;
  }
  // The overlap in the unit square's terms along each side.
  const float ox = sx > 0 ? overlap / sx : 0.0f, oz = sz > 0 ? overlap / sz : 0.0f;
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k) {
      const float x0 = std::max(-0.5f, -0.5f + static_cast<float>(i) / nx - ox);
      const float x1 = std::min(0.5f, -0.5f + static_cast<float>(i + 1) / nx + ox);
      const float z0 = std::max(-0.5f, -0.5f + static_cast<float>(k) / nz - oz);
      const float z1 = std::min(0.5f, -0.5f + static_cast<float>(k + 1) / nz + oz);
      out.push_back(Piece(plane, x0, x1, z0, z1));
    }
}

bool RenderFlatParts::SplitAtMap(const RenderInstance& plane, const glm::mat4& worldToMap, float overlap,
                                 std::vector<RenderInstance>& under, std::vector<RenderInstance>& beside) {
  // The map's x, y of a point of the plane's square is affine in its x, z
  // (the sun's view is orthographic): map = origin + m * (x, z).
  const glm::mat4 toMap = worldToMap * plane.model;
  const glm::vec2 origin{toMap[3]}, ax{toMap[0]}, az{toMap[2]};
  const float det = ax.x * az.y - az.x * ax.y;
  const float sx = glm::length(glm::vec3(plane.model[0])), sz = glm::length(glm::vec3(plane.model[2]));
  // The share of the plane's square that the map sees: the cosine between
  // its normal and the sun. Nearly along the sun the cut is ill-defined.
  const glm::vec3 mapX{worldToMap[0][0], worldToMap[1][0], worldToMap[2][0]};
  const glm::vec3 mapY{worldToMap[0][1], worldToMap[1][1], worldToMap[2][1]};
  const float seen = sx * sz * glm::length(mapX) * glm::length(mapY);
  if (!(seen > 0.0f) || !(std::fabs(det) > 1e-3f * seen)) return false;
  // The map's corners back on the plane, and the rectangle round them.
  glm::vec2 lo{1e30f}, hi{-1e30f};
  for (const glm::vec2 corner : {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{0, 1}, glm::vec2{1, 1}}) {
    const glm::vec2 d = corner - origin;
    const glm::vec2 local{(d.x * az.y - az.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  const glm::vec2 grow{sx > 0 ? overlap / sx : 0.0f, sz > 0 ? overlap / sz : 0.0f};
  const glm::vec2 in0 = glm::max(lo - grow, glm::vec2(-0.5f)), in1 = glm::min(hi + grow, glm::vec2(0.5f));
  if (in0.x >= in1.x || in0.y >= in1.y) {
    beside.push_back(plane);
    return true;
  }
  under.push_back(Piece(plane, in0.x, in1.x, in0.y, in1.y));
  // The rest, round the ungrown rectangle, each piece also reaching
  // `overlap` into its neighbours (as cells do), so no pixel between two
  // falls through; the seams lie at the map's rim, which reads as lit.
  const glm::vec2 out0 = glm::max(lo, glm::vec2(-0.5f)), out1 = glm::min(hi, glm::vec2(0.5f));
  auto add = [&](float x0, float x1, float z0, float z1) {
    beside.push_back(Piece(plane, std::max(-0.5f, x0 - grow.x), std::min(0.5f, x1 + grow.x),
                           std::max(-0.5f, z0 - grow.y), std::min(0.5f, z1 + grow.y)));
  };
  if (out0.y > -0.5f) add(-0.5f, 0.5f, -0.5f, out0.y);
  if (out1.y < 0.5f) add(-0.5f, 0.5f, out1.y, 0.5f);
  if (out0.x > -0.5f) add(-0.5f, out0.x, out0.y, out1.y);
  if (out1.x < 0.5f) add(out1.x, 0.5f, out0.y, out1.y);
  return true;
}

bool RenderFlatParts::BeforeFog(const glm::mat4& model, glm::vec3 eye, float fogStart) {
  // The unit cube's corners bound every shape in it.
  for (int c = 0; c < 8; ++c) {
    glm::vec3 p = glm::vec3(model * glm::vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1.0f));
    if (glm::length(p - eye) >= fogStart) return false;
  }
  return true;
}

bool RenderFlatParts::UnderMap(const glm::mat4& model, const glm::mat4& worldToMap) {
  // Outside when every corner is past the same side of the square.
  int past[4] = {0, 0, 0, 0};
  for (int c = 0; c < 8; ++c) {
    glm::vec4 p = worldToMap * (model * glm::vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1.0f));
    past[0] += p.x < 0.0f;
    past[1] += p.x > 1.0f;
    past[2] += p.y < 0.0f;
    past[3] += p.y > 1.0f;
  }
  return std::none_of(std::begin(past), std::end(past), [](int n) { return n == 8; });
}

bool RenderFlatParts::SeenFromOutside(const glm::mat4& model, glm::vec3 eye, float margin) {
  const glm::mat3 m(model);
  if (!(glm::determinant(m) > 0.0f)) return false;
  // Parts are rotated and scaled, never sheared: the eye's offset along
  // each axis, in that axis's own length.
  const glm::vec3 d = eye - glm::vec3(model[3]);
  for (int a = 0; a < 3; ++a) {
    const float length = glm::length(m[a]);
    if (std::fabs(glm::dot(d, m[a]) / length) > length * 0.5f + margin) return true;
  }
  return false;
}

}  // namespace hl
