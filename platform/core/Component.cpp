// Component services: enabling, named operations, timed operations and
// sequences, all routed through the owning world.
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// Gives a component its services by passing each request, with the component itself as the owner,
// to the world of its object. Operations and sequences are found by name by running Describe
// against an OpBinder finder, so a name works only if the class lists it there. Timed operations
// and sequences are kept by the world, not here.
Component::~Component() = default;

// owner_ is null until the component is attached, and neither this nor world() checks it, so both
// need an attached component; isActiveAndEnabled tests it first.
Transform& Component::transform() const { return owner_->transform; }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World& w = world();
  // The flag is already stored, but the world is told only for a component that is not destroyed,
  // on an active object in a live scene. Otherwise just the flag changes.
  if (destroyed_ || !w.SceneLive(owner_->scene()) || !owner_->activeInHierarchy()) return;
  if (enabled) {
    w.Awaken(this);
  } else {
    w.Quiet(this);
  }
}

OpStatus Component::CallOp(std::string_view name, const OpArg& arg) {
  OpBinder binder = OpBinder::Finder(this, name);
  Describe(binder);
  if (binder.entries().empty()) return OpStatus::NotFound;
  OpEntry& e = binder.entries().front();
  if (e.isSequence) {
    // Index 0 of the variant means no argument was given; a sequence takes none.
    if (arg.index() != 0) return OpStatus::BadArgument;
    StartSequence(e.make(), e.name);
    return OpStatus::Ok;
  }
  OpArg converted = arg;
  switch (e.argType) {
    case OpArgType::None:
      if (arg.index() != 0) return OpStatus::BadArgument;
      break;
    case OpArgType::Int:
      if (!std::holds_alternative<int>(arg)) return OpStatus::BadArgument;
      break;
    case OpArgType::Float:
      // An int is widened for a float parameter, so 3 arrives as 3.0f. The reverse is refused: an
      // Int operation does not take a float.
      if (auto* i = std::get_if<int>(&arg)) {
        converted = static_cast<float>(*i);
      } else if (!std::holds_alternative<float>(arg)) {
        return OpStatus::BadArgument;
      }
      break;
    case OpArgType::String:
      if (!std::holds_alternative<std::string>(arg)) return OpStatus::BadArgument;
      break;
    case OpArgType::Bool:
      if (!std::holds_alternative<bool>(arg)) return OpStatus::BadArgument;
      break;
  }
  // Operations of several parameters are called with all their arguments
  // (OpEntry::invoke), never through one.
  if (!e.run) return OpStatus::BadArgument;
  e.run(converted);
  return OpStatus::Ok;
}

Value Component::ReferenceReadout() const { return ObjectReadout(owner_); }

// Sequences count too, since CallOp can start them; the argument type is not checked.
bool Component::HasOp(std::string_view name) {
  OpBinder binder = OpBinder::Finder(this, name);
  Describe(binder);
  return !binder.entries().empty();
}

// The last argument tells the world whether to repeat; a single run passes 0.0 as its interval.
void Component::Schedule(std::string_view op, double delay) { world().ScheduleOp(this, op, delay, 0.0, false); }
void Component::ScheduleRepeating(std::string_view op, double delay, double interval) {
  world().ScheduleOp(this, op, delay, interval, true);
}
void Component::CancelScheduled(std::string_view op) { world().CancelOps(this, op, false); }
// The final true selects every operation of this component, so the name is left empty.
void Component::CancelAllScheduled() { world().CancelOps(this, {}, true); }
bool Component::IsScheduled(std::string_view op) const { return owner_->world().HasOp(this, op); }

SequenceHandle Component::StartSequence(Sequence sequence, std::string_view name) {
  return world().StartSequence(this, std::move(sequence), name);
}

SequenceHandle Component::StartSequence(std::string_view name) {
  OpBinder binder = OpBinder::Finder(this, name);
  Describe(binder);
  // An ordinary operation of that name is not enough; the caller then gets an empty handle, which
  // StopSequence ignores.
  if (binder.entries().empty() || !binder.entries().front().isSequence) {
    Log::Error("StartSequence: " + std::string(TypeName()) + " has no sequence named " + std::string(name));
    return {};
  }
  return world().StartSequence(this, binder.entries().front().make(), name);
}

void Component::StopSequence(const SequenceHandle& handle) {
  // The owner check keeps a component from stopping a sequence that another one started.
  if (handle.Valid() && handle.state()->owner == this) world().StopSequence(*handle.state());
}
void Component::StopSequence(std::string_view name) { world().StopSequencesOf(this, name, false); }
void Component::StopAllSequences() { world().StopSequencesOf(this, {}, true); }

}  // namespace hl
