// RenderFrame bookkeeping.
#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace hl {

RenderQuality RenderQuality::ForLevel(int level) {
  switch (std::clamp(level, 0, 2)) {
    case 0: return {0, false, 90.0f};
    case 1: return {2, true, 150.0f};
    default: return {4, true, 260.0f};
  }
}

std::size_t RenderFrame::InstanceCount() const {
  std::size_t n = 0;
  for (const auto& list : opaque) n += list.size();
  for (const auto& list : transparent) n += list.size();
  return n;
}

void RenderFrame::Clear() {
  for (auto& list : opaque) list.clear();
  for (auto& list : transparent) list.clear();
  ui.clear();
  panels.clear();
  fade = glm::vec4(0.0f);
  hasCamera = false;
  culled = 0;
}

}  // namespace hl
