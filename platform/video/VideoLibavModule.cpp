// The desktop's video facade: loads the libav module on the first open or
// encode, so a run that plays no video never maps libav.
#include "platform/core/BackendModule.h"
#include "platform/video/VideoBackendModule.h"

namespace hl {
namespace {

const VideoBackendFunctions* Functions(std::string& error) {
  using EntryFn = const VideoBackendFunctions* (*)();
  auto entry = reinterpret_cast<EntryFn>(BackendModule::Entry(kVideoBackendModule, kVideoBackendEntry, &error));
  return entry ? entry() : nullptr;
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error, int maxWidth,
                                                 int maxHeight) {
  const VideoBackendFunctions* f = Functions(error);
  return f ? f->open(path, error, maxWidth, maxHeight) : nullptr;
}

std::string VideoDecoder::CheckBytes(std::string_view bytes) {
  std::string error;
  const VideoBackendFunctions* f = Functions(error);
  return f ? f->checkBytes(bytes) : "no video backend: " + error;
}

std::unique_ptr<VideoEncoder> VideoEncoder::Create(const std::string& path, int width, int height, int frameRate,
                                                   std::string& error, int bitRate, int rotation) {
  const VideoBackendFunctions* f = Functions(error);
  return f ? f->create(path, width, height, frameRate, error, bitRate, rotation) : nullptr;
}

}  // namespace hl
