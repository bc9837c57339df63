// The game's own simple models, built from shapes: actors, props and set
// pieces. Sizes are in metres with the model standing on y = 0 and facing +z.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ModelRenderer.h"

namespace hl {

class RenderModelLibrary {
 public:
  // The parts of a named model; `colour` (alpha > 0) replaces its main colour.
  static std::optional<std::vector<ModelPart>> Build(std::string_view name, glm::vec4 colour = {0, 0, 0, 0});
  static std::vector<std::string> Names();
  // The skeleton a named model's parts ride on.
  static ModelRig RigOf(std::string_view name);
  // A building laid out for its real size (storeys of windows, a door, a
  // roof picked by `seed`), so windows keep their size on any box.
  // A window wall of `size` along its long side: a sill, glass above it
  // and a frame every few metres, so what lies beyond shows through.
  static std::vector<ModelPart> WindowWall(glm::vec3 size);
  static std::vector<ModelPart> SizedBuilding(glm::vec3 size, uint32_t seed, glm::vec4 colour = {0, 0, 0, 0});
};

}  // namespace hl
