// Layout of UI rectangles: each element's frame sits at its pivot in the
// parent's frame, scaled by its transform, so nested pop-ups shrink their
// children with them.
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/UiCanvas.h"

namespace hl {
namespace {

// Finds an element's box by walking from just below its canvas down to it, carrying an origin, a
// scale and the current rectangle in its own frame. Each step takes its numbers from the object's
// UiRect, normal or compact, or from these defaults, which stretch over the parent. Nothing is
// cached, so a moved or rescaled ancestor shows in the next call. The compact setters copy the
// pivot and position they find, so set those first.
struct Layout {
  glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, sizeDelta{0.0f}, shift{0.0f};
};

Layout LayoutOf(const GameObject& o, bool compact) {
  Layout l;
  if (auto* r = o.GetComponent<UiRect>()) {
    if (compact && r->compact) {
      const UiRect::Placement& p = *r->compact;
      return {p.anchorMin, p.anchorMax, p.pivot, p.sizeDelta, p.shift};
    }
    l.anchorMin = r->anchorMin;
    l.anchorMax = r->anchorMax;
    l.pivot = r->pivot;
    l.sizeDelta = r->sizeDelta;
  }
  return l;
}

// The objects from just below the canvas down to `object`.
std::vector<const GameObject*> ChainBelowCanvas(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // Stops before adding the canvas's own object, so its transform is never applied; for that
    // object the chain is empty and CanvasBox returns the whole canvas.
    if (o->GetComponent<UiCanvas>()) break;
    chain.push_back(o);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace

UiRect& UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin = min;
  anchorMax = max;
  return *this;
}

UiRect& UiRect::SetSize(glm::vec2 size) {
  sizeDelta = size;
  return *this;
}

UiRect& UiRect::SetPosition(glm::vec2 anchored) {
  transform().localPosition.x = anchored.x;
  transform().localPosition.y = anchored.y;
  return *this;
}

glm::vec2 UiRect::anchoredPosition() const { return {transform().localPosition.x, transform().localPosition.y}; }

UiRect& UiRect::SetCompact(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  // Storing a difference keeps slides working: at x 100 with a compact x of 20 the shift is -80,
  // so a slide to 150 shows at 70.
  compact = Placement{anchor, anchor, pivot, size, position - anchoredPosition()};
  return *this;
}

UiRect& UiRect::SetCompactSpan(glm::vec2 min, glm::vec2 max) {
  compact = Placement{min, max, pivot, {0.0f, 0.0f}, -anchoredPosition()};
  return *this;
}

UiRect& UiRect::HideWhenCompact() {
  compact = Placement{anchorMin, anchorMax, pivot, sizeDelta, {0.0f, 0.0f}, false};
  return *this;
}

UiBox UiRect::CanvasBox(const GameObject& object, glm::vec2 canvasSize, bool compact) {
  // Canvas point = origin + scale * local point of the current frame.
  glm::vec2 origin{0.0f}, scale{1.0f};
  glm::vec2 rmin{0.0f}, rmax = canvasSize;  // current rectangle in its own frame
  for (const GameObject* o : ChainBelowCanvas(object)) {
    Layout l = LayoutOf(*o, compact);
    glm::vec2 amin = rmin + (rmax - rmin) * l.anchorMin;
    glm::vec2 amax = rmin + (rmax - rmin) * l.anchorMax;
    glm::vec2 size = (amax - amin) + l.sizeDelta;
    // With a parent 1000 wide, anchors and pivot 0.5, sizeDelta 200 and x 30, the pivot lands at
    // 530; at scale 0.5 the box runs from 480 to 580.
    glm::vec2 pivotAt = amin + (amax - amin) * l.pivot +
                        glm::vec2(o->transform.localPosition.x, o->transform.localPosition.y) + l.shift;
    // Must come before the scale update: pivotAt is in the parent's frame, while the element's own
    // scale applies only from its pivot inwards.
    origin += scale * pivotAt;
    scale *= glm::vec2(o->transform.localScale.x, o->transform.localScale.y);
    rmin = -size * l.pivot;
    rmax = size * (glm::vec2(1.0f) - l.pivot);
  }
  glm::vec2 a = origin + scale * rmin, b = origin + scale * rmax;
  // A negative scale swaps the corners, and UiBox::Contains needs min below max.
  return {glm::min(a, b), glm::max(a, b)};
}

glm::vec2 UiRect::CanvasScale(const GameObject& object) {
  glm::vec2 scale{1.0f};
  for (const GameObject* o : ChainBelowCanvas(object))
    scale *= glm::vec2(o->transform.localScale.x, o->transform.localScale.y);
  return scale;
}

bool UiRect::ShownOnScreen(const GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  glm::vec2 s = CanvasScale(*object);
  return s.x != 0.0f && s.y != 0.0f;
}

std::string UiRect::WhyNotTouchable(const Component& control, bool interactable) {
  const GameObject* o = control.gameObject();
  if (!o || !o->activeInHierarchy()) return "inactive";
  // Tested after the active check, since ShownOnScreen is also false for inactive objects.
  if (!ShownOnScreen(o)) return "scaled to 0";
  if (!interactable || !control.enabled()) return "not pressable";
  return "";
}

void UiRect::Inspect(Inspector& in) {
  in.Field("anchorMin", anchorMin);
  in.Field("anchorMax", anchorMax);
  in.Field("pivot", pivot);
  in.Field("sizeDelta", sizeDelta);
  in.Field("anchoredPosition", anchoredPosition());
  in.Field("compact", compact.has_value());
}

}  // namespace hl
