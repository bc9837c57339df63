// The decoding worker of a large video.
#include "platform/video/VideoFrameWorker.h"

namespace hl {

// The thread starts in the constructor's body, after every member is initialised, because Run uses
// the mutex, queue and flags at once.
VideoFrameWorker::VideoFrameWorker(VideoDecoder& decoder) : decoder_(decoder) {
  thread_ = std::thread([this] { Run(); });
}

VideoFrameWorker::~VideoFrameWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void VideoFrameWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Sleeps while the queue is full or the stream has ended. With kAhead at 2, two waiting
    // pictures stop decoding until Take removes one; a rewind or stop wakes it regardless.
    wake_.wait(lock, [this] { return stop_ || rewind_ || (!atEnd_ && queue_.size() < kAhead); });
    if (stop_) return;
    if (rewind_) {
      rewind_ = false;
      queue_.clear();
      lock.unlock();
      bool ok = decoder_.Rewind();
      lock.lock();
      rewindOk_ = ok;
      atEnd_ = !ok;
      error_ = ok ? "" : decoder_.error();
      rewound_ = true;
      ready_.notify_all();
      continue;
    }
    // Decoding runs unlocked, so Peek and Take never wait for a picture in progress to release the
    // mutex.
    lock.unlock();
    Picture picture{0, {}};
    bool got = decoder_.PeekPts(picture.pts);
    if (got) {
      decoder_.TakeAhead();
      got = decoder_.ConvertCurrent(picture.bitmap);
    }
    std::string why = got ? "" : decoder_.error();
    lock.lock();
    if (rewind_) continue;  // a rewind came meanwhile: this picture is from before it
    if (got) {
      queue_.push_back(std::move(picture));
    } else {
      atEnd_ = true;
      error_ = why;
    }
    ready_.notify_all();
  }
}

VideoFrameWorker::Next VideoFrameWorker::Peek(double& pts, bool wait) {
  std::unique_lock lock(mutex_);
  if (wait) ready_.wait(lock, [this] { return !queue_.empty() || atEnd_; });
  // The queue is checked before atEnd_, so pictures decoded before the end are still handed out.
  if (!queue_.empty()) {
    pts = queue_.front().pts;
    return Next::Ready;
  }
  return atEnd_ ? Next::End : Next::NotYet;
}

void VideoFrameWorker::Take(RenderBitmap& out) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    out = std::move(queue_.front().bitmap);
    queue_.pop_front();
  }
  wake_.notify_all();
}

bool VideoFrameWorker::Rewind() {
  std::unique_lock lock(mutex_);
  // The flags change under the lock, then the wait releases it so the worker, the decoder's only
  // user, can do the seek.
  rewind_ = true;
  rewound_ = false;
  queue_.clear();
  wake_.notify_all();
  ready_.wait(lock, [this] { return rewound_; });
  return rewindOk_;
}

std::string VideoFrameWorker::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace hl
