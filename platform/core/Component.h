// Base of every behaviour attached to a scene object. The world calls the
// callbacks below in the order written down in FrameOrder.h; an inactive
// object's components get none of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Operations.h"
#include "platform/core/Sequence.h"

namespace hl {

class GameObject;
class Transform;
class World;
class Collider;
class Component;

// The per-frame callbacks of one component class, found at compile time:
// a null entry means the class does not have that callback. The entries
// call the class's own override directly, so the frame loop needs no
// virtual call. `type` is the class the table was made for: a subclass
// that does not name itself with HL_COMPONENT inherits the table of its
// parent and is called through the virtual functions instead.
struct ComponentCallbacks {
  const std::type_info* type = nullptr;
  void (*fixedUpdate)(Component*) = nullptr;
  void (*update)(Component*) = nullptr;
  void (*lateUpdate)(Component*) = nullptr;
};

// Whether a member function pointer type names an override below
// Component (the type of &T::OnUpdate names the class that declared it).
template <class Pointer>
constexpr bool OverridesCallback() {
  return !std::is_same_v<Pointer, void (Component::*)()>;
}

// Gives a component class its type name, used by the runner and lookups,
// and its table of per-frame callbacks:
//   class PlayUI : public Component { HL_COMPONENT(PlayUI) ... };
#define HL_COMPONENT(ClassName)                                                                     \
 public:                                                                                            \
  static constexpr std::string_view StaticTypeName() { return #ClassName; }                         \
  std::string_view TypeName() const override { return StaticTypeName(); }                          \
  const ::hl::ComponentCallbacks& FrameCallbacks() const override {                                 \
    static const ::hl::ComponentCallbacks table{                                                    \
        &typeid(ClassName),                                                                         \
        ::hl::OverridesCallback<decltype(&ClassName::OnFixedUpdate)>() ? &HlCallFixedUpdate : nullptr, \
        ::hl::OverridesCallback<decltype(&ClassName::OnUpdate)>() ? &HlCallUpdate : nullptr,       \
        ::hl::OverridesCallback<decltype(&ClassName::OnLateUpdate)>() ? &HlCallLateUpdate : nullptr}; \
    return table;                                                                                   \
  }                                                                                                 \
                                                                                                    \
 private:                                                                                           \
  static void HlCallFixedUpdate(::hl::Component* c) { static_cast<ClassName*>(c)->ClassName::OnFixedUpdate(); } \
  static void HlCallUpdate(::hl::Component* c) { static_cast<ClassName*>(c)->ClassName::OnUpdate(); } \
  static void HlCallLateUpdate(::hl::Component* c) { static_cast<ClassName*>(c)->ClassName::OnLateUpdate(); } \
                                                                                                    \
 private:

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view TypeName() const = 0;
  // The class's per-frame callbacks (made by HL_COMPONENT).
  virtual const ComponentCallbacks& FrameCallbacks() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  World& world() const;
  uint64_t creationId() const { return creationId_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

  // Callbacks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // The base versions mark the component as not having the callback, so
  // the frame loop stops calling it (an override must not call them).
  virtual void OnUpdate() { lacking_ |= kLacksUpdate; }
  virtual void OnFixedUpdate() { lacking_ |= kLacksFixedUpdate; }
  virtual void OnLateUpdate() { lacking_ |= kLacksLateUpdate; }
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Named operations and fields (see Operations.h).
  virtual void Describe(OpBinder&) {}
  virtual void Inspect(Inspector&) {}
  // What an inspection field that references this component reads as. By
  // default its object's readout (name, active, scale); UI elements give
  // their state instead.
  virtual Value ReferenceReadout() const;
  OpStatus CallOp(std::string_view name, const OpArg& arg = {});
  bool HasOp(std::string_view name);

  // Timed operations on the scaled clock. They go on while the object is
  // inactive and end when cancelled or when the component is destroyed.
  void Schedule(std::string_view op, double delay);
  void ScheduleRepeating(std::string_view op, double delay, double interval);
  void CancelScheduled(std::string_view op);
  void CancelAllScheduled();
  bool IsScheduled(std::string_view op) const;

  // Sequences end with their component's object (deactivation or destroy).
  SequenceHandle StartSequence(Sequence sequence, std::string_view name = "");
  SequenceHandle StartSequence(std::string_view name);  // one listed in Describe
  void StopSequence(const SequenceHandle& handle);
  void StopSequence(std::string_view name);
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class World;

  static constexpr uint8_t kLacksFixedUpdate = 1;
  static constexpr uint8_t kLacksUpdate = 2;
  static constexpr uint8_t kLacksLateUpdate = 4;

  GameObject* owner_ = nullptr;
  uint8_t lacking_ = 0;  // per-frame callbacks found not overridden
  uint8_t queued_ = 0;   // per-frame lists of the world it is in
  uint64_t creationId_ = 0;
  bool enabled_ = true;
  bool created_ = false;   // OnCreate has run
  bool live_ = false;      // OnEnable delivered, no OnDisable since
  bool started_ = false;
  bool destroyed_ = false; // destroy requested
  bool runs_ = false;      // live, started and not destroyed: gets per-frame calls
  void Refresh() { runs_ = live_ && started_ && !destroyed_; }
};

}  // namespace hl
