// A baked navigation mesh and the queries agents make on it. Baking takes
// plain boxes (no scene objects), so a scene builder can collect the boxes
// in a main-thread step and bake in a background step. The mesh library
// sits behind this class; nothing of it shows here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hl {

class GameObject;

struct NavMeshBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};                     // full extents
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct NavMeshBuildSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
};

struct NavMeshSources {
  std::vector<NavMeshBox> ground;     // walkable on top
  std::vector<NavMeshBox> obstacles;  // block what they stand on
  NavMeshBuildSettings settings;

  // Main thread only: adds the world boxes of the enabled, non-trigger box
  // colliders under `root` (the root included), active or not.
  void AddGroundFrom(const GameObject& root);
  void AddObstaclesFrom(const GameObject& root);
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Touches no world state, so it may run on a worker thread. Returns null
  // and fills `error` when nothing walkable comes out.
  static std::shared_ptr<NavMesh> Bake(const NavMeshSources& sources, std::string* error = nullptr);
  // A mesh from the bytes `data()` gave; null (and `error`) for bytes that
  // are not a mesh of this build. May run on a worker thread.
  static std::shared_ptr<NavMesh> FromData(std::vector<uint8_t> data, const NavMeshBuildSettings& settings,
                                           std::string* error = nullptr);
  // The baked mesh as bytes, for the cache.
  const std::vector<uint8_t>& data() const;

  // Queries (main thread). Points are world positions.
  std::optional<glm::vec3> NearestPoint(glm::vec3 p, float searchRadius = 2.0f) const;
  // Corner points from `from` to `to` (both on the mesh), `from` excluded,
  // the end point last. Empty when no path exists. When `to` cannot be
  // reached the path ends at the nearest reachable point.
  std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;
  // Slides from `from` toward `to` along the surface; returns the end point
  // with the surface height.
  glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 to) const;

  int polygonCount() const;
  const NavMeshBuildSettings& settings() const;

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hl
