// Surface conversion shared by the SDL-based backends.
#include "platform/image/RenderSdlSurface.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace hl {

// Repacks an SDL surface as tight RGBA rows; the input surface is consumed whether or not the
// conversion works, so the caller must not use it again.
RenderBitmap TakeSdlSurface(SDL_Surface* surface) {
  RenderBitmap out;
  if (!surface) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(surface);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // SDL may pad its rows, so each source row starts at a multiple of pitch, not of width * 4.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    std::copy(row, row + out.width * 4, out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * out.width * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace hl
