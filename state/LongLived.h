// The one way the game's singleton components are registered and reached:
// a static slot per class behind the class's accessor (`Instance()` or
// `instance()`, as each class's callers spell it), filled and read through
// these helpers. The first object created keeps the slot and survives scene
// loads; a copy that a later scene brings destroys its own object. Each
// world has its own objects, so an instance registered in another world
// never counts. (Engine services are not components: they are reached as
// `Service::Of(world)`.)
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace hl {

// The registered instance when it lives in `world` and is not going away.
template <class T>
T* LiveLongLived(const Ref<T>& slot, const World* world) {
  T* instance = slot.Get();
  if (!instance || !world || &instance->world() != world) return nullptr;
  if (instance->destroyed() || instance->gameObject()->destroyed()) return nullptr;
  return instance;
}

// Called when `self` is created. True when `self` is (now) the instance;
// false when it is a copy, whose object is then destroyed.
template <class T>
bool ClaimLongLived(Ref<T>& slot, T* self) {
  T* live = LiveLongLived(slot, &self->world());
  if (live == self) return true;
  if (!live) {
    slot = self;
    self->world().DontDestroyOnLoad(self->gameObject());
    return true;
  }
  self->world().Destroy(self->gameObject());
  return false;
}

// For a component whose copies stay but do nothing (an ad adapter a later
// scene brings): `self` takes the slot only when it is free. True when
// `self` is (now) the instance.
template <class T>
bool ClaimFreeLongLived(Ref<T>& slot, T* self) {
  T* live = LiveLongLived(slot, &self->world());
  if (live) return live == self;
  slot = self;
  self->world().DontDestroyOnLoad(self->gameObject());
  return true;
}

// The accessor: the registered instance, else the first one found in the
// loaded scenes of the current world, which is then registered and kept.
template <class T>
T* FindLongLived(Ref<T>& slot) {
  World* world = World::Current();
  if (T* live = LiveLongLived(slot, world)) return live;
  slot = nullptr;
  if (!world) return nullptr;
  if (T* found = world->FindObjectOfType<T>()) {
    slot = found;
    world->DontDestroyOnLoad(found->gameObject());
  }
  return slot.Get();
}

}  // namespace hl
