// Unit meshes of the model shapes: positions and normals, triangle lists,
// centred on the origin with extents 1 (a plane lies in y = 0).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/ModelRenderer.h"

namespace hl {

struct RenderVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct RenderMesh {
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

class RenderMeshes {
 public:
  static std::vector<RenderVertex> Build(ModelShape shape);
  // The same shape indexed; `lowDetail` halves the segments and rings, for
  // parts small on screen.
  static RenderMesh BuildIndexed(ModelShape shape, bool lowDetail = false);
};

}  // namespace hl
