// Button presses: a finger's press is checked, code's Click is not.
#include "platform/ui/UiButton.h"

#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hl {

std::string UiButton::WhyNotPressable() const { return UiRect::WhyNotTouchable(*this, interactable); }

bool UiButton::Press() {
  if (std::string why = WhyNotPressable(); !why.empty()) {
    if (!interactable && enabled() && UiRect::ShownOnScreen(gameObject())) onRefused_.Run(world(), "refused press");
    return false;
  }
  Click();
  return true;
}

void UiButton::Click() { onClick_.Run(world(), "button click"); }

// Taps reach buttons through the UI service, so a world with a button has one.
void UiButton::OnCreate() { UiSystem::Of(world()); }

void UiButton::Inspect(Inspector& in) {
  in.Field("interactable", interactable);
  in.Field("pressable", IsPressable());
  in.Field("listeners", static_cast<int>(onClick_.size()));
}

}  // namespace hl
