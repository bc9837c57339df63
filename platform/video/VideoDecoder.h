// Decoding of a video file's picture, frame by frame, into RGBA bitmaps.
// Sound is not decoded. Open fails with a clear reason for a file that is
// missing, is not a video, is cut short before its index, or has no video
// stream. One backend (libav).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image/RenderBitmap.h"

namespace hl {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;     // frames a second
  uint64_t frameCount = 0;  // as the file declares it, else from its duration
  double duration = 0;      // seconds
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;

  // Null (with `error`) when the file cannot be played.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);

  virtual const VideoInfo& info() const = 0;
  // Decodes the next frame and converts it into `out` (sized to the video);
  // with a null `out` the frame is decoded but not converted (a dropped
  // frame). False at the end of the stream, or on a damaged frame past
  // which nothing decodes (then error() says why).
  virtual bool Next(RenderBitmap* out) = 0;
  // Back to the first frame.
  virtual bool Rewind() = 0;
  virtual const std::string& error() const = 0;
};

// Writes RGBA frames as an MP4 (MPEG-4 part 2) video: the game's own
// built-in clips and test clips are made with it.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;
  // Null (with `error`) when the file cannot be created.
  static std::unique_ptr<VideoEncoder> Create(const std::string& path, int width, int height, int frameRate,
                                              std::string& error, int bitRate = 300000);
  // Each frame must have the size given at creation.
  virtual bool Add(const RenderBitmap& frame) = 0;
  // Flushes the encoder and writes the file's index.
  virtual bool Finish() = 0;
  virtual const std::string& error() const = 0;
};

}  // namespace hl
