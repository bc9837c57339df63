// Desktop events to journaled input. A button press is sent as a tap at the
// release point, and only when the finger comes up over the button it went
// down on, so sliding off a button cancels it as on a phone.
#include "platform/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/render/RenderUiPainter.h"
#include "platform/ui/TouchAxes.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

constexpr float kStickDeadZone = 0.12f;

// UI hit tests take a lower-left origin.
glm::vec2 ToUi(glm::vec2 p, int height) { return {p.x, static_cast<float>(height) - p.y}; }

UiButton* ButtonAt(World& world, glm::vec2 p, int height) {
  UiSystem* ui = world.GetSystem<UiSystem>();
  return ui ? ui->HitTest(world, ToUi(p, height)) : nullptr;
}

}  // namespace

std::optional<RenderRect> DesktopInput::ReachablePad(World& world, float screenHeight) {
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) return std::nullopt;
  std::vector<UiDrawItem> items = ui->DrawList(world);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& d = items[i];
    const UiImage* image = d.object->GetComponent<UiImage>();
    if (!image || !RenderUiPainter::IsJoystickPad(*d.object)) continue;
    glm::vec2 centre = (d.screenBox.min + d.screenBox.max) * 0.5f;
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const UiImage* above = items[j].object->GetComponent<UiImage>();
      if (above && above->enabled() && above->raycastTarget && items[j].screenBox.Contains(centre)) return std::nullopt;
    }
    return RenderRect{d.screenBox.min.x, screenHeight - d.screenBox.max.y, d.screenBox.size().x, d.screenBox.size().y};
  }
  return std::nullopt;
}

glm::vec2 DesktopInput::DefaultJoystickCentre(int width, int height) {
  float r = DefaultJoystickRadius(width, height);
  return {r * 1.6f, static_cast<float>(height) - r * 1.6f};
}

float DesktopInput::DefaultJoystickRadius(int width, int height) {
  return 0.13f * static_cast<float>(std::min(width, height));
}

glm::vec2 DesktopInput::JoystickCentre() const {
  if (area_) return {area_->x + area_->w / 2, area_->y + area_->h / 2};
  return DefaultJoystickCentre(width_, height_);
}

float DesktopInput::JoystickRadius() const {
  if (area_) return std::max(1.0f, std::min(area_->w, area_->h) / 2);
  return DefaultJoystickRadius(width_, height_);
}

glm::vec2 DesktopInput::KeyboardAxes() const {
  auto down = [&](DesktopKey k) {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
  };
  glm::vec2 a{0.0f};
  if (down(DesktopKey::A) || down(DesktopKey::Left)) a.x -= 1;
  if (down(DesktopKey::D) || down(DesktopKey::Right)) a.x += 1;
  if (down(DesktopKey::W) || down(DesktopKey::Up)) a.y += 1;
  if (down(DesktopKey::S) || down(DesktopKey::Down)) a.y -= 1;
  return a;
}

// The slider under a pointer: the topmost element that catches taps there
// decides, as for buttons, and the slider is on it or above it.
bool DesktopInput::GrabSlider(World& world, Pointer& ptr) {
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) return false;
  glm::vec2 at = ToUi(ptr.position, height_);
  std::vector<UiDrawItem> items = ui->DrawList(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const GameObject& o = *it->object;
    const UiImage* img = o.GetComponent<UiImage>();
    bool catches = (img && img->enabled() && img->raycastTarget) || o.GetComponent<UiButton>() ||
                   o.GetComponent<UiSlider>();
    if (!catches || !it->screenBox.Contains(at)) continue;
    for (GameObject* up = it->object; up; up = up->parent()) {
      if (UiSlider* s = up->GetComponent<UiSlider>(); s && s->WhyNotDraggable().empty()) {
        for (const UiDrawItem& d : items) {
          if (d.object != up) continue;
          ptr.slider = s;
          ptr.sliderLeft = d.screenBox.min.x;
          ptr.sliderWidth = d.screenBox.size().x;
          return ptr.sliderWidth > 0;
        }
      }
      if (it->canvas && up == it->canvas->gameObject()) break;
    }
    return false;
  }
  return false;
}

// The value goes in at the start of the next frame, on the main thread, as
// any other input does.
void DesktopInput::DragSlider(World& world, const Pointer& ptr) {
  UiSlider* s = ptr.slider.Get();
  if (!s) return;
  float t = std::clamp((ptr.position.x - ptr.sliderLeft) / ptr.sliderWidth, 0.0f, 1.0f);
  float v = s->minValue() + t * (s->maxValue() - s->minValue());
  Ref<UiSlider> ref = ptr.slider;
  world.PostToMainThread([ref, v] {
    if (UiSlider* target = ref.Get()) target->Drag(v);
  });
}

void DesktopInput::BindKey(DesktopKey key, std::vector<std::string> buttonNames) {
  bindings_[key] = std::move(buttonNames);
}

// The key stands for a finger on the button's centre: the tap goes through
// the journal and the hit test like any other, so only a button that a
// finger could reach there is pressed.
void DesktopInput::PressBoundButton(World& world, DesktopKey key) {
  auto it = bindings_.find(key);
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (it == bindings_.end() || !ui) return;
  const std::vector<UiDrawItem> items = ui->DrawList(world);
  for (const std::string& name : it->second) {
    for (const UiDrawItem& d : items) {
      if (d.object->name != name || !d.object->GetComponent<UiButton>()) continue;
      const glm::vec2 centre = (d.screenBox.min + d.screenBox.max) * 0.5f;
      UiButton* hit = ui->HitTest(world, centre);
      if (!hit || hit->gameObject() != d.object) continue;
      world.input().Push(InputEvent{InputEvent::Kind::Tap, "", centre.x, centre.y});
      return;
    }
  }
}

UiButton* DesktopInput::TargetAt(World& world, glm::vec2 p, bool finger, glm::vec2* tapAt) const {
  if (tapAt) *tapAt = ToUi(p, height_);
  if (UiButton* direct = ButtonAt(world, p, height_)) return direct;
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!finger || minTarget_ <= 0 || !ui) return nullptr;
  const glm::vec2 at = ToUi(p, height_);
  UiButton* best = nullptr;
  float bestDistance = 0;
  glm::vec2 bestCentre{0.0f};
  for (const UiDrawItem& d : ui->DrawList(world)) {
    UiButton* b = d.object->GetComponent<UiButton>();
    if (!b || !b->IsPressable()) continue;
    const glm::vec2 centre = (d.screenBox.min + d.screenBox.max) * 0.5f;
    const glm::vec2 half = glm::max(d.screenBox.size(), glm::vec2(minTarget_)) * 0.5f;
    if (std::abs(at.x - centre.x) > half.x || std::abs(at.y - centre.y) > half.y) continue;
    if (ui->HitTest(world, centre) != b) continue;  // covered where it is drawn
    float distance = glm::length(at - centre);
    if (!best || distance < bestDistance) {
      best = b;
      bestDistance = distance;
      bestCentre = centre;
    }
  }
  if (best && tapAt) *tapAt = bestCentre;
  return best;
}

void DesktopInput::PointerDown(World& world, long long id, glm::vec2 p) {
  Pointer ptr;
  ptr.position = p;
  ptr.finger = id >= 1;
  glm::vec2 c = JoystickCentre();
  float r = JoystickRadius();
  // On a button or a slider where it is drawn, else within a button's touch
  // target, else on the stick.
  UiButton* button = ButtonAt(world, p, height_);
  if (button) {
    ptr.buttonObject = button->gameObject()->id();
  } else if (GrabSlider(world, ptr)) {
    DragSlider(world, ptr);
  } else if ((button = TargetAt(world, p, ptr.finger, nullptr))) {
    ptr.buttonObject = button->gameObject()->id();
  } else if (joystickShown_ && !stickHeld_ && glm::length(p - c) <= r * 1.5f) {
    ptr.onJoystick = true;
    // The stick's rest is where the thumb landed on the pad, not the pad's
    // centre: a thumb that lands a little off centre and pushes straight
    // up runs straight ahead.
    ptr.stickOrigin = p;
    stickHeld_ = true;
  }
  pointers_[id] = ptr;
}

void DesktopInput::PointerUp(World& world, long long id, glm::vec2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer ptr = it->second;
  pointers_.erase(it);
  if (ptr.onJoystick) {
    stickHeld_ = false;
    stick_ = glm::vec2(0.0f);
    return;
  }
  if (ptr.buttonObject == 0) return;
  glm::vec2 tapAt;
  UiButton* now = TargetAt(world, p, ptr.finger, &tapAt);
  if (now && now->gameObject()->id() == ptr.buttonObject)
    world.input().Push(InputEvent{InputEvent::Kind::Tap, "", tapAt.x, tapAt.y});
}

void DesktopInput::ToPictureArea(std::vector<DesktopEvent>& events, const ScreenViewport& area) {
  for (DesktopEvent& e : events) {
    if (e.kind == DesktopEvent::Kind::Resized) {
      ScreenViewport resized = ScreenFit::Fit(e.width, e.height);
      e.width = resized.width;
      e.height = resized.height;
    } else if (e.kind == DesktopEvent::Kind::PointerDown || e.kind == DesktopEvent::Kind::PointerMove ||
               e.kind == DesktopEvent::Kind::PointerUp) {
      glm::vec2 p = area.ToArea({e.x, e.y});
      e.x = p.x;
      e.y = p.y;
    }
  }
}

bool DesktopInput::Apply(World& world, const std::vector<DesktopEvent>& events, int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  bool keepOpen = true;
  for (const DesktopEvent& e : events) {
    switch (e.kind) {
      case DesktopEvent::Kind::Quit: keepOpen = false; break;
      case DesktopEvent::Kind::Resized:
        width_ = std::max(e.width, 1);
        height_ = std::max(e.height, 1);
        break;
      // A minimised window is an application sent to the background.
      case DesktopEvent::Kind::Hidden:
        if (!paused_) world.Pause(true);
        paused_ = true;
        break;
      case DesktopEvent::Kind::Shown:
        if (paused_) world.Pause(false);
        paused_ = false;
        break;
      // Keys and fingers released elsewhere never come back up here.
      case DesktopEvent::Kind::FocusLost:
        keys_.clear();
        pointers_.clear();
        stickHeld_ = false;
        stick_ = glm::vec2(0.0f);
        break;
      case DesktopEvent::Kind::KeyDown:
        if (e.key == DesktopKey::Escape && !e.repeat) world.input().Push(InputEvent{InputEvent::Kind::BackKey, ""});
        if (e.key == DesktopKey::F3 && !e.repeat) overlay_ = !overlay_;
        if (!e.repeat) PressBoundButton(world, e.key);
        keys_[e.key] = true;
        break;
      case DesktopEvent::Kind::KeyUp: keys_[e.key] = false; break;
      case DesktopEvent::Kind::PointerDown: PointerDown(world, e.pointer, {e.x, e.y}); break;
      case DesktopEvent::Kind::PointerUp: PointerUp(world, e.pointer, {e.x, e.y}); break;
      case DesktopEvent::Kind::PointerMove:
        if (auto it = pointers_.find(e.pointer); it != pointers_.end()) {
          it->second.position = {e.x, e.y};
          if (it->second.slider.Get()) DragSlider(world, it->second);
          if (it->second.onJoystick) {
            glm::vec2 d = (it->second.position - it->second.stickOrigin) / JoystickRadius();
            if (glm::length(d) > 1.0f) d = glm::normalize(d);
            stick_ = {d.x, -d.y};  // screen down is backwards
            // A thumb never pushes exactly straight: a small sideways (or
            // forward) drift is none at all, so a straight run stays one
            // (the dog barks only while it is not steering diagonally).
            for (int axis = 0; axis < 2; ++axis)
              if (std::abs(stick_[axis]) < kStickDeadZone) stick_[axis] = 0.0f;
          }
        }
        break;
    }
  }
  glm::vec2 want = stickHeld_ ? stick_ : KeyboardAxes();
  want = glm::clamp(want, glm::vec2(-1.0f), glm::vec2(1.0f));
  if (want.x != sent_.x) TouchAxes::SetAxis(world, TouchAxes::kHorizontal, want.x);
  if (want.y != sent_.y) TouchAxes::SetAxis(world, TouchAxes::kVertical, want.y);
  sent_ = want;
  return keepOpen;
}

UiButton* DesktopInput::pressedButton(World& world) const {
  for (const auto& [id, ptr] : pointers_) {
    if (!ptr.buttonObject) continue;
    UiButton* b = TargetAt(world, ptr.position, ptr.finger, nullptr);
    if (b && b->gameObject()->id() == ptr.buttonObject) return b;
  }
  return nullptr;
}

void DesktopInput::PaintJoystick(RenderFrame& frame) const {
  if (!joystickShown_) return;
  glm::vec2 c = JoystickCentre();
  float r = JoystickRadius();
  if (!area_)
    frame.ui.push_back(RenderUiPainter::Rect({c.x - r, c.y - r, 2 * r, 2 * r}, {1, 1, 1, stickHeld_ ? 0.35f : 0.2f}, true));
  glm::vec2 k = c + glm::vec2{stick_.x, -stick_.y} * r * 0.6f;
  if (!stickHeld_) k = c + glm::vec2{sent_.x, -sent_.y} * r * 0.6f;
  float kr = r * 0.42f;
  frame.ui.push_back(RenderUiPainter::Rect({k.x - kr, k.y - kr, 2 * kr, 2 * kr}, {1, 1, 1, 0.7f}, true));
}

}  // namespace hl
