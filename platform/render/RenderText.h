// Text to pixels with the system's DejaVu fonts: white glyphs on a clear
// background, so the renderer can colour them at draw time.
#pragma once

#include <string>

#include "platform/image/RenderBitmap.h"

namespace hl {

class RenderText {
 public:
  // Multi-line text (split at '\n'), and wrapped at `wrapWidth` pixels when
  // that is above 0; lines are aligned left (-1), centred (0) or right (1).
  // An empty result when no font could be opened.
  static RenderBitmap Rasterize(const std::string& utf8, int pixelSize, bool bold, int wrapWidth = 0, int align = 0);
  static bool Available();
  // Closes the fonts (before the process ends).
  static void Shutdown();
};

}  // namespace hl
