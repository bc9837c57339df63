// The browser build's video facade. Decoding belongs to the page's own
// video element (drawn into the player's texture), which is not wired to
// VideoDecoder's frame-by-frame contract yet; until it is, every open,
// check and encode fails with this one reason, so players report an error
// and the promotions fall back to their still pictures, as they do for a
// file that does not play.
#include "platform/video/VideoDecoder.h"

namespace hl {
namespace {

constexpr const char* kNoDecoder = "no video decoder in the browser build yet";

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string&, std::string& error, int, int) {
  error = kNoDecoder;
  return nullptr;
}

std::string VideoDecoder::CheckBytes(std::string_view) { return kNoDecoder; }

std::unique_ptr<VideoEncoder> VideoEncoder::Create(const std::string&, int, int, int, std::string& error, int, int) {
  error = kNoDecoder;
  return nullptr;
}

}  // namespace hl
