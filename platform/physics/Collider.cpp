// Colliders enter the physics world while enabled on an active object.
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hl {

namespace {
const char* ShapeName(ColliderShape s) {
  switch (s) {
    case ColliderShape::Box: return "box";
    case ColliderShape::Sphere: return "sphere";
    case ColliderShape::Capsule: return "capsule";
  }
  // Reached only by a value outside the enum, which then reads as a box.
  return "box";
}
}  // namespace

Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Of(world()).AddCollider(*this); }

void Collider::OnDisable() {
  // A zero handle means there is nothing in the physics world to remove.
  if (handle_) PhysicsWorld::Of(world()).RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  // An unchanged flag returns before Refresh, so shape edits made earlier stay pending.
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  Refresh();
}

void Collider::Refresh() {
  if (handle_) PhysicsWorld::Of(world()).RefreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The walk passes over a disabled Rigidbody instead of stopping: with a disabled one here and an
  // active one on the parent, the parent's is returned.
  for (GameObject* o = gameObject(); o; o = o->parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::Inspect(Inspector& in) {
  in.Field("enabled", enabled());
  in.Field("isTrigger", isTrigger);
  in.Field("shape", std::string(ShapeName(shape)));
}

}  // namespace hl
