// A scene object: name, tag, active flag, place in a hierarchy, a transform
// and its components. Objects are made and destroyed through the World;
// a destroy takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {

class Scene;
class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, Scene* scene, std::string name, uint64_t id);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{this};

  World& world() const { return world_; }
  Scene* scene() const { return scene_; }
  uint64_t id() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  // keepWorld keeps the world position, rotation and scale as they were.
  void SetParent(GameObject* parent, bool keepWorld = true);
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* root();
  // A direct child by name.
  GameObject* FindChild(std::string_view childName) const;
  // A descendant by path of child names, "Panel/Buttons/Play".
  GameObject* FindPath(std::string_view path) const;
  // The first descendant with this name, depth first.
  GameObject* FindDescendant(std::string_view descendantName) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Component* GetComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);
  void SetSceneRecursive(Scene* scene);

  World& world_;
  Scene* scene_;
  uint64_t id_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Scene references may be left unset; activating a missing object does nothing.
inline void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace hl
