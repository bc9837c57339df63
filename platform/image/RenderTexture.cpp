// Texture ids are unique for the process, so caches keyed by them never
// confuse a new texture with a freed one.
#include "platform/image/RenderTexture.h"

#include <atomic>

namespace hl {
namespace {
std::atomic<uint64_t> nextTextureId{1};
}

RenderTexture::RenderTexture() : id_(nextTextureId.fetch_add(1)) {}
RenderTexture::RenderTexture(RenderBitmap bitmap) : id_(nextTextureId.fetch_add(1)), bitmap_(std::move(bitmap)) {}

void RenderTexture::Set(RenderBitmap bitmap) {
  bitmap_ = std::move(bitmap);
  ++version_;
}

}  // namespace hl
