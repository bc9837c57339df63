// A picture in memory that UI images can show: a decoded PNG, or the frame a
// video player draws into. Its id names it for the renderer's cache and its
// version rises with every change of the pixels, so a front end uploads a
// playing video again only when a new frame has arrived.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/image/RenderBitmap.h"

namespace hl {

class RenderTexture {
 public:
  RenderTexture();
  explicit RenderTexture(RenderBitmap bitmap);

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  int width() const { return bitmap_.width; }
  int height() const { return bitmap_.height; }
  bool empty() const { return bitmap_.empty(); }
  const RenderBitmap& bitmap() const { return bitmap_; }

  // Replaces the pixels (and the size).
  void Set(RenderBitmap bitmap);
  // For writers that fill the pixels in place: edit, then Touch.
  RenderBitmap& Edit() { return bitmap_; }
  void Touch() { ++version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 1;
  RenderBitmap bitmap_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace hl
