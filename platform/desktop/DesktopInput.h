// Desktop input to the world: WASD and the arrow keys and the on-screen
// joystick set the touch axes, clicks and taps press UI buttons (through
// the world's input journal, so a run can be replayed) and drag sliders,
// Escape is the back key, bound keys press named buttons, F3 toggles the frame-time overlay, and minimising
// the window pauses the application as a phone does in the background.
// Keeps the pointer state the painter needs for the pressed look and the
// joystick.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/ui/ScreenFit.h"
#include "platform/render/RenderFrame.h"

namespace hl {

class World;
class UiButton;
class UiSlider;

class DesktopInput {
 public:
  // Feeds one frame's events to the world for a screen of width x height.
  // Returns false when the window asked to close.
  bool Apply(World& world, const std::vector<DesktopEvent>& events, int width, int height);

  bool overlayVisible() const { return overlay_; }
  // Whether the joystick is offered (a scene with steering is running).
  void SetJoystickShown(bool shown) { joystickShown_ = shown; }
  bool joystickShown() const { return joystickShown_; }
  // The button under a pointer that is still down, or null.
  UiButton* pressedButton(World& world) const;

  // Where the joystick's base is: the scene's own joystick pad when it has
  // one (then only the knob is drawn here), else a default place.
  void SetJoystickArea(std::optional<RenderRect> area) { area_ = area; }
  // Window events in the picture's own pixels (see ScreenFit): pointers
  // relative to its area, a new window size as the area it leaves.
  static void ToPictureArea(std::vector<DesktopEvent>& events, const ScreenViewport& area);

  // The scene's joystick pad where a finger can reach it, in pixels from
  // the top left: none without a pad, or while anything that catches taps
  // covers its centre (the loading window, a panel sliding away over it).
  static std::optional<RenderRect> ReachablePad(World& world, float screenHeight);

  static glm::vec2 DefaultJoystickCentre(int width, int height);
  static float DefaultJoystickRadius(int width, int height);
  // Base centre and radius in pixels, top-left origin, for the last screen size.
  glm::vec2 JoystickCentre() const;
  float JoystickRadius() const;
  void PaintJoystick(RenderFrame& frame) const;

  glm::vec2 axes() const { return sent_; }

  // A finger that comes down within a button's touch target, its drawn box
  // grown to at least `pixels` each way around its centre, presses it (the
  // nearest one when targets overlap), so small drawn buttons stay easy to
  // hit on a phone. The mouse keeps to the drawn box. 0: no margin.
  void SetMinimumTouchTarget(float pixels) { minTarget_ = pixels; }

  // A key that presses an on-screen button: the first of `buttonNames` that
  // is shown and not covered, as a tap on its centre would. A hidden,
  // covered or switched-off button does nothing, exactly as under the mouse.
  void BindKey(DesktopKey key, std::vector<std::string> buttonNames);

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    bool onJoystick = false;
    glm::vec2 stickOrigin{0.0f};  // where the thumb came down on the pad
    uint64_t buttonObject = 0;  // the button's object id at press time, 0: none
    bool finger = false;
    Ref<UiSlider> slider;       // the slider being dragged
    float sliderLeft = 0, sliderWidth = 0;
  };

  void PressBoundButton(World& world, DesktopKey key);
  // The button a pointer at `p` presses, and where a tap on it lands.
  UiButton* TargetAt(World& world, glm::vec2 p, bool finger, glm::vec2* tapAt) const;
  void PointerDown(World& world, long long id, glm::vec2 p);
  void PointerUp(World& world, long long id, glm::vec2 p);
  glm::vec2 KeyboardAxes() const;
  bool GrabSlider(World& world, Pointer& ptr);
  void DragSlider(World& world, const Pointer& ptr);

  std::map<long long, Pointer> pointers_;
  std::map<DesktopKey, bool> keys_;
  std::map<DesktopKey, std::vector<std::string>> bindings_;
  glm::vec2 stick_{0.0f};  // joystick deflection, -1..1, +y forward
  bool stickHeld_ = false;
  glm::vec2 sent_{0.0f};
  bool overlay_ = false;
  bool paused_ = false;
  bool joystickShown_ = false;
  std::optional<RenderRect> area_;
  int width_ = 1, height_ = 1;
  float minTarget_ = 0;
};

}  // namespace hl
