// Scene object listing and creation.
#include "platform/core/Scene.h"

#include "platform/core/World.h"

namespace hl {

// Listing scans all of the world's objects on each call, in the world's order; creation is handed
// to the world with this scene as home.
std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : world_.objects())
    if (o->scene() == this && !o->parent() && !o->destroyed()) out.push_back(o.get());
  return out;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return world_.CreateObjectIn(*this, std::move(name), parent);
}

}  // namespace hl
