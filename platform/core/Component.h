// Base of every behaviour attached to a scene object. The world calls the
// callbacks below in the order written down in FrameOrder.h; an inactive
// object's components get none of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/ClassLog.h"
#include "platform/core/Object.h"
#include "platform/core/Operations.h"
#include "platform/core/Sequence.h"

namespace hl {

class GameObject;
class Transform;
class World;
class Collider;
class Component;

struct CallbackRun;
using CallbackRunFn = void (*)(CallbackRun&);

// One member of a frame phase's list: the component and the function that
// runs the stretch of members it starts.
struct CallbackSlot {
  Component* component;
  CallbackRunFn run;
};

// A stretch of one phase's list whose members share a run function (a
// class): the function calls each member the phase still runs, each under
// its own exception guard. Skip and Fail follow the world's rules
// (FrameOrder.h): a member stopped by an earlier callback is not called.
struct CallbackRun {
  const CallbackSlot* begin;
  const CallbackSlot* end;
  const uint64_t* stopped;  // moves when a callback stops a component
  uint64_t epoch;           // its value when every member still ran
  World* world;
  const char* what;
  bool Skip(const Component* c) const;
  // Called from inside a catch block: logs the exception as the world does.
  void Fail(const Component* c) const;
};

// The per-frame callbacks of one component class, found at compile time:
// a null entry means the class does not have that callback. The entries
// call the class's own override directly, so the frame loop makes one call
// per stretch of members of a class, not a virtual call per member. `type`
// is the class the table was made for: a subclass that does not name
// itself with HL_COMPONENT inherits its parent's table and is called
// through the virtual functions instead.
struct ComponentCallbacks {
  const std::type_info* type = nullptr;
  CallbackRunFn fixedUpdate = nullptr;
  CallbackRunFn update = nullptr;
  CallbackRunFn lateUpdate = nullptr;
};

// Whether a member function pointer type names an override below
// Component (the type of &T::OnUpdate names the class that declared it).
template <class Pointer>
constexpr bool OverridesCallback() {
  return !std::is_same_v<Pointer, void (Component::*)()>;
}

#define HL_COMPONENT_RUN(ClassName, Callback)                          \
  static void HlRun##Callback(::hl::CallbackRun& run) {                \
    for (const ::hl::CallbackSlot* s = run.begin; s != run.end; ++s) { \
      ::hl::Component* c = s->component;                               \
      if (run.Skip(c)) continue;                                       \
      try {                                                            \
        static_cast<ClassName*>(c)->ClassName::Callback();             \
      } catch (...) {                                                  \
        run.Fail(c);                                                   \
      }                                                                \
    }                                                                  \
  }

// Gives a component class its type name, used by the runner and lookups,
// its log (`Logger()`, whose lines begin with the type name and ": ") and its
// table of per-frame callbacks:
//   class PlayUI : public Component { HL_COMPONENT(PlayUI) ... };
#define HL_COMPONENT(ClassName) HL_COMPONENT_LOGGED_AS(ClassName, ::hl::ClassLog(#ClassName))

// As HL_COMPONENT, for a class whose lines carry the name of the subsystem
// it belongs to instead of its own (`TheLog`, a ClassLog), where readers of the
// log know the subsystem by that one prefix.
#define HL_COMPONENT_LOGGED_AS(ClassName, TheLog)                                                     \
 public:                                                                                              \
  static constexpr std::string_view StaticTypeName() { return #ClassName; }                           \
  std::string_view TypeName() const override { return StaticTypeName(); }                            \
  static constexpr ::hl::ClassLog Logger() { return TheLog; }                                         \
  const ::hl::ComponentCallbacks& FrameCallbacks() const override {                                   \
    static const ::hl::ComponentCallbacks table{                                                      \
        &typeid(ClassName),                                                                           \
        ::hl::OverridesCallback<decltype(&ClassName::OnFixedUpdate)>() ? &HlRunOnFixedUpdate : nullptr, \
        ::hl::OverridesCallback<decltype(&ClassName::OnUpdate)>() ? &HlRunOnUpdate : nullptr,         \
        ::hl::OverridesCallback<decltype(&ClassName::OnLateUpdate)>() ? &HlRunOnLateUpdate : nullptr};  \
    return table;                                                                                     \
  }                                                                                                   \
                                                                                                      \
 private:                                                                                             \
  HL_COMPONENT_RUN(ClassName, OnFixedUpdate)                                                          \
  HL_COMPONENT_RUN(ClassName, OnUpdate)                                                               \
  HL_COMPONENT_RUN(ClassName, OnLateUpdate)                                                           \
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
  friend struct CallbackRun;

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

inline bool CallbackRun::Skip(const Component* c) const { return *stopped != epoch && !c->runs_; }

}  // namespace hl
