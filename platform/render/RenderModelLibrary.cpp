// The shape-built models. Each builder lays out parts around the model's
// feet; the main colour (parts marked tintable) can be replaced per use so
// the four dogs or a row of buildings need no separate models.
#include "platform/render/RenderModelLibrary.h"

#include <functional>
#include <map>

namespace hl {
namespace {

using Parts = std::vector<ModelPart>;

ModelPart P(ModelShape shape, glm::vec3 size, glm::vec3 offset, glm::vec4 colour, bool main = true,
            glm::vec3 rotation = {0, 0, 0}) {
  ModelPart p;
  p.shape = shape;
  p.size = size;
  p.offset = offset;
  p.colour = colour;
  p.rotation = rotation;
  p.tintable = main;
  return p;
}

constexpr ModelShape kBox = ModelShape::Box;
constexpr ModelShape kSphere = ModelShape::Sphere;
constexpr ModelShape kCapsule = ModelShape::Capsule;
constexpr ModelShape kCylinder = ModelShape::Cylinder;
constexpr ModelShape kPlane = ModelShape::Plane;

const glm::vec4 kDark{0.08f, 0.08f, 0.09f, 1.0f};
const glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 1.0f};

Parts Dog(glm::vec4 c) {
  Parts p;
  p.push_back(P(kBox, {0.36f, 0.32f, 0.85f}, {0, 0.5f, 0}, c));                     // body
  p.push_back(P(kBox, {0.28f, 0.26f, 0.32f}, {0, 0.72f, 0.52f}, c));                 // head
  p.push_back(P(kBox, {0.16f, 0.12f, 0.18f}, {0, 0.66f, 0.74f}, c));                 // muzzle
  p.push_back(P(kBox, {0.07f, 0.06f, 0.04f}, {0, 0.69f, 0.84f}, kDark, false));      // nose
  p.push_back(P(kBox, {0.08f, 0.14f, 0.06f}, {-0.09f, 0.9f, 0.46f}, c));             // ears
  p.push_back(P(kBox, {0.08f, 0.14f, 0.06f}, {0.09f, 0.9f, 0.46f}, c));
  for (float x : {-0.12f, 0.12f}) {
    for (float z : {-0.3f, 0.3f}) {
      p.push_back(P(kCylinder, {0.1f, 0.36f, 0.1f}, {x, 0.18f, z}, c));
      p.back().swing = (x < 0) == (z < 0) ? 1.0f : -1.0f;  // diagonal pairs move together
    }
  }
  p.push_back(P(kCylinder, {0.06f, 0.34f, 0.06f}, {0, 0.68f, -0.5f}, c, true, {-45, 0, 0}));  // tail
  p.push_back(P(kBox, {0.37f, 0.06f, 0.1f}, {0, 0.6f, 0.36f}, {0.15f, 0.3f, 0.8f, 1}, false));  // collar
  return p;
}

Parts Person(glm::vec4 shirt, glm::vec4 trousers, glm::vec4 hat) {
  Parts p;
  p.push_back(P(kCapsule, {0.2f, 0.85f, 0.2f}, {-0.12f, 0.42f, 0}, trousers, false));
  p.back().swing = 1.0f;
  p.push_back(P(kCapsule, {0.2f, 0.85f, 0.2f}, {0.12f, 0.42f, 0}, trousers, false));
  p.back().swing = -1.0f;
  p.push_back(P(kBox, {0.5f, 0.65f, 0.3f}, {0, 1.15f, 0}, shirt));
  p.push_back(P(kCapsule, {0.14f, 0.65f, 0.14f}, {-0.33f, 1.12f, 0}, shirt));
  p.back().swing = -0.8f;  // arms against the legs
  p.push_back(P(kCapsule, {0.14f, 0.65f, 0.14f}, {0.33f, 1.12f, 0}, shirt));
  p.back().swing = 0.8f;
  p.push_back(P(kSphere, {0.3f, 0.32f, 0.3f}, {0, 1.66f, 0}, kSkin, false));
  if (hat.a > 0.0f) p.push_back(P(kCylinder, {0.32f, 0.12f, 0.32f}, {0, 1.84f, 0}, hat, false));
  return p;
}

Parts Criminal(glm::vec4 c) {
  return Person(c.a > 0 ? c : glm::vec4{0.55f, 0.15f, 0.12f, 1}, {0.2f, 0.2f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1});
}
Parts Officer(glm::vec4 c) {
  return Person(c.a > 0 ? c : glm::vec4{0.12f, 0.22f, 0.55f, 1}, {0.1f, 0.12f, 0.3f, 1}, {0.05f, 0.08f, 0.25f, 1});
}
Parts Civilian(glm::vec4 c) {
  return Person(c.a > 0 ? c : glm::vec4{0.3f, 0.6f, 0.35f, 1}, {0.35f, 0.3f, 0.25f, 1}, {0, 0, 0, 0});
}

Parts Bag(glm::vec4 c) {
  Parts p;
  p.push_back(P(kBox, {0.45f, 0.32f, 0.2f}, {0, 0.16f, 0}, c.a > 0 ? c : glm::vec4{0.45f, 0.28f, 0.12f, 1}));
  p.push_back(P(kBox, {0.2f, 0.1f, 0.04f}, {0, 0.37f, 0}, kDark, false));
  return p;
}

Parts Arrow(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{1.0f, 0.85f, 0.1f, 1};
  Parts p;
  p.push_back(P(kBox, {0.18f, 0.08f, 0.6f}, {0, 0, -0.1f}, col));
  p.push_back(P(kBox, {0.32f, 0.08f, 0.32f}, {0, 0, 0.25f}, col, true, {0, 45, 0}));
  return p;
}

Parts Ground(glm::vec4 c) {
  return {P(kPlane, {1, 1, 1}, {0, 0, 0}, c.a > 0 ? c : glm::vec4{0.35f, 0.55f, 0.3f, 1})};
}

Parts Building(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.75f, 0.7f, 0.62f, 1};
  Parts p;
  p.push_back(P(kBox, {1, 1, 1}, {0, 0.5f, 0}, col));
  p.push_back(P(kBox, {1.04f, 0.04f, 1.04f}, {0, 1.0f, 0}, {0.35f, 0.33f, 0.32f, 1}, false));
  for (float y : {0.3f, 0.65f})
    for (float x : {-0.25f, 0.25f}) p.push_back(P(kBox, {0.18f, 0.14f, 0.02f}, {x, y, 0.505f}, {0.3f, 0.45f, 0.6f, 1}, false));
  return p;
}

Parts Tree(glm::vec4 c) {
  return {P(kCylinder, {0.25f, 1.4f, 0.25f}, {0, 0.7f, 0}, {0.4f, 0.27f, 0.15f, 1}, false),
          P(kSphere, {1.5f, 1.7f, 1.5f}, {0, 2.1f, 0}, c.a > 0 ? c : glm::vec4{0.2f, 0.5f, 0.2f, 1})};
}

Parts Car(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.8f, 0.2f, 0.15f, 1};
  Parts p;
  p.push_back(P(kBox, {1.7f, 0.6f, 4.0f}, {0, 0.6f, 0}, col));
  p.push_back(P(kBox, {1.5f, 0.5f, 2.0f}, {0, 1.15f, -0.2f}, {0.55f, 0.7f, 0.8f, 1}, false));
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.3f, 1.3f}) p.push_back(P(kCylinder, {0.6f, 0.25f, 0.6f}, {x, 0.3f, z}, kDark, false, {0, 0, 90}));
  return p;
}

Parts Crate(glm::vec4 c) {
  return {P(kBox, {1, 1, 1}, {0, 0.5f, 0}, c.a > 0 ? c : glm::vec4{0.6f, 0.45f, 0.25f, 1})};
}

Parts Wall(glm::vec4 c) {
  return {P(kBox, {1, 1, 1}, {0, 0.5f, 0}, c.a > 0 ? c : glm::vec4{0.65f, 0.62f, 0.58f, 1})};
}

Parts Seat(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.2f, 0.3f, 0.6f, 1};
  return {P(kBox, {0.55f, 0.12f, 0.5f}, {0, 0.45f, 0}, col), P(kBox, {0.55f, 0.7f, 0.12f}, {0, 0.8f, -0.22f}, col),
          P(kBox, {0.5f, 0.4f, 0.4f}, {0, 0.2f, 0}, {0.3f, 0.3f, 0.32f, 1}, false)};
}

// A cabin interior about 4 m wide and 30 m long, open at the near end so a
// camera behind the dog sees in: floor, walls, ceiling, rows of seats.
Parts AirplaneCabin(glm::vec4 c) {
  glm::vec4 wall = c.a > 0 ? c : glm::vec4{0.85f, 0.85f, 0.82f, 1};
  Parts p;
  p.push_back(P(kBox, {4.2f, 0.1f, 30}, {0, -0.05f, 0}, {0.35f, 0.3f, 0.45f, 1}, false));
  p.push_back(P(kBox, {0.1f, 2.4f, 30}, {-2.1f, 1.2f, 0}, wall));
  p.push_back(P(kBox, {0.1f, 2.4f, 30}, {2.1f, 1.2f, 0}, wall));
  p.push_back(P(kBox, {4.2f, 0.1f, 30}, {0, 2.45f, 0}, wall));
  for (int row = 0; row < 12; ++row) {
    float z = -13.0f + row * 2.2f;
    for (float x : {-1.6f, -1.05f, 1.05f, 1.6f}) {
      for (ModelPart s : Seat({0, 0, 0, 0})) {
        s.offset += glm::vec3{x, 0, z};
        s.tintable = false;
        p.push_back(s);
      }
    }
    p.push_back(P(kBox, {0.02f, 0.35f, 0.5f}, {-2.04f, 1.4f, z}, {0.55f, 0.7f, 0.85f, 1}, false));
    p.push_back(P(kBox, {0.02f, 0.35f, 0.5f}, {2.04f, 1.4f, z}, {0.55f, 0.7f, 0.85f, 1}, false));
  }
  return p;
}

Parts MetalDetector(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.6f, 0.62f, 0.66f, 1};
  return {P(kBox, {0.15f, 2.2f, 0.5f}, {-0.6f, 1.1f, 0}, col), P(kBox, {0.15f, 2.2f, 0.5f}, {0.6f, 1.1f, 0}, col),
          P(kBox, {1.35f, 0.2f, 0.5f}, {0, 2.2f, 0}, col)};
}

Parts Lamp(glm::vec4 c) {
  return {P(kCylinder, {0.12f, 3.5f, 0.12f}, {0, 1.75f, 0}, c.a > 0 ? c : glm::vec4{0.3f, 0.3f, 0.32f, 1}),
          P(kSphere, {0.35f, 0.35f, 0.35f}, {0, 3.6f, 0}, {1.0f, 0.95f, 0.7f, 1}, false)};
}

Parts Zone(glm::vec4 c) {
  return {P(kCylinder, {1, 0.04f, 1}, {0, 0.02f, 0}, c.a > 0 ? c : glm::vec4{1.0f, 0.3f, 0.2f, 0.5f})};
}

using Builder = std::function<Parts(glm::vec4)>;

const std::map<std::string, Builder, std::less<>>& Builders() {
  static const std::map<std::string, Builder, std::less<>> builders = {
      {"Dog", [](glm::vec4 c) { return Dog(c.a > 0 ? c : glm::vec4{0.55f, 0.4f, 0.25f, 1}); }},
      {"Criminal", Criminal},
      {"Officer", Officer},
      {"Civilian", Civilian},
      {"Bag", Bag},
      {"Arrow", Arrow},
      {"Ground", Ground},
      {"Building", Building},
      {"Tree", Tree},
      {"Car", Car},
      {"Crate", Crate},
      {"Wall", Wall},
      {"Seat", Seat},
      {"AirplaneCabin", AirplaneCabin},
      {"MetalDetector", MetalDetector},
      {"Lamp", Lamp},
      {"Zone", Zone},
  };
  return builders;
}

}  // namespace

std::optional<std::vector<ModelPart>> RenderModelLibrary::Build(std::string_view name, glm::vec4 colour) {
  const auto& builders = Builders();
  auto it = builders.find(name);
  if (it == builders.end()) return std::nullopt;
  return it->second(colour);
}

std::vector<std::string> RenderModelLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Builders()) names.push_back(name);
  return names;
}

}  // namespace hl
