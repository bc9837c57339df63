// A loaded (or loading) scene: a name, its build position and the objects
// it owns. A scene's objects get callbacks only once the scene is activated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hl {

class GameObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex, uint64_t handle)
      : world_(world), name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  uint64_t handle() const { return handle_; }
  bool activated() const { return activated_; }
  bool persistent() const { return persistent_; }
  bool unloading() const { return unloading_; }

  // Root objects of this scene in creation order.
  std::vector<GameObject*> roots() const;
  // Makes an object in this scene (active, at the origin).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

 private:
  friend class World;
  friend class SceneLoader;
  World& world_;
  std::string name_;
  int buildIndex_;
  uint64_t handle_;
  bool activated_ = false;
  bool persistent_ = false;  // the scene of objects that survive loads
  bool unloading_ = false;
};

}  // namespace hl
