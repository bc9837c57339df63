// UI elements to screen items. UI boxes come with a lower-left origin; the
// frame's items use a top-left one, so every box is flipped once here.
#include "platform/render/RenderUiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/MinimapOverlay.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

RenderRect Flip(const UiBox& b, float screenHeight) {
  return {b.min.x, screenHeight - b.max.y, b.max.x - b.min.x, b.max.y - b.min.y};
}

glm::vec4 Shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Sprites are picture files, or names of the game's built-in looks, which
// are drawn as plain shapes in the image's colour.
bool IsPictureFile(const std::string& sprite) {
  auto ends = [&](const char* ext) {
    std::string e(ext);
    return sprite.size() > e.size() && sprite.compare(sprite.size() - e.size(), e.size(), e) == 0;
  };
  return ends(".png") || ends(".jpg") || ends(".jpeg") || ends(".bmp") || ends(".PNG") || ends(".JPG");
}

// An image cut to its fill amount, with the texture cut alike.
RenderUiItem FilledImage(const UiImage& image, RenderRect r) {
  RenderUiItem item;
  item.kind = RenderUiItem::Kind::Image;
  if (IsPictureFile(image.sprite)) item.image = image.sprite;
  if (image.texture && !image.texture->empty()) item.texture = image.texture;
  item.round = RenderUiPainter::IsJoystickPad(*image.gameObject());
  item.colour = image.color;
  float f = image.fillAmount();
  switch (image.fillMethod) {
    case UiImage::FillMethod::None: f = 1.0f; break;
    case UiImage::FillMethod::Horizontal:
      r.w *= f;
      item.uv = {0, 0, f, 1};
      break;
    case UiImage::FillMethod::Vertical:
    case UiImage::FillMethod::Radial:  // drawn as a bar from the bottom
      r.y += r.h * (1 - f);
      r.h *= f;
      item.uv = {0, 1 - f, 1, 1};
      break;
  }
  item.rect = r;
  return item;
}

}  // namespace

bool RenderUiPainter::IsJoystickPad(const GameObject& object) {
  const UiImage* image = object.GetComponent<UiImage>();
  return image && (image->sprite == "joystick" || object.name == "Joystick");
}

RenderUiItem RenderUiPainter::Rect(RenderRect r, glm::vec4 colour, bool round) {
  RenderUiItem item;
  item.kind = RenderUiItem::Kind::Rect;
  item.rect = r;
  item.colour = colour;
  item.round = round;
  return item;
}

RenderUiItem RenderUiPainter::Text(RenderRect r, std::string text, float pixels, glm::vec4 colour, int align,
                                   bool bold) {
  RenderUiItem item;
  item.kind = RenderUiItem::Kind::Text;
  item.rect = r;
  item.text = std::move(text);
  item.fontSize = std::max(pixels, kMinFontPixels);
  item.colour = colour;
  item.align = align;
  item.bold = bold;
  return item;
}

void RenderUiPainter::Paint(World& world, const UiButton* pressed, RenderFrame& frame) {
  PaintCanvases(world, pressed, frame);
  PaintMinimaps(world, frame);
  PaintToast(world, frame);
}

float RenderUiPainter::FadeFactor(const GameObject& object, double now) {
  bool toBlack = object.name == "BlackIn";
  if (!toBlack && object.name != "BlackOut") return 1.0f;
  auto it = fadeShownAt_.try_emplace(object.id(), now).first;
  fadeSeen_.insert(object.id());
  double t = now - it->second;
  double k = toBlack ? t / kFadeToBlackSeconds : 1.0 - t / kFadeFromBlackSeconds;
  return static_cast<float>(std::clamp(k, 0.0, 1.0));
}

void RenderUiPainter::PaintCanvases(World& world, const UiButton* pressed, RenderFrame& frame) {
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) return;
  const float H = static_cast<float>(frame.height);
  const glm::vec2 screen{static_cast<float>(frame.width), H};
  const double now = world.time().now();
  fadeSeen_.clear();
  for (const UiDrawItem& d : ui->DrawList(world)) {
    GameObject& o = *d.object;
    RenderRect r = Flip(d.screenBox, H);
    if (r.w <= 0.0f || r.h <= 0.0f) continue;
    const UiButton* button = o.GetComponent<UiButton>();
    bool isPressed = button && button == pressed && button->IsPressable();
    bool disabled = button && !button->interactable;
    if (isPressed) {  // sinks in a little and darkens, as under a finger
      r = {r.x + r.w * 0.03f, r.y + r.h * 0.03f, r.w * 0.94f, r.h * 0.94f};
    }
    if (const UiImage* image = o.GetComponent<UiImage>(); image && image->isActiveAndEnabled()) {
      RenderUiItem item = FilledImage(*image, r);
      item.colour.a *= FadeFactor(o, now);
      if (isPressed) item.colour = Shade(item.colour, 0.72f);
      if (disabled) item.colour = Shade(item.colour, 0.55f);
      frame.ui.push_back(item);
    } else if (button) {
      // A button without a picture still needs a face to be seen.
      frame.ui.push_back(Rect(r, isPressed ? glm::vec4{0.55f, 0.55f, 0.6f, 0.9f} : glm::vec4{0.8f, 0.8f, 0.85f, 0.9f}));
    }
    if (const MinimapOverlay* map = o.GetComponent<MinimapOverlay>(); map && map->isActiveAndEnabled()) {
      float side = std::min(r.w, r.h) * 0.92f;
      PaintMinimap(*map, {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side}, false, frame);
    }
    if (const UiSlider* slider = o.GetComponent<UiSlider>(); slider && slider->isActiveAndEnabled()) {
      float v = slider->normalizedValue();
      RenderRect track{r.x, r.y + r.h * 0.4f, r.w, r.h * 0.2f};
      frame.ui.push_back(Rect(track, {0.2f, 0.2f, 0.25f, 0.9f}));
      frame.ui.push_back(Rect({track.x, track.y, track.w * v, track.h}, {0.3f, 0.7f, 1.0f, 1.0f}));
      float knob = r.h * 0.8f;
      frame.ui.push_back(Rect({r.x + r.w * v - knob / 2, r.y + r.h * 0.1f, knob, knob}, {0.95f, 0.95f, 1, 1}, true));
    }
    if (const UiText* text = o.GetComponent<UiText>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
      UiCanvas* canvas = d.canvas;
      float factor = canvas ? canvas->ScaleFactor(screen) : 1.0f;
      float px = text->fontSize * factor * d.scale.y;
      if (px < 1.0f) continue;  // scaled away (a closing pop-up)
      int align = text->alignment == UiText::Alignment::Left ? -1 : text->alignment == UiText::Alignment::Right ? 1 : 0;
      glm::vec4 colour = disabled ? Shade(text->color, 0.6f) : text->color;
      frame.ui.push_back(Text(r, Localization::Shown(world, text->text), px, colour, align));
    }
  }
  std::erase_if(fadeShownAt_, [&](const auto& entry) { return !fadeSeen_.count(entry.first); });
}

// Minimaps that sit on a UI element are painted with it (so pop-ups cover
// them); a free-standing one is placed by its own screen layout.
void RenderUiPainter::PaintMinimaps(World& world, RenderFrame& frame) const {
  const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
  for (MinimapOverlay* map : world.FindObjectsOfType<MinimapOverlay>()) {
    if (map->gameObject()->GetComponent<UiRect>() && UiCanvas::Of(*map->gameObject())) continue;
    float side = map->screenSize * std::min(W, H);
    glm::vec2 c{map->screenCenter.x * W, map->screenCenter.y * H};
    PaintMinimap(*map, {c.x - side / 2, c.y - side / 2, side, side}, true, frame);
  }
}

void RenderUiPainter::PaintMinimap(const MinimapOverlay& map, RenderRect box, bool framed, RenderFrame& frame) const {
  if (!map.target()) return;
  if (framed) frame.ui.push_back(Rect({box.x - 3, box.y - 3, box.w + 6, box.h + 6}, {0.95f, 0.95f, 0.95f, 0.85f}));
  // The ground plan as the map shows it, at about a pixel a pixel (capped:
  // the picture is refilled whenever the dog moves).
  if (RenderTexturePtr plan = map.View(static_cast<int>(std::clamp(box.w, 16.0f, 192.0f)))) {
    RenderUiItem picture;
    picture.kind = RenderUiItem::Kind::Image;
    picture.rect = box;
    picture.texture = plan;
    frame.ui.push_back(picture);
  } else {
    frame.ui.push_back(Rect(box, {0.12f, 0.2f, 0.16f, 0.8f}));
  }
  const float side = box.w;
  const glm::vec2 c{box.x + side / 2, box.y + side / 2};
  for (const MinimapBlip& blip : map.Blips()) {
    float s = side * 0.07f * std::max(0.2f, blip.marker->size);
    glm::vec2 p = c + glm::vec2{blip.position.x, -blip.position.y} * (side / 2 - s / 2);
    frame.ui.push_back(Rect({p.x - s / 2, p.y - s / 2, s, s}, blip.marker->color, true));
  }
  // The target itself: a disc with a pointer showing its heading (up when
  // the map turns with it).
  float s = side * 0.08f;
  float heading = map.rotateWithTarget ? 0.0f : map.targetHeading();
  frame.ui.push_back(Rect({c.x - s / 2, c.y - s / 2, s, s}, {1.0f, 0.9f, 0.2f, 1.0f}, true));
  float rad = glm::radians(heading);
  glm::vec2 tip = c + glm::vec2{std::sin(rad), -std::cos(rad)} * (s * 0.75f);
  RenderUiItem pointer = Rect({tip.x - s * 0.18f, tip.y - s * 0.35f, s * 0.36f, s * 0.7f}, {1.0f, 0.9f, 0.2f, 1.0f});
  pointer.rotation = heading;
  frame.ui.push_back(pointer);
}

void RenderUiPainter::PaintToast(World& world, RenderFrame& frame) const {
  Toasts* toasts = world.GetSystem<Toasts>();
  if (!toasts) return;
  const Toasts::Toast* t = toasts->Visible();
  if (!t) return;
  const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
  const std::string shown = Localization::Shown(world, t->text);
  float px = std::max(kMinFontPixels, H * 0.032f);
  float w = std::min(W * 0.8f, px * 0.6f * static_cast<float>(StringTable::Utf8Length(shown)) + px * 2);
  RenderRect r{(W - w) / 2, H * 0.82f, w, px * 2.0f};
  frame.ui.push_back(Rect(r, {0.1f, 0.1f, 0.1f, 0.8f}));
  frame.ui.push_back(Text(r, shown, px, {1, 1, 1, 1}));
}

}  // namespace hl
