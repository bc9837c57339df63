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
  // The height of the layout's ordinary button, in canvas units. On a
  // screen that draws it under the UI's minimum button size (a phone's
  // small screen, where 1080 units span a few centimetres) the canvas is
  // compact: its elements take their compact placements
  // (UiRect::compact), laid out for fewer, larger controls, and its buttons
  // grow to the minimum as on a canvas that grows small buttons.
  float ordinaryButtonHeight = 96.0f;

  float ScaleFactor(glm::vec2 screenSize) const;
  // Whether the canvas is compact on `screenSize` with buttons of at least
  // `minimumButton` pixels (0: no minimum, never compact).
  bool IsCompact(glm::vec2 screenSize, float minimumButton) const;
  // The canvas's own size in canvas units for that screen.
  glm::vec2 CanvasSize(glm::vec2 screenSize) const;

  // The canvas an object belongs to: its nearest ancestor (or itself) that
  // carries a UiCanvas; null when it has none.
  static UiCanvas* Of(const GameObject& object);

  void Inspect(Inspector& in) override;
};

}  // namespace hl
