// Base of scene objects and components: a life token that weak references
// (Ref<T>) watch, so a reference to a destroyed object reads as null instead
// of dangling. Static singleton accessors are Refs, which is why they clear
// themselves when their object goes away.
#pragma once

#include <memory>

namespace hl {

class Object;

struct ObjectLife {
  Object* object;
};

class Object {
 public:
  Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
  virtual ~Object() { EndLife(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<ObjectLife> Life() const { return life_; }
  // Ends what references see (Ref turns null, weak lives expire) ahead of
  // the memory: the world frees destroyed objects in batches.
  void EndLife() {
    if (!life_) return;
    life_->object = nullptr;
    life_.reset();
  }

 private:
  std::shared_ptr<ObjectLife> life_;
};

// A weak reference to a GameObject or Component.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { *this = target; }
  Ref& operator=(T* target) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->Life() : std::weak_ptr<ObjectLife>();
    return *this;
  }
  T* Get() const {
    if (!ptr_) return nullptr;
    auto life = life_.lock();
    return life && life->object ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<ObjectLife> life_;
};

}  // namespace hl
