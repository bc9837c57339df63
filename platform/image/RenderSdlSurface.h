// SDL surfaces to RenderBitmaps, for the backends that decode or draw
// through SDL (pictures, text).
#pragma once

#include "platform/image/RenderBitmap.h"

struct SDL_Surface;

namespace hl {

// Converts to RGBA and frees `surface`; an empty bitmap when it is null or
// cannot be converted.
RenderBitmap TakeSdlSurface(SDL_Surface* surface);

}  // namespace hl
