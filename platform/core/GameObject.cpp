// Scene object hierarchy and activation.
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/World.h"

namespace hl {

// Keeps the tree of scene objects and tells the world when an object's effective active state
// changes. An object is active only if it and all its ancestors are, so both SetActive and
// SetParent can flip a whole subtree; they pass such a change to World::WalkActivation once the
// scene is activated. Children are plain pointers, while components are owned by their object.
// Lookups by name skip destroyed entries still in the lists.
GameObject::GameObject(World& world, Scene* scene, std::string objectName, uint64_t id)
    : name(std::move(objectName)), world_(world), scene_(scene), id_(id) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent the flag is stored but the effective state stays inactive, so there
  // is nothing to announce.
  if (!parentActive || destroyed_) return;
  if (scene_ && scene_->activated() && !scene_->unloading()) world_.WalkActivation(this, active);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (GameObject* c : children_) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    HL_ASSERT(p != this, "SetParent would make '" + name + "' its own ancestor");
  // The world pose is read while the old parent is still linked, for keepWorld to restore below.
  glm::vec3 pos = transform.position();
  glm::quat rot = transform.rotation();
  glm::vec3 scale = transform.lossyScale();
  bool wasActive = activeInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
  }
  if (keepWorld) {
    transform.SetPosition(pos);
    transform.SetRotation(rot);
    glm::vec3 parentScale = newParent ? newParent->transform.lossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent axis of 0 cannot be
    // divided by, so the world value is used as it is.
    for (int i = 0; i < 3; ++i) transform.localScale[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
  }
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && !destroyed_ && scene_ && scene_->activated()) world_.WalkActivation(this, nowActive);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* c : children_)
    if (!c->destroyed_ && c->name == childName) return c;
  return nullptr;
}

// Empty parts are skipped, so "/Panel//Play" finds the same object as "Panel/Play". A path with no
// names in it gives null, not this object.
GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    at = part.empty() ? at : at->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Each child's subtree is searched before the next child, so a deep match under the first wins
// over a direct second child.
GameObject* GameObject::FindDescendant(std::string_view descendantName) const {
  for (GameObject* c : children_) {
    if (c->destroyed_) continue;
    if (c->name == descendantName) return c;
    if (GameObject* d = c->FindDescendant(descendantName)) return d;
  }
  return nullptr;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed() && c->TypeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  HL_ASSERT(!destroyed_, "AddComponent on destroyed object '" + name + "'");
  Component* raw = c.get();
  // The owner is set before Register, so the world receives a component that already knows its
  // object.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  world_.Register(raw);
}

}  // namespace hl
