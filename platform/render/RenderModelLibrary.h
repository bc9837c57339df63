// The game's own simple models, built from shapes: actors, props and set
// pieces. Sizes are in metres with the model standing on y = 0 and facing +z.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/ModelRenderer.h"

namespace hl {

class RenderModelLibrary {
 public:
  // The parts of a named model; `colour` (alpha > 0) replaces its main colour.
  static std::optional<std::vector<ModelPart>> Build(std::string_view name, glm::vec4 colour = {0, 0, 0, 0});
  static std::vector<std::string> Names();
};

}  // namespace hl
