// RenderFrame bookkeeping.
#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace hl {

// Supplies the quality presets, answers questions about a filled frame and empties it for the next
// build. Levels outside 0..2 take the nearest preset: -1 gives Low, 7 gives High.
RenderQuality RenderQuality::ForLevel(int level) {
  switch (std::clamp(level, 0, 2)) {
    case 0: return {0, false, 90.0f, 1e6f, 0.25f, 0, 0.0f};  // every curve coarse, a thin dust, no shadows
    case 1: return {2, true, 150.0f, 0.06f, 0.6f, 1024, 30.0f};
    default: return {4, true, 260.0f, 0.035f, 1.0f, 2048, 50.0f};
  }
}

bool RenderShadowMap::empty() const {
  for (const auto& list : casters)
    if (!list.empty()) return false;
  return true;
}

// Shadow casters, panels and culled parts are not counted.
std::size_t RenderFrame::InstanceCount() const {
  std::size_t n = 0;
  for (const auto& list : opaque) n += list.size();
  for (const auto& list : transparent) n += list.size();
  return n;
}

std::optional<std::size_t> RenderFrame::ScreenCover() const {
  // Goes from the last drawn item back, so the first match is the topmost cover.
  for (std::size_t i = ui.size(); i-- > 0;) {
    const RenderUiItem& item = ui[i];
    bool flat = item.kind == RenderUiItem::Kind::Rect ||
                (item.kind == RenderUiItem::Kind::Image && !item.texture && item.image.empty());
    // Half a pixel of slack at each edge: at width 1920 the right edge need only reach 1919.5.
    if (flat && item.colour.a >= 0.999f && item.rotation == 0.0f && !item.round && item.radius <= 0.0f &&
        item.softness <= 0.0f && item.rect.x <= 0.5f && item.rect.y <= 0.5f &&
        item.rect.x + item.rect.w >= static_cast<float>(width) - 0.5f &&
        item.rect.y + item.rect.h >= static_cast<float>(height) - 0.5f)
      return i;
  }
  return std::nullopt;
}

void RenderFrame::Clear() {
  for (auto& list : opaque) list.clear();
  for (auto& list : transparent) list.clear();
  ui.clear();
  panels.clear();
  // FitShadowMap returns early when nothing casts, so without this the previous frame's size would
  // linger.
  shadow.size = 0;
  for (auto& list : shadow.casters) list.clear();
  fade = glm::vec4(0.0f);
  hasCamera = false;
  culled = 0;
}

}  // namespace hl
