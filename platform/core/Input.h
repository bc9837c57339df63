// Input as events that the world consumes at the start of a frame, so a run
// can be recorded and replayed. The desktop front end and the scenario
// runner both push events here; game code reads the resulting state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hl {

struct InputEvent {
  // Service: a control that an engine service draws itself (the ad
  // overlay's close), by name; the UI leaves it alone.
  enum class Kind { BackKey, Axis, Tap, PressButton, Service };
  Kind kind;
  std::string name;  // axis name, button object name or service control
  float x = 0, y = 0;  // axis value in x; tap position in x, y
};

struct JournalEntry {
  uint64_t frame;
  InputEvent event;
};

class Input {
 public:
  void Push(InputEvent e) { queued_.push_back(std::move(e)); }

  // State for the running frame.
  float GetAxis(const std::string& name) const;
  bool BackKeyDown() const { return backDown_; }
  const std::vector<InputEvent>& Taps() const { return taps_; }  // taps, presses, service controls

  const std::vector<JournalEntry>& Journal() const { return journal_; }

  static Input* Current();

 private:
  friend class World;
  // Frame start: clears one-frame state and applies queued events. Returns
  // the tap and press events for the UI to route.
  std::vector<InputEvent> BeginFrame(uint64_t frame);

  std::vector<InputEvent> queued_;
  std::vector<InputEvent> taps_;
  std::vector<JournalEntry> journal_;
  std::map<std::string, float> axes_;
  bool backDown_ = false;
};

}  // namespace hl
