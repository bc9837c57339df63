// An RGBA picture in memory, rows top to bottom, 4 bytes a pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace hl {

struct RenderBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // How many different colours the picture holds, counted up to `limit`.
  int DistinctColours(int limit = 1 << 20) const;
};

}  // namespace hl
