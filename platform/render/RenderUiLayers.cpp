// A shadow and its box are paired when they share a middle, found from the
// distance field the shape program draws: a rounded box of corner radius r
// and edge softness s is at full strength max(r, s / 2) inside its rectangle.
#include "platform/render/RenderUiLayers.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {

// The corner radius the shape program draws with.
float DrawnRadius(const RenderUiItem& item) {
  return std::clamp(item.round ? 1e6f : item.radius, 0.0f, std::min(item.rect.w, item.rect.h) / 2);
}

// How far inside its rectangle a shape is at full strength, with a pixel
// to spare for rounding.
float FullInset(const RenderUiItem& item) {
  return std::max(DrawnRadius(item), std::max(1.0f, item.softness) / 2) + 1.0f;
}

constexpr float kSmallestMiddle = 8.0f;  // pixels a side; below, not worth a draw of its own

}  // namespace

float RenderUiLayers::FullCoverageInset(float radius, float softness) {
  // Coverage is full where the distance field is at most -softness / 2.
  // The field is convex, so over a rectangle it peaks at a corner; a
  // corner e inside both edges lies sqrt(2) * (radius - e) - radius from
  // the rounded edge when e < radius.
  const float half = softness / 2;
  return std::max(half, radius - (radius - half) / std::sqrt(2.0f)) + 1.0f;
}

bool RenderUiLayers::OffScreen(const RenderUiItem& item, float width, float height) {
  float reachX = item.rect.w / 2, reachY = item.rect.h / 2;
  if (item.rotation != 0.0f) reachX = reachY = std::hypot(reachX, reachY);
  const float grow = std::max(1.0f, item.softness) + 1.0f;
  reachX += grow;
  reachY += grow;
  const float cx = item.rect.x + item.rect.w / 2, cy = item.rect.y + item.rect.h / 2;
  return cx + reachX <= 0.0f || cy + reachY <= 0.0f || cx - reachX >= width || cy - reachY >= height;
}

bool RenderUiLayers::FlatShape(const RenderUiItem& item) {
  return item.kind == RenderUiItem::Kind::Rect ||
         (item.kind == RenderUiItem::Kind::Image && !item.texture && item.image.empty());
}

bool RenderUiLayers::ShadowUnderBox(const RenderUiItem& shadow, const RenderUiItem& box) {
  if (!FlatShape(shadow) || !FlatShape(box)) return false;
  if (shadow.softness <= 0.0f || box.softness > 0.0f || shadow.hollow > 0.0f || box.hollow > 0.0f) return false;
  if (shadow.rotation != 0.0f || box.rotation != 0.0f) return false;
  if (shadow.colour.a <= 0.0f || box.colour.a <= 0.0f) return false;
  const float ms = FullInset(shadow), mb = FullInset(box);
  const float x0 = std::max(shadow.rect.x + ms, box.rect.x + mb);
  const float y0 = std::max(shadow.rect.y + ms, box.rect.y + mb);
  const float x1 = std::min(shadow.rect.x + shadow.rect.w - ms, box.rect.x + box.rect.w - mb);
  const float y1 = std::min(shadow.rect.y + shadow.rect.h - ms, box.rect.y + box.rect.h - mb);
  return x1 - x0 >= kSmallestMiddle && y1 - y0 >= kSmallestMiddle;
}

}  // namespace hl
