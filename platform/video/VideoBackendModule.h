// The contract between the video facade and its libav module
// (libhoundline-video.so): the module's entry point hands back these
// functions, which the facade's VideoDecoder::Open and VideoEncoder::Create
// forward to.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/video/VideoDecoder.h"

namespace hl {

struct VideoBackendFunctions {
  std::unique_ptr<VideoDecoder> (*open)(const std::string& path, std::string& error, int maxWidth, int maxHeight);
  std::unique_ptr<VideoEncoder> (*create)(const std::string& path, int width, int height, int frameRate,
                                          std::string& error, int bitRate, int rotation);
  std::string (*checkBytes)(std::string_view bytes);
};

inline constexpr const char* kVideoBackendModule = "video";
inline constexpr const char* kVideoBackendEntry = "houndline_video_backend";

}  // namespace hl
