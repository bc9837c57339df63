// Short toast messages. The front end draws the ones still showing; a
// headless run has only the recorded line ("Toast: TEXT").
#pragma once

#include <string>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace hl {

class Toasts : public WorldSystem {
 public:
  static constexpr double kShortSeconds = 2.0;
  static constexpr double kLongSeconds = 3.5;

  struct Toast {
    std::string text;
    bool isLong;
    double shownAt;  // real clock
  };

  static Toasts& Of(World& world);
  explicit Toasts(World& world) : world_(world) {}

  void Show(std::string text, bool isLong = false);

  // Every toast of this run, in order.
  const std::vector<Toast>& shown() const { return shown_; }
  std::vector<std::string> texts() const;
  // The toast on screen now (the newest one not yet timed out); null when none.
  const Toast* Visible() const;

 private:
  World& world_;
  std::vector<Toast> shown_;
};

}  // namespace hl
