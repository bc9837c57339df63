// Desktop input to the world: WASD and the arrow keys and the on-screen
// joystick set the touch axes, clicks and taps press UI buttons (through
// the world's input journal, so a run can be replayed) and drag sliders,
// Escape is the back key, F3 toggles the frame-time overlay. Keeps the pointer state the
// painter needs for the pressed look and the joystick.
#pragma once

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/DesktopWindow.h"
#include "platform/Object.h"
#include "platform/RenderFrame.h"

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

  // Joystick layout for a screen: base centre and radius in pixels (top-left origin).
  static glm::vec2 JoystickCentre(int width, int height);
  static float JoystickRadius(int width, int height);
  void PaintJoystick(RenderFrame& frame) const;

  glm::vec2 axes() const { return sent_; }

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    bool onJoystick = false;
    uint64_t buttonObject = 0;  // the button's object id at press time, 0: none
    Ref<UiSlider> slider;       // the slider being dragged
    float sliderLeft = 0, sliderWidth = 0;
  };

  void PointerDown(World& world, long long id, glm::vec2 p);
  void PointerUp(World& world, long long id, glm::vec2 p);
  glm::vec2 KeyboardAxes() const;
  bool GrabSlider(World& world, Pointer& ptr);
  void DragSlider(World& world, const Pointer& ptr);

  std::map<long long, Pointer> pointers_;
  std::map<DesktopKey, bool> keys_;
  glm::vec2 stick_{0.0f};  // joystick deflection, -1..1, +y forward
  bool stickHeld_ = false;
  glm::vec2 sent_{0.0f};
  bool overlay_ = false;
  bool joystickShown_ = false;
  int width_ = 1, height_ = 1;
};

}  // namespace hl
