// Mesh generation for the unit shapes. Curved shapes use 16 segments, or 8
// for parts small on screen: enough for phone-sized figures, cheap on a
// software rasteriser.
#include "platform/render/RenderMeshes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <cmath>

#include <glm/geometric.hpp>

namespace hl {
namespace {

// Segments round a curved shape and rings along it: full detail unless a
// low-detail build sets them for its duration (builds run on one thread).
int g_segments = 16;
bool g_low = false;
constexpr float kPi = 3.14159265358979f;

void Quad(std::vector<RenderVertex>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  for (glm::vec3 p : {a, b, c, a, c, d}) v.push_back({p, n});
}

std::vector<RenderVertex> Box() {
  std::vector<RenderVertex> v;
  const float h = 0.5f;
  Quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  Quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  Quad(v, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  Quad(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  Quad(v, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  Quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return v;
}

std::vector<RenderVertex> Plane() {
  std::vector<RenderVertex> v;
  Quad(v, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return v;
}

// A lathe: rings of (radius, y) around the y axis, normals from the profile.
std::vector<RenderVertex> Lathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals) {
  std::vector<RenderVertex> v;
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < g_segments; ++s) {
      float a0 = 2 * kPi * s / g_segments, a1 = 2 * kPi * (s + 1) / g_segments;
      auto at = [&](std::size_t i, float a) {
        return RenderVertex{{profile[i].x * std::sin(a), profile[i].y, profile[i].x * std::cos(a)},
                            glm::normalize(glm::vec3{normals[i].x * std::sin(a), normals[i].y, normals[i].x * std::cos(a)} +
                                           glm::vec3(1e-6f))};
      };
      RenderVertex p00 = at(r, a0), p01 = at(r, a1), p10 = at(r + 1, a0), p11 = at(r + 1, a1);
      for (const RenderVertex& p : {p00, p01, p11, p00, p11, p10}) v.push_back(p);
    }
  }
  return v;
}

std::vector<RenderVertex> Sphere() {
  std::vector<glm::vec2> profile, normals;
  const int rings = g_low ? 6 : 10;
  for (int i = 0; i <= rings; ++i) {
    float t = -kPi / 2 + kPi * i / rings;
    glm::vec2 n{std::cos(t), std::sin(t)};
    profile.push_back(n * 0.5f);
    normals.push_back(n);
  }
  return Lathe(profile, normals);
}

// Height 1, radius 0.5: a straight body between two rounded caps that take
// a quarter of the height each.
std::vector<RenderVertex> Capsule() {
  std::vector<glm::vec2> profile, normals;
  const int capRings = g_low ? 3 : 5;
  const float r = 0.5f, half = 0.25f;  // caps take a quarter each end
  for (int i = 0; i <= capRings; ++i) {
    float t = -kPi / 2 + (kPi / 2) * i / capRings;
    glm::vec2 n{std::cos(t), std::sin(t)};
    profile.push_back({r * n.x, -half + half * n.y});
    normals.push_back(n);
  }
  for (int i = 0; i <= capRings; ++i) {
    float t = (kPi / 2) * i / capRings;
    glm::vec2 n{std::cos(t), std::sin(t)};
    profile.push_back({r * n.x, half + half * n.y});
    normals.push_back(n);
  }
  return Lathe(profile, normals);
}

std::vector<RenderVertex> Cylinder() {
  std::vector<RenderVertex> v = Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}});
  for (float y : {-0.5f, 0.5f}) {
    glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    for (int s = 0; s < g_segments; ++s) {
      float a0 = 2 * kPi * s / g_segments, a1 = 2 * kPi * (s + 1) / g_segments;
      glm::vec3 c{0, y, 0}, p0{0.5f * std::sin(a0), y, 0.5f * std::cos(a0)}, p1{0.5f * std::sin(a1), y, 0.5f * std::cos(a1)};
      if (y > 0) {
        for (glm::vec3 p : {c, p0, p1}) v.push_back({p, n});
      } else {
        for (glm::vec3 p : {c, p1, p0}) v.push_back({p, n});
      }
    }
  }
  return v;
}

// A limb: a rounded top of radius 0.5 narrowing to a rounded foot of 0.3,
// within the unit cube. Normals follow the profile's slope.
std::vector<RenderVertex> Taper() {
  std::vector<glm::vec2> profile;
  const int capRings = g_low ? 2 : 4;
  const float rb = 0.3f, hb = 0.15f, rt = 0.5f, ht = 0.2f;
  for (int i = 0; i <= capRings; ++i) {
    float t = -kPi / 2 + (kPi / 2) * i / capRings;
    profile.push_back({rb * std::cos(t), -0.5f + hb + hb * std::sin(t)});
  }
  for (int i = 0; i <= capRings; ++i) {
    float t = (kPi / 2) * i / capRings;
    profile.push_back({rt * std::cos(t), 0.5f - ht + ht * std::sin(t)});
  }
  std::vector<glm::vec2> normals(profile.size());
  for (std::size_t i = 0; i < profile.size(); ++i) {
    glm::vec2 a = profile[i == 0 ? 0 : i - 1], b = profile[std::min(i + 1, profile.size() - 1)];
    glm::vec2 t = b - a;
    normals[i] = glm::normalize(glm::vec2{t.y, -t.x});
  }
  normals.front() = {0, -1};
  normals.back() = {0, 1};
  return Lathe(profile, normals);
}

}  // namespace

RenderMesh RenderMeshes::BuildIndexed(ModelShape shape, bool lowDetail) {
  g_segments = lowDetail ? 8 : 16;
  g_low = lowDetail;
  std::vector<RenderVertex> list = Build(shape);
  g_segments = 16;
  g_low = false;
  // Shared corners become one vertex, so the vertex shader runs once for
  // each instead of once per triangle that touches it.
  RenderMesh mesh;
  std::map<std::array<float, 6>, uint32_t> seen;
  for (const RenderVertex& v : list) {
    std::array<float, 6> key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
    for (float& k : key) k = std::round(k * 1e5f) / 1e5f;
    auto [it, fresh] = seen.try_emplace(key, static_cast<uint32_t>(mesh.vertices.size()));
    if (fresh) mesh.vertices.push_back(v);
    mesh.indices.push_back(it->second);
  }
  return mesh;
}

std::vector<RenderVertex> RenderMeshes::Build(ModelShape shape) {
  switch (shape) {
    case ModelShape::Box: return Box();
    case ModelShape::Sphere: return Sphere();
    case ModelShape::Capsule: return Capsule();
    case ModelShape::Cylinder: return Cylinder();
    case ModelShape::Plane: return Plane();
    case ModelShape::Taper: return Taper();
  }
  return Box();
}

}  // namespace hl
