// The root of a UI tree. Its descendants with UiRect, UiImage, UiText,
// UiButton and UiSlider are drawn in hierarchy order (later siblings on
// top); canvases with a higher sorting order are drawn over lower ones.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace hl {

class UiCanvas : public Component {
  HL_COMPONENT(UiCanvas)

 public:
  // Canvas units are laid out for this screen size and scaled uniformly to
  // fit the real screen (the smaller of the two ratios).
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  int sortingOrder = 0;
  // Whether its buttons grow to the UI's minimum button size (see
  // UiSystem::SetMinimumButtonSize): for layouts with room around their
  // buttons; a tightly stacked menu keeps its layout.
  bool growsSmallButtons = false;

  float ScaleFactor(glm::vec2 screenSize) const;
  // The canvas's own size in canvas units for that screen.
  glm::vec2 CanvasSize(glm::vec2 screenSize) const;

  // The canvas an object belongs to: its nearest ancestor (or itself) that
  // carries a UiCanvas; null when it has none.
  static UiCanvas* Of(const GameObject& object);

  void Inspect(Inspector& in) override;
};

}  // namespace hl
