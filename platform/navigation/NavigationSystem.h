// Steps the navigation agents of a world (PhysicsStepOrder.h, step 2) and
// holds the baked mesh of each loaded scene. A scene builder bakes in a
// background step and hands the mesh over in a main-thread step:
//
//   auto sources = std::make_shared<NavMeshSources>();
//   auto mesh = std::make_shared<std::shared_ptr<NavMesh>>();
//   build.Step([&, sources] { sources->AddGroundFrom(*ground); ... });
//   build.Background([sources, mesh] { *mesh = NavMesh::Bake(*sources); });
//   build.Step([&, mesh] { NavigationSystem::Of(w).SetNavMesh(build.scene(), *mesh); });
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace hl {

class NavMesh;
class NavigationAgent;
class Scene;

class NavigationSystem : public WorldSystem {
 public:
  explicit NavigationSystem(World& world) : world_(world) {}
  static NavigationSystem& Of(World& world);

  void SetNavMesh(const Scene& scene, std::shared_ptr<NavMesh> mesh);
  // The mesh of a scene; null when it has none.
  NavMesh* MeshFor(const Scene* scene) const;

  void OnPhysicsStep(World& world, double fixedDelta) override;
  void OnComponentDestroyed(Component& component) override;

  // Enabled agents, called by NavigationAgent.
  void Track(NavigationAgent& agent);
  void Untrack(NavigationAgent& agent);
  std::size_t agentCount() const { return agents_.size(); }

 private:
  World& world_;
  std::map<uint64_t, std::shared_ptr<NavMesh>> meshes_;  // by scene handle
  std::vector<NavigationAgent*> agents_;                 // creation order
};

// Adds the navigation system, then the physics system, once each, in the
// order of PhysicsStepOrder.h. Safe to call again.
void InstallNavigation(World& world);

}  // namespace hl
