// Sequence awaiters: each wait becomes a readiness check that the world
// polls in the sequence phase.
#include "platform/core/Sequence.h"

#include "platform/core/Component.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// Turns each co_await into a check stored in the shared SequenceState, where null stands for the
// next frame, and notes the frame in which the coroutine suspended. Waits on another sequence end
// when it stops running, whatever its outcome, so a failed child does not fail its parent.
const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Running: return "running";
    case Outcome::Succeeded: return "succeeded";
    case Outcome::Failed: return "failed";
    case Outcome::Aborted: return "aborted";
  }
  return "?";
}

const std::string& SequenceHandle::name() const {
  static const std::string empty;
  return s_ ? s_->name : empty;
}

void Sequence::Awaiter::await_suspend(Handle h) {
  SequenceState& s = *h.promise().state;
  if (World* w = World::Current()) s.suspendedFrame = w->time().frameCount();
}

// The reason is already in the state, put there by await_transform; this sets only the outcome.
void Sequence::FailAwaiter::await_suspend(Handle h) {
  SequenceState& s = *h.promise().state;
  s.outcome = Outcome::Failed;
}

void Sequence::promise_type::unhandled_exception() {
  state->outcome = Outcome::Failed;
  try {
    // Rethrows the exception in flight so that its message can be read by type.
    throw;
  } catch (const std::exception& e) {
    state->error = e.what();
  } catch (...) {
    state->error = "unknown exception";
  }
}

Sequence::Awaiter Sequence::promise_type::await_transform(WaitSeconds w) {
  Time* t = Time::Current();
  // The deadline is fixed once: a 1.5 s wait begun at 10.0 ends when the clock reaches 11.5, less
  // kTimeEpsilon. Without a clock the wait is over at once.
  double deadline = (t ? t->now() : 0.0) + w.seconds;
  return Wait([t, deadline] { return !t || t->now() + kTimeEpsilon >= deadline; });
}

Sequence::Awaiter Sequence::promise_type::await_transform(WaitRealSeconds w) {
  Time* t = Time::Current();
  double deadline = (t ? t->real() : 0.0) + w.seconds;
  return Wait([t, deadline] { return !t || t->real() + kTimeEpsilon >= deadline; });
}

Sequence::Awaiter Sequence::promise_type::await_transform(NextFrame) { return Wait(nullptr); }

Sequence::Awaiter Sequence::promise_type::await_transform(const WaitUntil& w) { return Wait(w.condition); }

Sequence::Awaiter Sequence::promise_type::await_transform(SequenceHandle h) {
  auto s = h.state();
  return Wait([s] { return !s || s->outcome != Outcome::Running; });
}

Sequence::Awaiter Sequence::promise_type::await_transform(Sequence child) {
  Component* owner = state->owner;
  if (!owner) {
    Log::Error("nested sequence started outside a component; skipped");
    return Wait(nullptr);
  }
  // The child belongs to the same component and takes its parent's name, so "Intro" starts
  // "Intro/child".
  SequenceHandle h = owner->StartSequence(std::move(child), state->name.empty() ? "" : state->name + "/child");
  // The check holds the shared state itself, so it outlives the handle.
  auto s = h.state();
  return Wait([s] { return !s || s->outcome != Outcome::Running; });
}

}  // namespace hl
