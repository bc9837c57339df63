// Picture statistics for screenshots and their checks.
#include "platform/image/RenderBitmap.h"

#include <unordered_set>

namespace hl {

// Collects each pixel's red, green and blue in a set, leaving alpha out, and stops scanning as
// soon as the set reaches `limit`.
int RenderBitmap::DistinctColours(int limit) const {
  std::unordered_set<uint32_t> seen;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    uint32_t c = uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | uint32_t(rgba[i + 2]);
    seen.insert(c);
    if (static_cast<int>(seen.size()) >= limit) break;
  }
  return static_cast<int>(seen.size());
}

}  // namespace hl
