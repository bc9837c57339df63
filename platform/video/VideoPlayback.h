// A video player on a scene object. Its source is a cached video file (a
// path or a file:// address) or a clip built into the game. Prepare opens
// the source and shows its first picture in the player's texture; Play runs
// it on the world's clock, one picture per frame of the video, so a headless
// run shows the same frames on every machine. When the game's frames are
// longer than the video's, the pictures in between are decoded but never
// converted or shown (dropped) and the video keeps its pace.
//
// Events arrive on the main thread, in the player's update (phase 5 of
// FrameOrder.h) of the frame after their cause: prepared, end of clip (each
// time the clip reaches its end, looping or not) and error (the source is
// missing, not a video, cut short before its index, or has no video stream;
// an error line names the source and the reason). A player that is not
// prepared when Play is called prepares first and then plays.
//
// Time, frame and frame count: playback time in seconds from the clip's
// start; the index of the picture shown (-1 before the first is ready); the
// number of pictures the clip declares. After the end of a clip that does
// not loop the player stops playing and keeps showing its last picture.
// Pictures come when their time stamps say; a large stream is decoded on a
// worker (VideoFrameWorker.h), others in the player's update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/image/RenderTexture.h"
#include "platform/video/VideoClip.h"

namespace hl {

class VideoDecoder;
class VideoFrameWorker;

class VideoPlayback : public Component {
  HL_COMPONENT(VideoPlayback)

 public:
  enum class Source { Url, Clip };
  enum class TimeUpdateMode { GameTime, UnscaledGameTime };

  VideoPlayback();
  ~VideoPlayback() override;

  // Settings.
  Source source = Source::Url;
  std::string url;  // a cached video: a path or a file:// address
  VideoClipPtr clip;
  bool isLooping = false;
  // Play as soon as prepared (a player that is only ever prepared by its
  // owner and is expected to start by itself).
  bool playOnPrepared = false;
  TimeUpdateMode timeUpdateMode = TimeUpdateMode::UnscaledGameTime;
  // The largest picture the place shows: the decoder scales into it, so a
  // large video never costs full-size pictures.
  int maxWidth = 1920;
  int maxHeight = 1080;
  // Streams of more pixels than this are decoded on a worker thread (a
  // picture of theirs costs more than a small share of a frame).
  int64_t workerPixels = 1280 * 720;

  // Setting a source releases what the player had open.
  void SetUrl(std::string address);
  void SetClip(VideoClipPtr builtIn);

  void Prepare();
  void Play();
  void Pause();
  // Stops, rewinds and releases the source; Prepare or Play open it again.
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  int64_t frame() const { return frame_; }
  uint64_t frameCount() const;
  double frameRate() const;
  double length() const;
  int width() const;
  int height() const;
  // The texture the player draws into: the same object for the player's
  // whole life, so a picture view can be given it once.
  const RenderTexturePtr& texture() const { return texture_; }
  // The reason of the last failed prepare; empty after a good one.
  const std::string& lastError() const { return lastError_; }
  // Frames decoded in all and frames decoded but never shown.
  uint64_t framesDecoded() const { return decoded_; }
  uint64_t framesDropped() const { return dropped_; }

  using Handler = std::function<void(VideoPlayback&)>;
  using ErrorHandler = std::function<void(VideoPlayback&, const std::string&)>;
  void OnPrepared(Handler handler) { onPrepared_.push_back(std::move(handler)); }
  void OnEndOfClip(Handler handler) { onEndOfClip_.push_back(std::move(handler)); }
  void OnError(ErrorHandler handler) { onError_.push_back(std::move(handler)); }

  // The path a source address names ("file://" removed and unescaped).
  static std::string PathOf(const std::string& address);
  // What the source is, for the log.
  std::string SourceName() const;

  void OnUpdate() override;
  void Describe(OpBinder& ops) override;
  void Inspect(Inspector& in) override;

 private:
  void Release();
  void Advance(double dt);
  void Fire(std::vector<Handler>& handlers);
  uint64_t Frame() const;

  bool AdvancePictures(bool& atEnd);
  bool RewindSource();

  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<VideoFrameWorker> worker_;  // for large streams; uses decoder_
  double shownPts_ = 0;
  RenderTexturePtr texture_;
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  bool preparedPending_ = false;
  bool errorPending_ = false;
  uint64_t eventFrame_ = 0;  // world frame of the cause of the pending event
  uint64_t playFrame_ = 0;   // world frame in which playing began
  uint64_t generation_ = 0;  // rises whenever the source is released
  double time_ = 0;
  int64_t frame_ = -1;
  int64_t position_ = -1;  // index of the last picture decoded
  uint64_t decoded_ = 0, dropped_ = 0;
  std::string lastError_;
  std::vector<Handler> onPrepared_, onEndOfClip_;
  std::vector<ErrorHandler> onError_;
};

}  // namespace hl
