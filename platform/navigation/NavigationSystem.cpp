// Agents are kept in creation order so that a step moves them in the same
// order every run.
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

void InstallNavigation(World& world) {
  // Agents move before the simulation so contacts see where they went;
  // installed after physics, they would move one step behind it.
  if (!world.GetSystem<NavigationSystem>()) world.AddSystem(std::make_unique<NavigationSystem>(world));
  InstallPhysics(world);
}

NavigationSystem& NavigationSystem::Of(World& world) {
  InstallNavigation(world);
  return *world.GetSystem<NavigationSystem>();
}

void NavigationSystem::SetNavMesh(const Scene& scene, std::shared_ptr<NavMesh> mesh) {
  // Drop the meshes of scenes that are gone (handles are never reused).
  std::vector<uint64_t> live;
  for (Scene* s : world_.loadedScenes()) live.push_back(s->handle());
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    bool keep = it->first == scene.handle() || std::find(live.begin(), live.end(), it->first) != live.end();
    it = keep ? std::next(it) : meshes_.erase(it);
  }
  if (mesh) meshes_[scene.handle()] = std::move(mesh);
  else meshes_.erase(scene.handle());
}

NavMesh* NavigationSystem::MeshFor(const Scene* scene) const {
  if (!scene) return nullptr;
  auto it = meshes_.find(scene->handle());
  return it == meshes_.end() ? nullptr : it->second.get();
}

void NavigationSystem::Track(NavigationAgent& agent) {
  auto pos = std::lower_bound(agents_.begin(), agents_.end(), &agent,
                              [](const NavigationAgent* a, const NavigationAgent* b) { return a->creationId() < b->creationId(); });
  if (pos == agents_.end() || *pos != &agent) agents_.insert(pos, &agent);
}

void NavigationSystem::Untrack(NavigationAgent& agent) { std::erase(agents_, &agent); }

void NavigationSystem::OnComponentDestroyed(Component& component) {
  if (auto* agent = dynamic_cast<NavigationAgent*>(&component)) Untrack(*agent);
}

void NavigationSystem::OnPhysicsStep(World&, double fixedDelta) {
  // Copy: nothing an agent does should change the list, but stay safe.
  std::vector<NavigationAgent*> now = agents_;
  for (NavigationAgent* a : now)
    if (a->isActiveAndEnabled()) a->Advance(MeshFor(a->gameObject()->scene()), static_cast<float>(fixedDelta));
}

}  // namespace hl
