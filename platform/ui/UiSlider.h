// A slider over a range. Value changes made by a drag or by SetValue run
// the value-changed actions (only when the value really changes);
// SetValueWithoutNotify moves it silently, as scenes do when they load
// stored settings into the control.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiActions.h"

namespace hl {

class UiSlider : public Component {
  HL_COMPONENT(UiSlider)

 public:
  bool interactable = true;
  bool wholeNumbers = false;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Keeps the value inside the new range (without notifying).
  void SetRange(float min, float max);

  float value() const { return value_; }
  float normalizedValue() const;
  // Clamped to the range (rounded with wholeNumbers); a NaN is refused with
  // an error line.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  // Actions get nothing; they read value(). Value listeners get the value.
  UiListenerId AddListener(std::function<void()> action) { return onValueChanged_.Add(std::move(action)); }
  UiListenerId AddValueListener(std::function<void(float)> action);
  UiListenerId AddOperation(Component* target, std::string op, OpArg arg = {}) {
    return onValueChanged_.AddOperation(target, std::move(op), std::move(arg));
  }
  bool RemoveListener(UiListenerId id) { return onValueChanged_.Remove(id); }
  void RemoveAllListeners() { onValueChanged_.RemoveAll(); }

  // Same rules as UiButton.
  std::string WhyNotDraggable() const;
  // A finger's drag to `v`: false when not draggable.
  bool Drag(float v);

  void Inspect(Inspector& in) override;
  Value ReferenceReadout() const override { return Value(value()); }

 private:
  float Constrain(float v) const;
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  UiActions onValueChanged_;
};

}  // namespace hl
