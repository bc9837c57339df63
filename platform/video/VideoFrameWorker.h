// Decoding of a large video off the main thread: a worker decodes and
// converts the pictures a little ahead of playback into a short queue, and
// the player takes each when its time comes. The main thread then only
// moves finished pictures. A headless world waits for the picture it needs,
// so a run shows the same pictures on every machine; a window never waits
// and shows the last picture it has when the worker falls behind.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/image/RenderBitmap.h"
#include "platform/video/VideoDecoder.h"

namespace hl {

class VideoFrameWorker {
 public:
  enum class Next { Ready, NotYet, End };

  // Decodes from where `decoder` stands; the decoder must outlive the worker
  // and is used by no one else meanwhile.
  explicit VideoFrameWorker(VideoDecoder& decoder);
  ~VideoFrameWorker();
  VideoFrameWorker(const VideoFrameWorker&) = delete;
  VideoFrameWorker& operator=(const VideoFrameWorker&) = delete;

  // The time stamp of the next picture; with `wait`, blocks until it is
  // decoded or the stream has ended.
  Next Peek(double& pts, bool wait);
  // Moves the picture peeked at into `out` (Peek must have said Ready).
  void Take(RenderBitmap& out);
  // Back to the first picture; false (with error()) when that fails.
  bool Rewind();
  // Why the stream ended early, if it did.
  std::string error() const;

 private:
  struct Picture {
    double pts;
    RenderBitmap bitmap;
  };
  void Run();

  VideoDecoder& decoder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, ready_;
  std::deque<Picture> queue_;
  bool atEnd_ = false, stop_ = false, rewind_ = false, rewound_ = false, rewindOk_ = true;
  std::string error_;
  std::thread thread_;
  static constexpr std::size_t kAhead = 2;
};

}  // namespace hl
