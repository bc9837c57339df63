// The video facade of the web build that links the libav backend in (the
// command-line game under Node, which has no shared modules to load): the
// same backend functions the desktop's module hands back, called directly.
#include "platform/video/VideoBackendModule.h"

extern "C" const hl::VideoBackendFunctions* houndline_video_backend();

namespace hl {

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error, int maxWidth,
                                                 int maxHeight) {
  return houndline_video_backend()->open(path, error, maxWidth, maxHeight);
}

std::string VideoDecoder::CheckBytes(std::string_view bytes) { return houndline_video_backend()->checkBytes(bytes); }

std::unique_ptr<VideoEncoder> VideoEncoder::Create(const std::string& path, int width, int height, int frameRate,
                                                   std::string& error, int bitRate, int rotation) {
  return houndline_video_backend()->create(path, width, height, frameRate, error, bitRate, rotation);
}

}  // namespace hl
