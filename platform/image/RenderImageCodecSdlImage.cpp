// The picture codec over SDL2_image: the body of the desktop's image module
// and, linked in, of the web build's codec.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/image/RenderImageCodec.h"
#include "platform/image/RenderSdlSurface.h"

namespace hl {
namespace {

// Converts between PNG or JPEG data and RenderBitmap through SDL surfaces, and offers both
// directions as one table of function pointers. Callers reach the table through the exported entry
// at the end.
bool Decode(const void* bytes, std::size_t size, RenderBitmap& out, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  // The 1 makes SDL_image close `rw`, on failure too. The stream reads `bytes` in place, so they
  // must last until here.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) {
    error = IMG_GetError();
    return false;
  }
  out = TakeSdlSurface(s);
  if (out.empty()) {
    error = "holds no picture";
    return false;
  }
  return true;
}

bool SavePng(const char* path, const RenderBitmap& bitmap, std::string& error) {
  // The surface borrows the bitmap's pixels, so they must hold height rows of width * 4 bytes;
  // freeing the surface leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.rgba.data()), bitmap.width,
                                                      bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok = IMG_SavePNG(s, path) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

const RenderImageCodecFunctions kFunctions{&Decode, &SavePng};

}  // namespace
}  // namespace hl

// C linkage keeps the name equal to kRenderImageCodecEntry, by which the module loader looks it
// up.
extern "C" __attribute__((visibility("default"))) const hl::RenderImageCodecFunctions* houndline_image_codec() {
  return &hl::kFunctions;
}
