// UI elements to screen items. UI boxes come with a lower-left origin; the
// frame's items use a top-left one, so every box is flipped once here.
#include "platform/render/RenderUiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/render/RenderIcons.h"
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

// Icons the game's controls carry, by the control's object name.
const RenderUiPainter::IconSpot* RenderUiPainter::IconFor(const std::string& name) {
  static const IconSpot spots[] = {
      {"PauseButton", "pause", IconPlace::Only},     {"BarkButton", "bark", IconPlace::Above},
      {"AttackButton", "attack", IconPlace::Above},  {"PickBagButton", "pickup", IconPlace::Above},
      {"SettingsButton", "settings", IconPlace::Left}, {"DogSettingsButton", "settings", IconPlace::Left},
      {"LevelsSettingsButton", "settings", IconPlace::Left},
  };
  for (const IconSpot& spot : spots)
    if (name == spot.object) return &spot;
  return nullptr;
}

float RenderUiPainter::PressAmount(uint64_t id, double now) const {
  // The first frame under the finger already shows the press.
  if (id == pressedId_) return static_cast<float>(std::clamp(0.35 + (now - pressedAt_) / kPressSeconds, 0.0, 1.0));
  if (id == releasedId_)
    return releaseFrom_ * static_cast<float>(std::clamp(1.0 - (now - releasedAt_) / kReleaseSeconds, 0.0, 1.0));
  return 0.0f;
}

RenderUiItem RenderUiPainter::Icon(RenderRect r, const char* icon, glm::vec4 colour) {
  RenderUiItem item;
  item.kind = RenderUiItem::Kind::Image;
  item.rect = r;
  item.image = std::string(RenderIcons::kPrefix) + icon;
  item.colour = colour;
  return item;
}

void RenderUiPainter::PaintCanvases(World& world, const UiButton* pressed, RenderFrame& frame) {
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) return;
  const float H = static_cast<float>(frame.height), W = static_cast<float>(frame.width);
  const glm::vec2 screen{W, H};
  const double now = world.time().now();
  const double real = world.time().real();
  // One pixel of the 1080-line reference layout on this screen.
  const float unit = std::max(0.5f, H / 1080.0f);
  fadeSeen_.clear();
  // A press sinks the button in at once; the release springs it back.
  uint64_t pressedId = pressed && pressed->IsPressable() ? pressed->gameObject()->id() : 0;
  if (pressedId != pressedId_) {
    if (pressedId_ != 0) {
      // Springs back from where it was last seen held.
      releasedId_ = pressedId_;
      releasedAt_ = lastHeldAt_;
      releaseFrom_ = static_cast<float>(std::clamp(0.35 + (lastHeldAt_ - pressedAt_) / kPressSeconds, 0.0, 1.0));
    }
    pressedId_ = pressedId;
    pressedAt_ = real;
  }
  if (pressedId_ != 0) lastHeldAt_ = real;
  for (const UiDrawItem& d : ui->DrawList(world)) {
    GameObject& o = *d.object;
    RenderRect r = Flip(d.screenBox, H);
    if (r.w <= 0.0f || r.h <= 0.0f) continue;
    const UiButton* button = o.GetComponent<UiButton>();
    bool disabled = button && !button->interactable;
    // A button's press moves its face and everything on it.
    const GameObject* owner = button ? &o : o.parent() && o.parent()->GetComponent<UiButton>() ? o.parent() : nullptr;
    float press = owner ? PressAmount(owner->id(), real) : 0.0f;
    const IconSpot* icon = owner ? IconFor(owner->name) : nullptr;
    if (press > 0.0f) {
      float k = 0.05f * press;
      r = {r.x + r.w * k, r.y + r.h * k + 4.0f * unit * press, r.w * (1 - 2 * k), r.h * (1 - 2 * k)};
    }
    const bool fullScreen = r.x <= 1 && r.y <= 1 && r.x + r.w >= W - 1 && r.y + r.h >= H - 1;
    const UiImage* image = o.GetComponent<UiImage>();
    // A picture's place whose picture has not come yet shows nothing.
    const bool waiting = image && image->pictureOnly && !(image->texture && !image->texture->empty()) &&
                         !IsPictureFile(image->sprite);
    if (waiting) {
    } else if (image && image->isActiveAndEnabled()) {
      RenderUiItem item = FilledImage(*image, r);
      item.colour.a *= FadeFactor(o, now);
      if (press > 0.0f) item.colour = Shade(item.colour, 1.0f - 0.22f * press);
      if (disabled) item.colour = Shade(item.colour, 0.55f);
      const bool flat = item.image.empty() && !item.texture && !item.round;
      if (flat && !fullScreen && item.colour.a > 0.0f) {
        // Rounded, with a soft shadow under solid panels and buttons.
        float side = std::min(item.rect.w, item.rect.h);
        item.radius = image->fillMethod == UiImage::FillMethod::None ? std::clamp(side * 0.2f, 4.0f * unit, 30.0f * unit)
                                                                    : std::min(side * 0.5f, 10.0f * unit);
        if (item.colour.a >= 0.5f && side >= 24.0f * unit && image->fillMethod == UiImage::FillMethod::None) {
          float lift = (button ? 7.0f : 10.0f) * unit * (1.0f - 0.6f * press);
          RenderUiItem shadow = Rect({item.rect.x, item.rect.y + lift, item.rect.w, item.rect.h},
                                     {0.0f, 0.0f, 0.05f, 0.38f * item.colour.a}, false);
          shadow.radius = item.radius;
          shadow.softness = (button ? 8.0f : 18.0f) * unit;
          // A nearly opaque panel is drawn opaque enough that the shadow's
          // middle, left out, could not show through (2/255 at most).
          if (item.colour.a >= 0.9f) {
            item.colour.a = std::max(item.colour.a, 0.97f);
            shadow.hollow = item.radius + lift + 2.0f;
          }
          frame.ui.push_back(shadow);
        }
        frame.ui.push_back(item);
        if (button && item.colour.a >= 0.5f) {
          // A lighter top half: the face catches the light.
          RenderUiItem shine = Rect({item.rect.x + 3 * unit, item.rect.y + 3 * unit, item.rect.w - 6 * unit,
                                     item.rect.h * 0.45f},
                                    {1.0f, 1.0f, 1.0f, 0.16f * item.colour.a}, false);
          shine.radius = std::max(0.0f, item.radius - 3 * unit);
          frame.ui.push_back(shine);
        }
      } else {
        frame.ui.push_back(item);
      }
    } else if (button) {
      // A button without a picture still needs a face to be seen.
      RenderUiItem face = Rect(r, press > 0 ? glm::vec4{0.55f, 0.55f, 0.6f, 0.9f} : glm::vec4{0.8f, 0.8f, 0.85f, 0.9f});
      face.radius = std::min(r.w, r.h) * 0.2f;
      frame.ui.push_back(face);
    }
    if (o.name == "Lock" && o.GetComponent<UiImage>()) {
      // A locked mission: the padlock over its number.
      float s = std::min(r.w, r.h) * 0.42f;
      frame.ui.push_back(Icon({r.x + (r.w - s) / 2, r.y + r.h * 0.12f, s, s}, "lock", {0.9f, 0.9f, 0.92f, 0.95f}));
    }
    if (button && icon) {
      glm::vec4 ink = disabled ? glm::vec4{0.3f, 0.3f, 0.3f, 1} : glm::vec4{0.08f, 0.08f, 0.1f, 1};
      if (const UiText* label = LabelOf(o)) ink = disabled ? Shade(label->color, 0.6f) : label->color;
      float side = std::min(r.w, r.h);
      switch (icon->place) {
        case IconPlace::Only: {
          float s = side * 0.62f;
          frame.ui.push_back(Icon({r.x + (r.w - s) / 2, r.y + (r.h - s) / 2, s, s}, icon->icon, ink));
          break;
        }
        case IconPlace::Above: {
          float s = std::min(r.w * 0.5f, r.h * 0.5f);
          frame.ui.push_back(Icon({r.x + (r.w - s) / 2, r.y + r.h * 0.12f, s, s}, icon->icon, ink));
          break;
        }
        case IconPlace::Left: {
          float s = side * 0.56f;
          frame.ui.push_back(Icon({r.x + side * 0.24f, r.y + (r.h - s) / 2, s, s}, icon->icon, ink));
          break;
        }
      }
    }
    if (const MinimapOverlay* map = o.GetComponent<MinimapOverlay>(); map && map->isActiveAndEnabled()) {
      float side = std::min(r.w, r.h) * 0.92f;
      PaintMinimap(*map, {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side}, false, frame);
    }
    if (const UiSlider* slider = o.GetComponent<UiSlider>(); slider && slider->isActiveAndEnabled()) {
      float v = slider->normalizedValue();
      RenderRect track{r.x, r.y + r.h * 0.4f, r.w, r.h * 0.2f};
      RenderUiItem back = Rect(track, {0.2f, 0.2f, 0.25f, 0.9f});
      back.radius = track.h / 2;
      frame.ui.push_back(back);
      RenderUiItem fill = Rect({track.x, track.y, track.w * v, track.h}, {0.3f, 0.7f, 1.0f, 1.0f});
      fill.radius = track.h / 2;
      frame.ui.push_back(fill);
      float knob = r.h * 0.8f;
      RenderUiItem knobShadow = Rect({r.x + r.w * v - knob / 2, r.y + r.h * 0.1f + 3 * unit, knob, knob}, {0, 0, 0, 0.35f}, true);
      knobShadow.softness = 6 * unit;
      frame.ui.push_back(knobShadow);
      frame.ui.push_back(Rect({r.x + r.w * v - knob / 2, r.y + r.h * 0.1f, knob, knob}, {0.95f, 0.95f, 1, 1}, true));
    }
    if (const UiText* text = o.GetComponent<UiText>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
      UiCanvas* canvas = d.canvas;
      float factor = canvas ? canvas->ScaleFactor(screen) : 1.0f;
      float px = TypeScale(text->fontSize) * factor * d.scale.y;
      if (px < 1.0f) continue;  // scaled away (a closing pop-up)
      if (icon && icon->place == IconPlace::Only) continue;  // the icon says it
      int align = text->alignment == UiText::Alignment::Left ? -1 : text->alignment == UiText::Alignment::Right ? 1 : 0;
      glm::vec4 colour = disabled || (owner && !owner->GetComponent<UiButton>()->interactable)
                             ? Shade(text->color, 0.6f) : text->color;
      RenderRect box = r;
      if (owner && !button) box = LabelBox(r, icon ? icon->place : IconPlace::None);
      // On a phone's compact layout no text is drawn under a readable
      // size, as far as its box is tall; the renderer still shrinks a text
      // too wide for its box.
      if (canvas && canvas->IsCompact(screen, ui->minimumButtonSize()))
        px = std::max(px, std::min(CompactTextPixels(ui->minimumButtonSize()) * d.scale.y, box.h));
      const std::string shown = Localization::Shown(world, text->text);
      if (o.name == "Stars") {
        PaintStars(shown, box, colour, frame);
        continue;
      }
      if (o.name.rfind("CashText", 0) == 0) {
        // The balance with a coin before it.
        float s = std::min(box.h * 0.62f, px * 1.05f);
        frame.ui.push_back(Icon({box.x + s * 0.4f, box.y + (box.h - s) / 2, s, s}, "coin", {1.0f, 0.82f, 0.2f, colour.a}));
        box = {box.x + s * 1.6f, box.y, box.w - s * 1.9f, box.h};
      }
      frame.ui.push_back(Text(box, shown, px, colour, align));
    }
  }
  std::erase_if(fadeShownAt_, [&](const auto& entry) { return !fadeSeen_.count(entry.first); });
}

float RenderUiPainter::CompactTextPixels(float minimumButton) { return minimumButton * kCompactTextShare; }

// The text sizes snap to one scale, so screens built with near sizes read
// as one design.
float RenderUiPainter::TypeScale(float size) {
  static const float steps[] = {20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 90, 110, 140};
  float best = size;
  float gap = 1e9f;
  for (float s : steps)
    if (std::fabs(s - size) < gap) {
      gap = std::fabs(s - size);
      best = s;
    }
  return gap <= size * 0.08f ? best : size;
}

// A button label's room: the face less a margin each side, and less the
// room its icon takes.
RenderRect RenderUiPainter::LabelBox(RenderRect r, IconPlace place) {
  float side = std::min(r.w, r.h);
  switch (place) {
    case IconPlace::Above: return {r.x + r.w * 0.08f, r.y + r.h * 0.6f, r.w * 0.84f, r.h * 0.32f};
    case IconPlace::Left: {
      float left = side * 0.95f;
      return {r.x + left, r.y, r.w - left - r.w * kLabelMargin, r.h};
    }
    default: return {r.x + r.w * kLabelMargin, r.y, r.w * (1 - 2 * kLabelMargin), r.h};
  }
}

const UiText* RenderUiPainter::LabelOf(const GameObject& button) {
  for (const GameObject* child : button.children())
    if (const UiText* t = child->GetComponent<UiText>()) return t;
  return nullptr;
}

// "★★☆" as three drawn stars, lit or not.
void RenderUiPainter::PaintStars(const std::string& text, RenderRect box, glm::vec4 colour, RenderFrame& frame) {
  std::vector<bool> lit;
  const std::string full = "\u2605", empty = "\u2606";
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, full.size(), full) == 0) {
      lit.push_back(true);
      i += full.size();
    } else if (text.compare(i, empty.size(), empty) == 0) {
      lit.push_back(false);
      i += empty.size();
    } else {
      ++i;
    }
  }
  if (lit.empty()) {
    frame.ui.push_back(Text(box, text, box.h * 0.7f, colour));
    return;
  }
  float s = std::min(box.h, box.w / static_cast<float>(lit.size()));
  float x = box.x + (box.w - s * static_cast<float>(lit.size())) / 2;
  for (bool on : lit) {
    frame.ui.push_back(Icon({x + s * 0.06f, box.y + (box.h - s) / 2, s * 0.88f, s * 0.88f}, on ? "star" : "star-empty",
                            on ? colour : glm::vec4{colour.r, colour.g, colour.b, colour.a * 0.7f}));
    x += s;
  }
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
  RenderUiItem back = Rect(r, {0.1f, 0.1f, 0.12f, 0.85f});
  back.radius = r.h / 2;
  frame.ui.push_back(back);
  frame.ui.push_back(Text(r, shown, px, {1, 1, 1, 1}));
}

}  // namespace hl
