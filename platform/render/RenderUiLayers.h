// Cheaper ways to draw UI items that leave the picture as it was: items
// wholly off the picture are not drawn at all, and a soft shadow followed
// by the flat box that casts it can go out as one shape that blends both
// in the shader, instead of shading the box's pixels twice (a software
// rasteriser pays for every blended pixel).
#pragma once

#include "platform/render/RenderFrame.h"

namespace hl {

struct RenderUiLayers {
  // Nothing of `item` (its edge softness and rotation included) falls on a
  // picture `width` x `height` pixels.
  static bool OffScreen(const RenderUiItem& item, float width, float height);

  // Whether the item is drawn as a flat shape (a rounded box by its
  // distance field) rather than a picture or text.
  static bool FlatShape(const RenderUiItem& item);

  // `shadow` followed by `box` can be drawn as one: both flat, unrotated,
  // the shadow soft and the box not, neither hollow, and the box's middle
  // (at full strength) lying on the shadow's, which is where drawing twice
  // costs most.
  static bool ShadowUnderBox(const RenderUiItem& shadow, const RenderUiItem& box);

  // How far inside its rectangle a rounded box of corner radius `radius`
  // and edge softness `softness` (both as drawn: the radius at most half
  // the shorter side, the softness at least 1) is at full strength all
  // round, with a pixel to spare: its middle can then go out as a flat
  // colour. Less than the radius: a rectangle's corners lie inside the
  // rounded corners' arcs.
  static float FullCoverageInset(float radius, float softness);
};

}  // namespace hl
