// Video playback by the world's clock over a VideoDecoder.
#include "platform/video/VideoPlayback.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"
#include "platform/core/World.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoFrameWorker.h"

namespace hl {

VideoPlayback::VideoPlayback() : texture_(std::make_shared<RenderTexture>()) {}
VideoPlayback::~VideoPlayback() = default;

uint64_t VideoPlayback::Frame() const { return world().time().frameCount(); }

uint64_t VideoPlayback::frameCount() const { return decoder_ ? decoder_->info().frameCount : 0; }
double VideoPlayback::frameRate() const { return decoder_ ? decoder_->info().frameRate : 0; }
int VideoPlayback::width() const { return decoder_ ? decoder_->info().width : texture_->width(); }
int VideoPlayback::height() const { return decoder_ ? decoder_->info().height : texture_->height(); }

double VideoPlayback::length() const {
  if (!decoder_) return 0;
  const VideoInfo& i = decoder_->info();
  if (i.frameCount > 0 && i.frameRate > 0) return static_cast<double>(i.frameCount) / i.frameRate;
  return i.duration;
}

std::string VideoPlayback::PathOf(const std::string& address) {
  if (address.rfind("file://", 0) != 0) return address;
  std::string rest = address.substr(7);
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      out += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

std::string VideoPlayback::SourceName() const {
  if (source == Source::Clip) return clip ? "built-in clip \"" + clip->name + "\"" : "no built-in clip";
  return url.empty() ? "no address" : url;
}

void VideoPlayback::Release() {
  worker_.reset();  // joined before its decoder goes
  decoder_.reset();
  prepared_ = false;
  position_ = -1;
  ++generation_;
}

void VideoPlayback::SetUrl(std::string address) {
  Stop();
  source = Source::Url;
  url = std::move(address);
}

void VideoPlayback::SetClip(VideoClipPtr builtIn) {
  Stop();
  source = Source::Clip;
  clip = std::move(builtIn);
}

void VideoPlayback::Prepare() {
  errorPending_ = false;
  if (prepared_) {
    preparedPending_ = true;
    eventFrame_ = Frame();
    return;
  }
  Release();
  std::string path;
  if (source == Source::Clip)
    path = clip ? clip->path : "";
  else
    path = PathOf(url);
  std::string why;
  if (path.empty())
    why = "no source set";
  else if (path.find("://") != std::string::npos)
    why = "only files on this device play (download the video first)";
  else
    decoder_ = VideoDecoder::Open(path, why, maxWidth, maxHeight);
  RenderBitmap first;
  if (decoder_ && !decoder_->Next(&first)) {
    why = decoder_->error().empty() ? "no picture decodes" : decoder_->error();
    decoder_.reset();
  }
  if (!decoder_) {
    lastError_ = why;
    Log::Error("VideoPlayback: cannot play " + SourceName() + ": " + why);
    errorPending_ = true;
    preparedPending_ = false;
    playWhenPrepared_ = false;
    eventFrame_ = Frame();
    return;
  }
  lastError_.clear();
  texture_->Set(std::move(first));
  shownPts_ = 0;
  const VideoInfo& info = decoder_->info();
  // Without threads (WorkerThreads.h) a large stream decodes in the
  // player's update, as a small one does.
  if (WorkerThreadsAvailable() && static_cast<int64_t>(info.streamWidth) * info.streamHeight > workerPixels)
    worker_ = std::make_unique<VideoFrameWorker>(*decoder_);
  position_ = 0;
  frame_ = 0;
  time_ = 0;
  ++decoded_;
  prepared_ = true;
  preparedPending_ = true;
  eventFrame_ = Frame();
}

void VideoPlayback::Play() {
  if (!prepared_) {
    playWhenPrepared_ = true;
    if (!preparedPending_) Prepare();
    return;
  }
  if (!playing_) {
    if (length() > 0 && time_ >= length() && RewindSource()) {  // played to its end: from the start
      time_ = 0;
      position_ = -1;
    }
    playing_ = true;
    playFrame_ = Frame();
  }
}

void VideoPlayback::Pause() {
  playing_ = false;
  playWhenPrepared_ = false;
}

void VideoPlayback::Stop() {
  Release();
  playing_ = false;
  playWhenPrepared_ = false;
  preparedPending_ = false;
  time_ = 0;
  frame_ = -1;
}

void VideoPlayback::Fire(std::vector<Handler>& handlers) {
  auto list = handlers;  // a handler may add handlers
  for (auto& h : list) {
    try {
      h(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("VideoPlayback: an event handler threw: ") + e.what());
    }
  }
}

void VideoPlayback::OnUpdate() {
  const uint64_t now = Frame();
  const uint64_t gen = generation_;
  if (errorPending_ && now > eventFrame_) {
    errorPending_ = false;
    auto list = onError_;
    for (auto& h : list) {
      try {
        h(*this, lastError_);
      } catch (const std::exception& e) {
        Log::Error(std::string("VideoPlayback: an error handler threw: ") + e.what());
      }
    }
  }
  if (preparedPending_ && now > eventFrame_) {
    preparedPending_ = false;
    Fire(onPrepared_);
    if ((playWhenPrepared_ || playOnPrepared) && prepared_ && !playing_) {
      playing_ = true;
      playFrame_ = now;
    }
    playWhenPrepared_ = false;
    if (gen != generation_) return;
  }
  if (playing_ && prepared_ && now > playFrame_) {
    const Time& t = world().time();
    Advance(timeUpdateMode == TimeUpdateMode::GameTime ? t.delta() : t.unscaledDelta());
  }
}

void VideoPlayback::Advance(double dt) {
  if (dt > 0) time_ += dt;
  // A looping clip wraps at most once per frame: a frame longer than the
  // clip shows the picture its time lands on in the next pass.
  for (int pass = 0; pass < 2; ++pass) {
    // Every picture whose presentation time has come is decoded; only the
    // last of them is converted and shown, the others are dropped. Time
    // stamps, not a steady rate, say when a picture is due, so a clip of a
    // variable rate shows each picture at its own time.
    bool atEnd = false;
    AdvancePictures(atEnd);
    frame_ = position_;
    // The end: no picture left, and the last one has had its time (a clip
    // that holds fewer pictures than it declares ends at its last one).
    const double len = length();
    const double lastEnds = std::min(len, shownPts_ + 1.0 / std::max(1.0, frameRate()));
    std::string why = worker_ ? worker_->error() : decoder_->error();
    bool ended = atEnd && (time_ + 1e-6 >= lastEnds || !why.empty());
    if (!ended) return;

    const uint64_t gen = generation_;
    Fire(onEndOfClip_);
    if (gen != generation_ || !playing_) return;  // a handler stopped or re-sourced the player
    if (!isLooping) {
      playing_ = false;
      time_ = length();
      return;
    }
    time_ = len > 0 ? std::max(0.0, time_ - len) : 0.0;
    if (!RewindSource()) {
      Log::Error("VideoPlayback: cannot loop " + SourceName() + ": " + (worker_ ? worker_->error() : decoder_->error()));
      playing_ = false;
      return;
    }
    position_ = -1;
  }
}

bool VideoPlayback::RewindSource() {
  shownPts_ = 0;
  return worker_ ? worker_->Rewind() : decoder_->Rewind();
}

// Takes every picture whose time has come; only the last is shown, the
// others are dropped. True when one was shown.
bool VideoPlayback::AdvancePictures(bool& atEnd) {
  bool taken = false;
  if (worker_) {
    // Headless runs wait for the worker, so every run shows the same
    // pictures; a window shows what has arrived.
    const bool wait = world().options().headless;
    RenderBitmap latest;
    for (;;) {
      double pts = 0;
      VideoFrameWorker::Next next = worker_->Peek(pts, wait);
      if (next == VideoFrameWorker::Next::End) {
        atEnd = true;
        break;
      }
      if (next == VideoFrameWorker::Next::NotYet || pts > time_ + 1e-6) break;
      worker_->Take(latest);
      ++position_;
      ++decoded_;
      if (taken) ++dropped_;
      taken = true;
      shownPts_ = pts;
    }
    if (taken) texture_->Set(std::move(latest));
    return taken;
  }
  for (;;) {
    double pts = 0;
    if (!decoder_->PeekPts(pts)) {
      atEnd = true;
      break;
    }
    if (pts > time_ + 1e-6) break;
    decoder_->TakeAhead();
    ++position_;
    ++decoded_;
    if (taken) ++dropped_;
    taken = true;
    shownPts_ = pts;
  }
  if (taken) {
    decoder_->ConvertCurrent(texture_->Edit());
    texture_->Touch();
  }
  return taken;
}

void VideoPlayback::Describe(OpBinder& ops) {
  ops.Op("Prepare", &VideoPlayback::Prepare);
  ops.Op("Play", &VideoPlayback::Play);
  ops.Op("Pause", &VideoPlayback::Pause);
  ops.Op("Stop", &VideoPlayback::Stop);
}

void VideoPlayback::Inspect(Inspector& in) {
  in.Field("source", SourceName());
  in.Field("isPrepared", prepared_);
  in.Field("isPlaying", playing_);
  in.Field("isLooping", isLooping);
  in.Field("time", time_);
  in.Field("frame", frame_);
  in.Field("frameCount", static_cast<int64_t>(frameCount()));
  in.Field("width", width());
  in.Field("height", height());
  in.Field("framesDropped", static_cast<int64_t>(dropped_));
  in.Field("error", lastError_);
}

}  // namespace hl
