// UI routing: draw order, hit tests and presses. The draw order is the
// hierarchy order under each canvas, canvases by sorting order, so the hit
// test walks the same list from the front.
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

bool HasUi(const GameObject& o) {
  return o.GetComponent<UiImage>() || o.GetComponent<UiText>() || o.GetComponent<UiButton>() ||
         o.GetComponent<UiSlider>();
}

// Whether the element stops a tap that reaches it.
bool CatchesTaps(const GameObject& o) {
  if (auto* img = o.GetComponent<UiImage>(); img && img->enabled() && img->raycastTarget) return true;
  if (auto* b = o.GetComponent<UiButton>(); b && b->enabled()) return true;
  if (auto* s = o.GetComponent<UiSlider>(); s && s->enabled()) return true;
  return false;
}

// A map of screen points, p * scale + offset, by which buttons drawn under
// the minimum size grow about their centres, their labels with them.
struct Growth {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  float text = 1.0f;  // how much larger labels are set
  UiBox Apply(const UiBox& b) const { return {b.min * scale + offset, b.max * scale + offset}; }
};

// How one canvas is laid out on this screen.
struct CanvasLayout {
  UiCanvas* canvas;
  glm::vec2 size;       // in canvas units
  float factor;         // screen pixels a canvas unit
  bool compact;         // elements take their compact placements
  float minimumButton;  // buttons grow to this many pixels; 0: they keep their size
};

void Collect(GameObject* o, GameObject* root, const CanvasLayout& layout, Growth growth,
             std::vector<UiDrawItem>& out) {
  if (!o->activeSelf() || o->destroyed()) return;
  if (o != root) {
    if (o->GetComponent<UiCanvas>()) return;  // a nested canvas draws on its own
    if (o->transform.localScale.x == 0.0f || o->transform.localScale.y == 0.0f) return;
  }
  if (auto* rect = o->GetComponent<UiRect>(); rect && rect->HiddenWhen(layout.compact)) return;
  if (HasUi(*o)) {
    UiBox box = UiRect::CanvasBox(*o, layout.size, layout.compact);
    glm::vec2 scale = UiRect::CanvasScale(*o);
    box = growth.Apply({box.min * layout.factor, box.max * layout.factor});
    const float minimumButton = layout.minimumButton;
    if (minimumButton > 0.0f && o->GetComponent<UiButton>()) {
      // Measured at rest, so a button that a tween scales in or out keeps
      // its proportions on the way.
      glm::vec2 rest = box.size() / glm::max(glm::abs(scale), glm::vec2{1e-6f});
      glm::vec2 k = glm::max(glm::vec2{minimumButton} / glm::max(rest, glm::vec2{1e-6f}), glm::vec2{1.0f});
      if (k.x > 1.0f || k.y > 1.0f) {
        glm::vec2 c = box.center();
        growth.scale *= k;
        growth.offset = (growth.offset - c) * k + c;
        growth.text *= std::min(k.x, k.y);
        box = {c + (box.min - c) * k, c + (box.max - c) * k};
      }
    }
    out.push_back({o, layout.canvas, box, scale * growth.text});
  }
  for (GameObject* child : o->children()) Collect(child, root, layout, growth, out);
}

// The topmost of `items` (in drawing order) that catches a tap at `p`.
const UiDrawItem* Catcher(const std::vector<UiDrawItem>& items, glm::vec2 p) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (CatchesTaps(*it->object) && it->screenBox.Contains(p)) return &*it;
  return nullptr;
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
  if (auto* s = world.GetSystem<UiSystem>()) return *s;
  return *world.AddSystem(std::make_unique<UiSystem>());
}

std::vector<UiDrawItem> UiSystem::DrawList(World& world) const {
  std::vector<UiCanvas*> canvases = world.FindObjectsOfType<UiCanvas>();
  std::erase_if(canvases, [](UiCanvas* c) { return !c->enabled(); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](UiCanvas* a, UiCanvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiDrawItem> out;
  for (UiCanvas* c : canvases) {
    const bool compact = c->IsCompact(screen_, minimumButton_);
    const CanvasLayout layout{c, c->CanvasSize(screen_), c->ScaleFactor(screen_), compact,
                              compact || c->growsSmallButtons ? minimumButton_ : 0.0f};
    Collect(c->gameObject(), c->gameObject(), layout, Growth{}, out);
  }
  return out;
}

UiBox UiSystem::FreeCorner(World& world, glm::vec2 size, float margin, const UiBox* preferred) const {
  std::vector<UiBox> taken;
  const float screenArea = screen_.x * screen_.y;
  for (const UiDrawItem& d : DrawList(world)) {
    glm::vec2 s = d.screenBox.size();
    if (s.x * s.y >= 0.5f * screenArea) continue;  // a backdrop: everything lies on one
    taken.push_back(d.screenBox);
  }
  auto covered = [&](const UiBox& b) {
    float area = 0.0f;
    for (const UiBox& t : taken) {
      glm::vec2 lo = glm::max(b.min, t.min), hi = glm::min(b.max, t.max);
      if (hi.x > lo.x && hi.y > lo.y) area += (hi.x - lo.x) * (hi.y - lo.y);
    }
    return area;
  };
  if (preferred && preferred->min.x >= 0.0f && preferred->min.y >= 0.0f && preferred->max.x <= screen_.x &&
      preferred->max.y <= screen_.y && covered(*preferred) == 0.0f)
    return *preferred;
  const glm::vec2 lo{margin, margin}, hi = screen_ - size - glm::vec2{margin};
  const float middle = (screen_.x - size.x) * 0.5f;
  const glm::vec2 places[] = {lo, {hi.x, lo.y}, {lo.x, hi.y}, hi, {middle, lo.y}, {middle, hi.y}};
  UiBox best;
  float bestCover = -1.0f;
  for (glm::vec2 at : places) {
    UiBox b{at, at + size};
    float c = covered(b);
    if (c == 0.0f) return b;
    if (bestCover < 0.0f || c < bestCover) {
      best = b;
      bestCover = c;
    }
  }
  return best;
}

UiButton* UiSystem::HitTest(World& world, glm::vec2 screenPoint) const {
  UiButton* b = ButtonUnder(world, screenPoint);
  return b && b->IsPressable() ? b : nullptr;
}

UiButton* UiSystem::ButtonUnder(World& world, glm::vec2 screenPoint) const {
  std::vector<UiDrawItem> items = DrawList(world);
  const UiDrawItem* top = Catcher(items, screenPoint);
  if (!top) return nullptr;
  // The tap belongs to the button on this element or the nearest one above it.
  for (GameObject* o = top->object; o; o = o->parent()) {
    if (auto* b = o->GetComponent<UiButton>(); b && b->enabled()) return b;
    if (o == top->canvas->gameObject()) break;
  }
  return nullptr;
}

GameObject* UiSystem::CatcherAt(World& world, glm::vec2 screenPoint) const {
  std::vector<UiDrawItem> items = DrawList(world);
  const UiDrawItem* top = Catcher(items, screenPoint);
  return top ? top->object : nullptr;
}

std::string UiSystem::PressByName(World& world, std::string_view objectName) {
  GameObject* o = world.FindObject(objectName);
  if (!o) return "no object named \"" + std::string(objectName) + "\"";
  auto* b = o->GetComponent<UiButton>();
  if (!b) return "\"" + std::string(objectName) + "\" has no button";
  std::string why = b->WhyNotPressable();
  if (!why.empty()) return "\"" + std::string(objectName) + "\" is " + why;
  b->Press();
  return "";
}

void UiSystem::OnFrame(World& world) {
  std::vector<InputEvent> taps = world.input().Taps();
  for (const InputEvent& e : taps) {
    if (e.kind == InputEvent::Kind::Tap) {
      // A switched-off button hears of the press (and may keep it).
      if (UiButton* b = ButtonUnder(world, {e.x, e.y})) b->Press();
    } else if (e.kind == InputEvent::Kind::PressButton) {
      std::string why = PressByName(world, e.name);
      if (!why.empty()) Log::Warning("press refused: " + why);
    }
  }
}

}  // namespace hl
