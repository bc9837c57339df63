// Applies queued input events at the start of a frame and journals them.
#include "platform/core/Input.h"

namespace hl {

// Turns queued events into the state of one frame. BeginFrame clears the back key and taps, then
// applies the queue in order; axes keep their last value until another event changes them.
float Input::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

std::vector<InputEvent> Input::BeginFrame(uint64_t frame) {
  backDown_ = false;
  taps_.clear();
  std::vector<InputEvent> events;
  events.swap(queued_);
  for (const InputEvent& e : events) {
    journal_.push_back({frame, e});
    switch (e.kind) {
      case InputEvent::Kind::BackKey: backDown_ = true; break;
      // An axis value of 1.5 is stored as 1, while the journal keeps 1.5.
      case InputEvent::Kind::Axis: axes_[e.name] = e.x < -1.0f ? -1.0f : (e.x > 1.0f ? 1.0f : e.x); break;
      case InputEvent::Kind::Tap:
      case InputEvent::Kind::PressButton:
      case InputEvent::Kind::Service: taps_.push_back(e); break;
    }
  }
  return taps_;
}

}  // namespace hl
