// RenderImageFile over SDL2_image.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/RenderImageFile.h"
#include "platform/render/RenderSdlSurface.h"

namespace hl {

std::optional<RenderBitmap> RenderImageFile::Load(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    Log::Error("RenderImageFile: cannot read " + path + ": " + IMG_GetError());
    return std::nullopt;
  }
  RenderBitmap out = TakeSdlSurface(s);
  if (out.empty()) return std::nullopt;
  return out;
}

bool RenderImageFile::SavePng(const std::string& path, const RenderBitmap& bitmap) {
  // The surface below reads height rows of width * 4 bytes straight from rgba, so a shorter buffer
  // has to be refused first.
  if (bitmap.empty() || bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
    Log::Error("RenderImageFile: nothing to save to " + path);
    return false;
  }
  // The surface borrows the bitmap's pixels without copying, so the bitmap must outlive it. The
  // const_cast is there because SDL takes a non-const pointer; saving just reads them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.rgba.data()), bitmap.width,
                                                      bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("RenderImageFile: cannot write " + path + ": " + IMG_GetError());
  // Frees the surface alone; the pixels still belong to the bitmap.
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace hl
