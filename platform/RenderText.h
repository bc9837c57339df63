// Text to pixels with the system's DejaVu fonts: white glyphs on a clear
// background, so the renderer can colour them at draw time.
#pragma once

#include <string>

#include "platform/RenderBitmap.h"

namespace hl {

class RenderText {
 public:
  // Multi-line text (split at '\n'), or wrapped at `wrapWidth` pixels when
  // that is above 0. An empty result when no font could be opened.
  static RenderBitmap Rasterize(const std::string& utf8, int pixelSize, bool bold, int wrapWidth = 0);
  static bool Available();
  // Closes the fonts (before the process ends).
  static void Shutdown();
};

}  // namespace hl
