// Slider values: clamped and, with whole numbers, rounded before they are
// compared, so a drag past the end does not notify twice.
#include "platform/ui/UiSlider.h"

#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/UiRect.h"

namespace hl {

// Keeps the stored value in range by passing each write through Constrain. SetRange and
// SetValueWithoutNotify store the result silently, SetValue also runs the listeners when it
// differs, and Drag goes through SetValue once the control proves touchable. NaN is turned away
// first, because its comparisons are all false and it would pass the clamps.
void UiSlider::SetRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) {
    Log::Error("slider range must be numbers");
    return;
  }
  if (min > max) std::swap(min, max);
  min_ = min;
  max_ = max;
  value_ = Constrain(value_);
}

float UiSlider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

float UiSlider::Constrain(float v) const {
  if (wholeNumbers) v = std::round(v);
  // Rounding can leave the range, so the ends move inwards to whole numbers: in 0.5 to 3.5, 0.2
  // becomes 1 and 9 becomes 3.
  if (v < min_) v = wholeNumbers ? std::ceil(min_) : min_;
  if (v > max_) v = wholeNumbers ? std::floor(max_) : max_;
  return v;
}

void UiSlider::SetValue(float v) {
  if (std::isnan(v)) {
    Log::Error("slider value must be a number");
    return;
  }
  float next = Constrain(v);
  if (next == value_) return;
  // Stored before the listeners run, because they read value_ at that moment.
  value_ = next;
  onValueChanged_.Run(world(), "slider value changed");
}

void UiSlider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) {
    Log::Error("slider value must be a number");
    return;
  }
  value_ = Constrain(v);
}

UiListenerId UiSlider::AddValueListener(std::function<void(float)> action) {
  return onValueChanged_.Add([this, action = std::move(action)] { action(value_); });
}

std::string UiSlider::WhyNotDraggable() const { return UiRect::WhyNotTouchable(*this, interactable); }

bool UiSlider::Drag(float v) {
  if (!WhyNotDraggable().empty()) return false;
  SetValue(v);
  return true;
}

void UiSlider::Inspect(Inspector& in) {
  in.Field("value", value_);
  in.Field("minValue", min_);
  in.Field("maxValue", max_);
  in.Field("interactable", interactable);
}

}  // namespace hl
