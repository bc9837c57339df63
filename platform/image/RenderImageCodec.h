// The picture codec behind RenderImageFile: PNG and JPEG decoding and PNG
// writing over SDL2_image. On the desktop it is a module of ours
// (libhoundline-image.so) opened by the first picture decoded or saved, so
// a start that shows no picture (the consent screen) never maps SDL2_image
// and its format libraries; the web build links the same functions in.
#pragma once

#include <cstddef>
#include <string>

#include "platform/image/RenderBitmap.h"

namespace hl {

struct RenderImageCodecFunctions {
  // The picture held in `bytes` as RGBA; false with `error`.
  bool (*decode)(const void* bytes, std::size_t size, RenderBitmap& out, std::string& error);
  // Writes `bitmap` (whole RGBA rows, top down) to `path` as PNG; false with `error`.
  bool (*savePng)(const char* path, const RenderBitmap& bitmap, std::string& error);
};

inline constexpr const char* kRenderImageCodecModule = "image";
inline constexpr const char* kRenderImageCodecEntry = "houndline_image_codec";

// The codec, opened on first use; null with `error` when it cannot be. Any thread.
const RenderImageCodecFunctions* RenderImageCodec(std::string& error);

}  // namespace hl
