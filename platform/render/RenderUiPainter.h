// Paints the world's UI into a RenderFrame: the canvases' images, fill
// bars, sliders, texts and buttons (with a pressed and a disabled look),
// the minimap with its markers, and the toast on screen. The two full-screen
// fade covers, "BlackIn" and "BlackOut", are drawn as fades: to black from
// the moment the first is shown, and from black as the second is. Reads the
// world only; drawing never changes what the game sees.
#pragma once

#include <map>
#include <set>
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/RenderFrame.h"

namespace hl {

class World;
class UiButton;
class GameObject;

class RenderUiPainter {
 public:
  // `pressed`: the button under a finger that is still down, drawn pressed.
  void Paint(World& world, const UiButton* pressed, RenderFrame& frame);

  // How long the fades take, on the scaled clock.
  static constexpr double kFadeToBlackSeconds = 1.5;
  static constexpr double kFadeFromBlackSeconds = 0.9;

  // Smallest text size in pixels, so a small window stays readable.
  static constexpr float kMinFontPixels = 10.0f;
  // On a compact canvas (a phone's small screen) the smallest text is this
  // share of the UI's minimum button size: 48 CSS px hold 14 CSS px of
  // text, the size of the layout's button labels there.
  static constexpr float kCompactTextShare = 14.0f / 48.0f;
  static float CompactTextPixels(float minimumButton);

  // The HUD's joystick pad: an image named "Joystick" or showing the
  // built-in "joystick" look. It is drawn as a disc.
  static bool IsJoystickPad(const GameObject& object);

  // Helpers the front end's own overlays share.
  static RenderUiItem Rect(RenderRect r, glm::vec4 colour, bool round = false);
  static RenderUiItem Text(RenderRect r, std::string text, float pixels, glm::vec4 colour, int align = 0,
                           bool bold = false);
  static RenderUiItem Icon(RenderRect r, const char* icon, glm::vec4 colour);

  // Where a control's icon goes beside its label.
  enum class IconPlace { None, Only, Above, Left };
  struct IconSpot {
    const char* object;
    const char* icon;
    IconPlace place;
  };
  static const IconSpot* IconFor(const std::string& objectName);
  // A button label's box within the button's face (margins, the icon's room).
  static RenderRect LabelBox(RenderRect face, IconPlace place);
  static constexpr float kLabelMargin = 0.07f;
  static float TypeScale(float size);

  // How long a button takes to sink in and to spring back, in real seconds.
  static constexpr double kPressSeconds = 0.06;
  static constexpr double kReleaseSeconds = 0.14;

 private:
  void PaintCanvases(World& world, const UiButton* pressed, RenderFrame& frame);
  float FadeFactor(const GameObject& object, double now);
  void PaintMinimaps(World& world, RenderFrame& frame) const;
  void PaintMinimap(const class MinimapOverlay& map, RenderRect box, bool framed, RenderFrame& frame) const;
  void PaintToast(World& world, RenderFrame& frame) const;
  static void PaintStars(const std::string& text, RenderRect box, glm::vec4 colour, RenderFrame& frame);
  static const class UiText* LabelOf(const GameObject& button);
  // 0 at rest, 1 fully pressed.
  float PressAmount(uint64_t id, double now) const;

  uint64_t pressedId_ = 0, releasedId_ = 0;
  double pressedAt_ = 0, releasedAt_ = 0, lastHeldAt_ = 0;
  float releaseFrom_ = 0;

  // When each fade cover came on screen (by object id); a cover that leaves
  // the screen starts over when shown again.
  std::map<uint64_t, double> fadeShownAt_;
  std::set<uint64_t> fadeSeen_;
};

}  // namespace hl
