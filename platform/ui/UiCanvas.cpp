// Canvas scaling: one uniform factor fits the reference layout to the screen.
#include "platform/ui/UiCanvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace hl {

// Derives one positive scale from screen and reference size, which the compact test and the canvas
// size both build on; unusable sizes give 1, so dividing by it is always possible.
float UiCanvas::ScaleFactor(glm::vec2 screenSize) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  float f = std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
  return f > 0.0f ? f : 1.0f;
}

bool UiCanvas::IsCompact(glm::vec2 screenSize, float minimumButton) const {
  // A 96-unit button at scale 0.5 is 48 pixels high, so a minimum of 60 makes the canvas compact.
  return minimumButton > 0.0f && ordinaryButtonHeight * ScaleFactor(screenSize) < minimumButton;
}

glm::vec2 UiCanvas::CanvasSize(glm::vec2 screenSize) const { return screenSize / ScaleFactor(screenSize); }

UiCanvas* UiCanvas::Of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<UiCanvas>()) return c;
  return nullptr;
}

void UiCanvas::Inspect(Inspector& in) {
  in.Field("referenceResolution", referenceResolution);
  in.Field("sortingOrder", sortingOrder);
  in.Field("ordinaryButtonHeight", ordinaryButtonHeight);
}

}  // namespace hl
