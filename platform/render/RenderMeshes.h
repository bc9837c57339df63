// Unit meshes of the model shapes: positions and normals, triangle lists,
// centred on the origin with extents 1 (a plane lies in y = 0).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/ModelRenderer.h"

namespace hl {

struct RenderVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

class RenderMeshes {
 public:
  static std::vector<RenderVertex> Build(ModelShape shape);
};

}  // namespace hl
