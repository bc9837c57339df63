// The UI service of a world: routes the frame's taps (screen points) and
// press events (object names) to buttons, answers hit tests, and lists the
// UI elements in drawing order for the front end.
//
// Screen points are in pixels with the origin at the lower left, y up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/WorldSystem.h"
#include "platform/ui/UiRect.h"

namespace hl {

class UiButton;
class UiCanvas;

struct UiDrawItem {
  GameObject* object;
  UiCanvas* canvas;
  UiBox screenBox;   // in screen pixels
  glm::vec2 scale;   // accumulated x, y scale (text size follows it)
};

class UiSystem : public WorldSystem {
 public:
  // The world's UI service, added on first use.
  static UiSystem& Of(World& world);

  glm::vec2 screenSize() const { return screen_; }
  void SetScreenSize(glm::vec2 size) { screen_ = size; }

  // Buttons (with their labels and icons) laid out smaller than this many
  // screen pixels either way are drawn and pressed at this size, grown
  // about their centres, on the canvases that allow it
  // (UiCanvas::growsSmallButtons) and on compact ones (UiCanvas::IsCompact,
  // which also take their compact layout): on a small screen the layout's
  // scale alone would leave them under a fingertip. 0, the default, leaves
  // every layout as it is.
  void SetMinimumButtonSize(float pixels) { minimumButton_ = pixels; }
  float minimumButtonSize() const { return minimumButton_; }

  // Every visible element (active, not scaled to 0) in drawing order, back
  // to front.
  std::vector<UiDrawItem> DrawList(World& world) const;

  // The topmost pressable button under a screen point, or null. The topmost
  // element that catches taps (a raycast-target image or a button) decides:
  // when it is not part of a pressable button, nothing is hit.
  UiButton* HitTest(World& world, glm::vec2 screenPoint) const;
  // The button a tap at `screenPoint` lands on, pressable or not.
  UiButton* ButtonUnder(World& world, glm::vec2 screenPoint) const;
  // The topmost element there that catches taps (a raycast-target image, a
  // button or a slider), or null.
  GameObject* CatcherAt(World& world, glm::vec2 screenPoint) const;

  // Where the front end's own overlay of `size` (the frame times) goes: the
  // first of the screen's corners, then the middles of its bottom and top
  // edges, `margin` in from the edges, whose box touches no element on
  // screen (screen-wide backdrops aside); `preferred`, an earlier answer,
  // first while it stays free. With no free place, the one that covers
  // least. Screen points, lower left origin.
  UiBox FreeCorner(World& world, glm::vec2 size, float margin, const UiBox* preferred = nullptr) const;

  // Presses the button on the named object as a finger would. Returns an
  // empty string when pressed, else why it was refused.
  std::string PressByName(World& world, std::string_view objectName);

  void OnFrame(World& world) override;

 private:
  glm::vec2 screen_{1920.0f, 1080.0f};
  float minimumButton_ = 0.0f;
};

}  // namespace hl
