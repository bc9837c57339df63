// A pressable control. It is pressable when interactable, enabled, its
// object is active in the hierarchy and it is not scaled to zero anywhere up
// its canvas (a closed pop-up never takes a press).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiActions.h"

namespace hl {

class UiButton : public Component {
  HL_COMPONENT(UiButton)

 public:
  bool interactable = true;

  UiListenerId AddListener(std::function<void()> action) { return onClick_.Add(std::move(action)); }
  UiListenerId AddOperation(Component* target, std::string op, OpArg arg = {}) {
    return onClick_.AddOperation(target, std::move(op), std::move(arg));
  }
  bool RemoveListener(UiListenerId id) { return onClick_.Remove(id); }
  void RemoveAllListeners() { onClick_.RemoveAll(); }
  std::size_t listenerCount() const { return onClick_.size(); }
  bool Calls(std::string_view op, const OpArg* arg = nullptr) const { return onClick_.Calls(op, arg); }

  // Empty when pressable, else why not ("inactive", "scaled to 0",
  // "not interactable").
  std::string WhyNotPressable() const;
  bool IsPressable() const { return WhyNotPressable().empty(); }

  // Runs when a finger presses the button while it is shown but switched
  // off (not interactable), so a screen can remember the press for later.
  UiListenerId AddRefusedListener(std::function<void()> action) { return onRefused_.Add(std::move(action)); }

  // A finger's press: runs the click actions when pressable; false (and
  // nothing of them runs) otherwise.
  bool Press();
  // Runs the click actions regardless (code invoking the button).
  void Click();

  void OnCreate() override;
  void Inspect(Inspector& in) override;
  Value ReferenceReadout() const override { return Value(IsPressable()); }

 private:
  UiActions onClick_;
  UiActions onRefused_;
};

}  // namespace hl
