// How the game's picture sits in a window of any shape. The layout is made
// for a landscape reference; a window whose shape lies between 4:3 and 21:9
// is filled (the canvases grow along the longer side), any other shape (a
// portrait window, a very wide strip) gets the largest centred area of the
// nearest allowed shape, with black bars around it. Scene, UI and input all
// work inside that area, so nothing laid out for landscape ever shows in
// the bars.
#pragma once

#include <glm/vec2.hpp>

namespace hl {

// An area of a window in whole pixels, top-left origin, y down.
struct ScreenViewport {
  int x = 0, y = 0, width = 1, height = 1;
  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // A window point in the area's own pixels.
  glm::vec2 ToArea(glm::vec2 windowPoint) const {
    return windowPoint - glm::vec2{static_cast<float>(x), static_cast<float>(y)};
  }
};

class ScreenFit {
 public:
  static constexpr float kMinAspect = 4.0f / 3.0f;
  static constexpr float kMaxAspect = 21.0f / 9.0f;

  static ScreenViewport Fit(int windowWidth, int windowHeight);
};

}  // namespace hl
