// The rectangle of a UI element inside its parent: anchors, pivot and size,
// with the object's Transform giving the anchored position (local x, y: what
// panel slides tween) and the scale (what pop-up tweens change). Rotation
// plays no part in UI layout.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace hl {

// An axis-aligned box in canvas units, origin at the canvas's lower left.
struct UiBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

class UiRect : public Component {
  HL_COMPONENT(UiRect)

 public:
  // Fractions of the parent's rectangle. Equal min and max anchor a point;
  // different ones stretch the element with its parent.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  // The point of the element that sits at its anchored position, and about
  // which it scales.
  glm::vec2 pivot{0.5f};
  // Size beyond the anchors' span (the whole size for a point anchor).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Where the element goes on a compact canvas (a phone's screen, see
  // UiCanvas::IsCompact): its own anchors, pivot and size, and a shift of
  // its anchored position, so that whatever moves the element (a panel's
  // slide) moves it alike on both. Unset: the element keeps its layout.
  struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{0.0f};
    glm::vec2 shift{0.0f};
    // False: left out on a compact canvas (neither drawn nor touched), with
    // everything under it; for extras that a phone's screen has no room for.
    bool shown = true;
  };
  std::optional<Placement> compact;

  // Convenience setters for scene builders.
  UiRect& SetAnchors(glm::vec2 min, glm::vec2 max);
  UiRect& SetSize(glm::vec2 size);
  UiRect& SetPosition(glm::vec2 anchored);  // writes transform().localPosition x, y
  glm::vec2 anchoredPosition() const;
  // The compact placement: anchored at `anchor` (a point; the pivot stays),
  // at `position` where the element now sits at its anchoredPosition().
  UiRect& SetCompact(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // The same, as fractions of the parent (a stretched element).
  UiRect& SetCompactSpan(glm::vec2 min, glm::vec2 max);
  UiRect& HideWhenCompact();
  // Whether the element is left out on a compact canvas.
  bool HiddenWhen(bool compactCanvas) const { return compactCanvas && compact && !compact->shown; }

  // The element's box on its canvas, with every ancestor's position and
  // scale applied; with `compact`, the compact placements where elements
  // have one. An object without a UiRect lays out as one stretched over its
  // parent.
  static UiBox CanvasBox(const GameObject& object, glm::vec2 canvasSize, bool compact = false);
  // The product of the x and y scales from the object up to its canvas: 0
  // when any of them is 0 (a closed pop-up).
  static glm::vec2 CanvasScale(const GameObject& object);
  // Whether `object` is on screen: active and not scaled to 0 anywhere below
  // its canvas (a closed pop-up stays active at scale 0).
  static bool ShownOnScreen(const GameObject* object);
  // Why a control on this component's object cannot be touched: empty when
  // it can, else "inactive", "scaled to 0" or "not pressable".
  static std::string WhyNotTouchable(const Component& control, bool interactable);

  void Inspect(Inspector& in) override;
};

}  // namespace hl
