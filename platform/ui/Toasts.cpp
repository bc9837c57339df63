// Toast messages: recorded with the real clock, so a toast shown while the
// game is paused still times out.
#include "platform/ui/Toasts.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

Toasts& Toasts::Of(World& world) {
  if (auto* s = world.GetSystem<Toasts>()) return *s;
  return *world.AddSystem(std::make_unique<Toasts>(world));
}

void Toasts::Show(std::string text, bool isLong) {
  Log::Info("Toast: " + text);
  shown_.push_back({std::move(text), isLong, world_.time().real()});
}

std::vector<std::string> Toasts::texts() const {
  std::vector<std::string> out;
  for (const Toast& t : shown_) out.push_back(t.text);
  return out;
}

const Toasts::Toast* Toasts::Visible() const {
  if (shown_.empty()) return nullptr;
  const Toast& t = shown_.back();
  double age = world_.time().real() - t.shownAt;
  return age < (t.isLong ? kLongSeconds : kShortSeconds) ? &t : nullptr;
}

}  // namespace hl
