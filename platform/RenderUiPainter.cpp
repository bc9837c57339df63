// UI elements to screen items. UI boxes come with a lower-left origin; the
// frame's items use a top-left one, so every box is flipped once here.
#include "platform/RenderUiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/MinimapMarker.h"
#include "platform/MinimapOverlay.h"
#include "platform/Toasts.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiSlider.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "platform/World.h"

namespace hl {
namespace {

// The box's top edge becomes the item's y: on a screen 600 high, a box from y 100 to 150 lands at
// y 450 with height 50. A box with max below min gives a negative size, which PaintCanvases skips.
RenderRect Flip(const UiBox& b, float screenHeight) {
  return {b.min.x, screenHeight - b.max.y, b.max.x - b.min.x, b.max.y - b.min.y};
}

// Alpha is left alone, so a darkened element does not turn more transparent.
glm::vec4 Shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// An image cut to its fill amount, with the texture cut alike.
RenderUiItem FilledImage(const UiImage& image, RenderRect r) {
  RenderUiItem item;
  item.kind = RenderUiItem::Kind::Image;
  item.image = image.sprite;
  item.colour = image.color;
  float f = image.fillAmount();
  switch (image.fillMethod) {
    case UiImage::FillMethod::None: f = 1.0f; break;
    // Rectangle and texture shrink by the same share, so the picture is cropped and not squeezed:
    // 0.25 of an image 200 wide draws 50 pixels with the left quarter of the texture.
    case UiImage::FillMethod::Horizontal:
      r.w *= f;
      item.uv = {0, 0, f, 1};
      break;
    case UiImage::FillMethod::Vertical:
    case UiImage::FillMethod::Radial:  // drawn as a bar from the bottom
      // With y growing downwards, the top edge has to move down for the bottom to stay put. A fill
      // of 0.3 on a height of 100 starts 70 lower, is 30 high and shows the texture from 0.7 to 1.
      r.y += r.h * (1 - f);
      r.h *= f;
      item.uv = {0, 1 - f, 1, 1};
      break;
  }
  item.rect = r;
  return item;
}

}  // namespace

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
  // The lower limit sits here so that canvas texts and toasts both get it. PaintCanvases must
  // therefore drop vanishing text before it calls this.
  item.fontSize = std::max(pixels, kMinFontPixels);
  item.colour = colour;
  item.align = align;
  item.bold = bold;
  return item;
}

void RenderUiPainter::Paint(World& world, const UiButton* pressed, RenderFrame& frame) const {
  // Items pushed later lie over earlier ones, so this order puts minimaps over the canvases and
  // the toast over both.
  PaintCanvases(world, pressed, frame);
  PaintMinimaps(world, frame);
  PaintToast(world, frame);
}

void RenderUiPainter::PaintCanvases(World& world, const UiButton* pressed, RenderFrame& frame) const {
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) return;
  const float H = static_cast<float>(frame.height);
  const glm::vec2 screen{static_cast<float>(frame.width), H};
  for (const UiDrawItem& d : ui->DrawList(world)) {
    GameObject& o = *d.object;
    RenderRect r = Flip(d.screenBox, H);
    if (r.w <= 0.0f || r.h <= 0.0f) continue;
    const UiButton* button = o.GetComponent<UiButton>();
    // The test for a null button comes first, as an object without a button would otherwise match
    // a null `pressed`. A button that stops being pressable while held loses the pressed look.
    bool isPressed = button && button == pressed && button->IsPressable();
    bool disabled = button && !button->interactable;
    if (isPressed) {  // sinks in a little and darkens, as under a finger
      // A margin of 3% on each side keeps the smaller box centred: 100 wide becomes 94, moved by
      // 3. The slider and text below use this box too, while the font size stays the same.
      r = {r.x + r.w * 0.03f, r.y + r.h * 0.03f, r.w * 0.94f, r.h * 0.94f};
    }
    if (const UiImage* image = o.GetComponent<UiImage>(); image && image->isActiveAndEnabled()) {
      RenderUiItem item = FilledImage(*image, r);
      if (isPressed) item.colour = Shade(item.colour, 0.72f);
      if (disabled) item.colour = Shade(item.colour, 0.55f);
      frame.ui.push_back(item);
    } else if (button) {
      // A button without a picture still needs a face to be seen.
      frame.ui.push_back(Rect(r, isPressed ? glm::vec4{0.55f, 0.55f, 0.6f, 0.9f} : glm::vec4{0.8f, 0.8f, 0.85f, 0.9f}));
    }
    // Track, filled part and knob are pushed in that order so that each covers the one before. For
    // a box 200 by 20 at value 0.5, the fill is 100 wide and the 16 pixel knob starts at 92,
    // centred on the end of the fill. At 0 and 1 half the knob reaches past the box.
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
      // Canvas scale and the element's own scale both count: size 20 with a factor of 1.5 on an
      // element at half height gives 15 pixels.
      float px = text->fontSize * factor * d.scale.y;
      // Without this, Text would raise the size to kMinFontPixels and the words would stay
      // readable while their pop-up shrinks to nothing. Text is the last part of an element, so
      // `continue` skips nothing else.
      if (px < 1.0f) continue;  // scaled away (a closing pop-up)
      int align = text->alignment == UiText::Alignment::Left ? -1 : text->alignment == UiText::Alignment::Right ? 1 : 0;
      glm::vec4 colour = disabled ? Shade(text->color, 0.6f) : text->color;
      frame.ui.push_back(Text(r, text->text, px, colour, align));
    }
  }
}

void RenderUiPainter::PaintMinimaps(World& world, RenderFrame& frame) const {
  const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
  for (MinimapOverlay* map : world.FindObjectsOfType<MinimapOverlay>()) {
    if (!map->target()) continue;
    // The size is a share of the shorter screen side, which keeps the map square: 0.25 on 1280 x
    // 720 gives 180 pixels. The centre is a share of width and height, measured from the top left.
    float side = map->screenSize * std::min(W, H);
    glm::vec2 c{map->screenCenter.x * W, map->screenCenter.y * H};
    RenderRect box{c.x - side / 2, c.y - side / 2, side, side};
    frame.ui.push_back(Rect({box.x - 3, box.y - 3, box.w + 6, box.h + 6}, {0.95f, 0.95f, 0.95f, 0.85f}));
    frame.ui.push_back(Rect(box, {0.12f, 0.2f, 0.16f, 0.8f}));
    for (const MinimapBlip& blip : map->Blips()) {
      float s = side * 0.07f * std::max(0.2f, blip.marker->size);
      // Map positions have y up, so y is negated for the screen. The reach is cut by half a dot to
      // keep a blip at 1 inside the frame: with side 200 and size 1 the dot is 14 wide, its centre
      // goes out to 93 and its edge to 100.
      glm::vec2 p = c + glm::vec2{blip.position.x, -blip.position.y} * (side / 2 - s / 2);
      frame.ui.push_back(Rect({p.x - s / 2, p.y - s / 2, s, s}, blip.marker->color, true));
    }
    // The target itself: a pointer at the centre, turned when the map is not.
    float s = side * 0.09f;
    RenderUiItem arrow = Rect({c.x - s * 0.3f, c.y - s / 2, s * 0.6f, s}, {1.0f, 0.9f, 0.2f, 1.0f});
    // A map that turns with its target has the target's heading at the top, so the arrow stays
    // upright; on a fixed map the arrow carries the heading.
    arrow.rotation = map->rotateWithTarget ? 0.0f : map->targetHeading();
    frame.ui.push_back(arrow);
    RenderUiItem tip = Rect({c.x - s * 0.3f, c.y - s * 0.8f, s * 0.6f, s * 0.6f}, {1.0f, 0.9f, 0.2f, 1.0f});
    // A square turned by 45 degrees stands on its corner, which gives the arrow its point.
    tip.rotation = 45.0f + arrow.rotation;
    frame.ui.push_back(tip);
  }
}

void RenderUiPainter::PaintToast(World& world, RenderFrame& frame) const {
  Toasts* toasts = world.GetSystem<Toasts>();
  if (!toasts) return;
  const Toasts::Toast* t = toasts->Visible();
  if (!t) return;
  const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
  float px = std::max(kMinFontPixels, H * 0.032f);
  // The width is an estimate, 0.6 of the font size per byte plus one font size of padding at each
  // end: 20 letters at 30 pixels take 360 + 60 = 420. Letters of several bytes widen the box, and
  // 80% of the screen is the limit.
  float w = std::min(W * 0.8f, px * 0.6f * static_cast<float>(t->text.size()) + px * 2);
  RenderRect r{(W - w) / 2, H * 0.82f, w, px * 2.0f};
  frame.ui.push_back(Rect(r, {0.1f, 0.1f, 0.1f, 0.8f}));
  frame.ui.push_back(Text(r, t->text, px, {1, 1, 1, 1}));
}

}  // namespace hl
