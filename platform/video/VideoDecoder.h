// Decoding of a video file's picture, frame by frame, into RGBA bitmaps.
// Sound is not decoded. Open fails with a clear reason for a file that is
// missing, is not a video, is cut short before its index, or has no video
// stream. Backends: libav (the desktop, and the command-line game under
// Node) and the browser's own decoder (the page, VideoWeb.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image/RenderBitmap.h"

namespace hl {

struct VideoInfo {
  int width = 0;   // of the pictures Next gives (the stream's, or fitted into the limit)
  int height = 0;
  int streamWidth = 0;  // as the stream stores them
  int streamHeight = 0;
  double frameRate = 0;     // frames a second
  uint64_t frameCount = 0;  // as the file declares it, else from its duration
  double duration = 0;      // seconds
  int rotation = 0;         // clockwise degrees (0, 90, 180, 270) the pictures are turned to stand upright
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;

  // The most pixels a stream may have: larger ones are refused before any
  // picture of them is decoded (4K passes, 8K does not).
  static constexpr int64_t kMaxPixels = 3840LL * 2160;

  // Null (with `error`) when the file cannot be played. Pictures come out
  // fitted into maxWidth x maxHeight (aspect kept, never enlarged), scaled
  // by the decoder's converter straight from the decoded frame.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error, int maxWidth = 1920,
                                            int maxHeight = 1080);
  // Empty when `bytes` hold a whole video that plays: a container that
  // opens, runs to its end (an MP4 whose boxes end with the bytes) and has a
  // video stream within kMaxPixels whose first picture decodes. Else the
  // reason. Callable from any thread (downloads check on their worker).
  static std::string CheckBytes(std::string_view bytes);

  virtual const VideoInfo& info() const = 0;
  // Decodes the next frame and converts it into `out` (sized to the video);
  // with a null `out` the frame is decoded but not converted (a dropped
  // frame). False at the end of the stream, or on a damaged frame past
  // which nothing decodes (then error() says why).
  virtual bool Next(RenderBitmap* out) = 0;
  // The presentation time (seconds from the clip's start) of the next
  // picture, decoding it if need be; false at the end of the stream.
  virtual bool PeekPts(double& pts) = 0;
  // The picture peeked at becomes the current one, not yet converted.
  virtual void TakeAhead() = 0;
  // Converts the current picture into `out` (sized as info() says).
  virtual bool ConvertCurrent(RenderBitmap& out) = 0;
  // The presentation time of the current picture.
  virtual double pts() const = 0;
  // Back to the first frame.
  virtual bool Rewind() = 0;
  virtual const std::string& error() const = 0;
};

// Writes RGBA frames as an MP4 (MPEG-4 part 2) video: the game's own
// built-in clips and test clips are made with it. A clip may be marked to be
// shown turned (a display matrix of `rotation` clockwise degrees), and its
// frames may carry their own presentation times (a variable frame rate).
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;
  // Null (with `error`) when the file cannot be created.
  static std::unique_ptr<VideoEncoder> Create(const std::string& path, int width, int height, int frameRate,
                                              std::string& error, int bitRate = 300000, int rotation = 0);
  // Each frame must have the size given at creation. With `pts` (seconds,
  // rising) the frame is shown at that time, else one frame after the last.
  virtual bool Add(const RenderBitmap& frame, double pts = -1) = 0;
  // Flushes the encoder and writes the file's index.
  virtual bool Finish() = 0;
  virtual const std::string& error() const = 0;
};

}  // namespace hl
