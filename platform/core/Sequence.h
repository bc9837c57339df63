// Cooperative sequences as C++20 coroutines. A component starts one with
// StartSequence; it runs at once up to its first wait, and the world resumes
// it in the sequence phase of a later frame (see FrameOrder.h) when its wait
// is over. It ends Succeeded when it returns, Failed when it throws or awaits
// Fail(...), Aborted when it is stopped or its object is deactivated or
// destroyed.
//
//   Sequence PlayUI::TimeLeft() {
//     while (MissionTime > 0) { co_await WaitRealSeconds(1); ... }
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/AsyncOperation.h"

namespace hl {

class Component;

struct SequenceState {
  std::coroutine_handle<> handle;
  std::function<bool()> ready;  // the current wait; null means "next frame"
  uint64_t suspendedFrame = 0;
  Outcome outcome = Outcome::Running;
  std::string name;
  std::string error;
  Component* owner = nullptr;
  uint64_t id = 0;
  bool executing = false;
  bool stopRequested = false;
};

// Observes one started sequence; cheap to copy.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SequenceState> s) : s_(std::move(s)) {}
  bool Valid() const { return s_ != nullptr; }
  bool IsDone() const { return !s_ || s_->outcome != Outcome::Running; }
  Outcome outcome() const { return s_ ? s_->outcome : Outcome::Aborted; }
  const std::string& name() const;
  const std::shared_ptr<SequenceState>& state() const { return s_; }

 private:
  std::shared_ptr<SequenceState> s_;
};

// Waits. Scaled waits stand still at time scale 0; real-time waits do not.
struct WaitSeconds {
  double seconds;
};
struct WaitRealSeconds {
  double seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
// The reason lives on the heap: g++ 12 moves co_await temporaries into the
// coroutine frame bytewise, which a short string's inline buffer does not
// survive, while a pointer does.
struct Fail {
  explicit Fail(std::string why) : reason(std::make_shared<const std::string>(std::move(why))) {}
  std::shared_ptr<const std::string> reason;
};

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // The awaiters hold nothing: await_transform stores the wait in the
  // sequence state, so no awaiter with members ever lives in a coroutine
  // frame (g++ 12 relocates such awaiters bytewise, which breaks strings).
  struct Awaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h);
    void await_resume() const noexcept {}
  };

  struct FailAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h);
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::shared_ptr<SequenceState> state = std::make_shared<SequenceState>();

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { state->outcome = Outcome::Succeeded; }
    void unhandled_exception();

    // Stores the readiness check of the coming wait; null means next frame.
    Awaiter Wait(std::function<bool()> ready) {
      state->ready = std::move(ready);
      return {};
    }
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(const WaitUntil& w);
    Awaiter await_transform(SequenceHandle h);
    // A nested sequence runs on the same component; the caller waits for it.
    Awaiter await_transform(Sequence child);
    FailAwaiter await_transform(const Fail& f) {
      state->error = *f.reason;
      return {};
    }
    template <class Op>
      requires std::is_base_of_v<AsyncOperation, Op>
    Awaiter await_transform(std::shared_ptr<Op> op) {
      std::shared_ptr<AsyncOperation> base = std::move(op);
      return Wait([base] { return !base || base->IsDone(); });
    }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace hl
