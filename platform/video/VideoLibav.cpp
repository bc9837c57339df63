// VideoDecoder and VideoEncoder over libavformat, libavcodec and libswscale.
// Decoding runs single-threaded so that the same file always yields the same
// frames in the same calls; encoding is bit-exact so a generated clip is the
// same file on every machine. Built as the module libhoundline-video.so,
// loaded by VideoLibavModule.cpp on first use.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>
#include <string>

#include "platform/video/IsoMediaIndex.h"
#include "platform/video/VideoBackendModule.h"

namespace hl {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Zero stands for an unset ratio such as 0/0, which lets OpenFile try its next source. 30000/1001
// gives about 29.97.
double Rate(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

// Bytes in memory as a libav input.
struct MemoryInput {
  // Borrowed from the caller's bytes, which must stay in place for as long as the decoder reads
  // them.
  const uint8_t* data = nullptr;
  int64_t size = 0;
  int64_t pos = 0;

  // Gives what is left when less than `n` remains: with 10 bytes left and 4096 asked for, it
  // returns 10, and the next call returns AVERROR_EOF, which is how libav expects the end to be
  // told.
  static int Read(void* opaque, uint8_t* buf, int n) {
    auto* m = static_cast<MemoryInput*>(opaque);
    int64_t left = m->size - m->pos;
    if (left <= 0) return AVERROR_EOF;
    int take = static_cast<int>(std::min<int64_t>(left, n));
    std::memcpy(buf, m->data + m->pos, static_cast<size_t>(take));
    m->pos += take;
    return take;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* m = static_cast<MemoryInput*>(opaque);
    // A question about the size, not a move: `pos` stays where it is.
    if (whence & AVSEEK_SIZE) return m->size;
    // Masking with 3 drops libav's extra flag bits and keeps the plain SEEK_SET, SEEK_CUR or
    // SEEK_END.
    int64_t base = (whence & 3) == SEEK_CUR ? m->pos : (whence & 3) == SEEK_END ? m->size : 0;
    int64_t to = base + offset;
    // Standing exactly at the end is allowed, and the next Read then reports the end. A refused
    // seek leaves `pos` unchanged.
    if (to < 0 || to > m->size) return -1;
    m->pos = to;
    return to;
  }
};

// Demuxes and decodes one video stream. Fit comes first, then OpenFile or OpenMemory, which fill
// info_ and leave the stream at its first picture. After that PeekPts decodes into ahead_,
// TakeAhead swaps it into frame_, and Convert scales and turns frame_ into the caller's bitmap.
class LibavDecoder final : public VideoDecoder {
 public:
  // Also runs after an open that failed half-way; these libav calls accept null pointers. The
  // memory input goes last because format_ reads through it, and its buffer is freed through io_
  // since libav may have replaced the one first allocated.
  ~LibavDecoder() override {
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_frame_free(&ahead_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    if (io_) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }

  // Must be called before opening, as OpenFile works out the output size from these limits. Zero
  // or less means 65536, in effect no limit.
  void Fit(int maxWidth, int maxHeight) {
    maxWidth_ = maxWidth > 0 ? maxWidth : 1 << 16;
    maxHeight_ = maxHeight > 0 ? maxHeight : 1 << 16;
  }

  // Puts a libav reader over memory_ and then follows the same path as a file. memory_ is a member
  // because io_ keeps its address for later reads and seeks.
  bool OpenMemory(std::string_view bytes, std::string& error) {
    memory_ = MemoryInput{reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()), 0};
    format_ = avformat_alloc_context();
    auto* buffer = static_cast<uint8_t*>(av_malloc(1 << 16));
    io_ = format_ && buffer ? avio_alloc_context(buffer, 1 << 16, 0, &memory_, MemoryInput::Read, nullptr,
                                                 MemoryInput::Seek)
                            : nullptr;
    if (!io_) {
      av_free(buffer);
      error = "cannot read the video";
      return false;
    }
    format_->pb = io_;
    // Marks the reader as ours, so closing format_ leaves it for the destructor to free.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    return OpenFile("", error);
  }

  // The checks run from cheap to costly: container, declared sizes, probe, decoder set-up, then
  // one real picture. Failures here go to `error`, while the decoding methods report through
  // error_. When libav fails to open the input it frees format_ and sets it to null.
  bool OpenFile(const std::string& path, std::string& error) {
    int rc = avformat_open_input(&format_, io_ ? nullptr : path.c_str(), nullptr, nullptr);
    if (rc < 0) {
      error = rc == AVERROR(ENOENT) ? "no such file" : "not a video file (" + AvError(rc) + ")";
      return false;
    }
    // The sizes the container declares, before the probe decodes anything.
    if (!io_) {
      // Only a file with a path can have its index read separately; bytes in memory rely on the
      // stream checks that follow.
      auto [w, h] = IsoMediaIndex::DeclaredSize(IsoMediaIndex::IndexOf(path));
      if (IsoMediaIndex::TooLarge(w, h)) {
        error = IsoMediaIndex::PixelLimitError(w, h);
        return false;
      }
    }
    // Uses the sizes the demuxer already took from the header. The chosen stream is checked again
    // after the probe, which may have found or changed them.
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVCodecParameters* p = format_->streams[i]->codecpar;
      if (p->codec_type == AVMEDIA_TYPE_VIDEO && IsoMediaIndex::TooLarge(p->width, p->height)) {
        error = IsoMediaIndex::PixelLimitError(p->width, p->height);
        return false;
      }
    }
    std::string demuxer = format_->iformat && format_->iformat->name ? format_->iformat->name : "";
    // libav opens a lone image as a stream of one picture through demuxers such as png_pipe, so
    // without this test a PNG would pass as a video.
    if (demuxer.find("_pipe") != std::string::npos || demuxer == "image2") {
      error = "a still picture (" + demuxer + "), not a video";
      return false;
    }
    // The probe decodes pictures too: none over the limit is ever allocated.
    std::vector<AVDictionary*> probeOptions(format_->nb_streams, nullptr);
    // libav wants one dictionary for each stream, in stream order. They stay ours after the probe
    // and are freed whether it worked or not.
    for (AVDictionary*& d : probeOptions) av_dict_set_int(&d, "max_pixels", kMaxPixels, 0);
    rc = avformat_find_stream_info(format_, probeOptions.empty() ? nullptr : probeOptions.data());
    for (AVDictionary*& d : probeOptions) av_dict_free(&d);
    if (rc < 0) {
      error = "unreadable video file (" + AvError(rc) + ")";
      return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    // A negative result is an error code, which tells a file without video apart from one whose
    // video has no decoder.
    if (stream_ < 0) {
      error = stream_ == AVERROR_STREAM_NOT_FOUND ? "the file has no video stream"
                                                  : "no decodable video stream (" + AvError(stream_) + ")";
      return false;
    }
    AVStream* s = format_->streams[stream_];
    if (IsoMediaIndex::TooLarge(s->codecpar->width, s->codecpar->height)) {
      error = IsoMediaIndex::PixelLimitError(s->codecpar->width, s->codecpar->height);
      return false;
    }
    if (!decoder) {
      error = "no decoder for the video stream";
      return false;
    }
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, s->codecpar) < 0) {
      error = "cannot set up the decoder";
      return false;
    }
    codec_->thread_count = 1;
    codec_->max_pixels = kMaxPixels;  // a stream that grows past the limit gets no picture
    rc = avcodec_open2(codec_, decoder, nullptr);
    if (rc < 0) {
      error = "cannot open the decoder (" + AvError(rc) + ")";
      return false;
    }
    if (codec_->width <= 0 || codec_->height <= 0) {
      error = "the video stream has no picture size (or its pictures are over the limit of " +
              std::to_string(kMaxPixels) + " pixels)";
      return false;
    }
    if (IsoMediaIndex::TooLarge(codec_->width, codec_->height)) {
      error = IsoMediaIndex::PixelLimitError(codec_->width, codec_->height);
      return false;
    }
    frame_ = av_frame_alloc();
    ahead_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    info_.streamWidth = codec_->width;
    info_.streamHeight = codec_->height;
    // The display matrix says how the pictures stand: a phone's upright clip
    // is often stored on its side. Its angle runs counterclockwise; a
    // matrix of -90 degrees means the picture is shown turned 90 clockwise.
    if (const uint8_t* m = av_stream_get_side_data(s, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
      double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(m));
      // A matrix that has no usable angle yields NaN; the pictures then stay as stored.
      if (std::isfinite(degrees)) {
        int quarter = static_cast<int>(std::lround(degrees / 90.0));
        // Rounds to quarter turns and brings them into 0 to 270. For -90 degrees `quarter` is -1,
        // -1 % 4 is -1, adding 4 gives 3, and the rotation is 270.
        info_.rotation = ((quarter % 4) + 4) % 4 * 90;
      }
    }
    const bool sideways = info_.rotation == 90 || info_.rotation == 270;
    // The limits apply to the upright picture: 1920 x 1080 stored with a rotation of 90 is fitted
    // as 1080 x 1920.
    const int shownW = sideways ? codec_->height : codec_->width, shownH = sideways ? codec_->width : codec_->height;
    // Fitted into the limit, aspect kept, never enlarged; even sizes.
    double k = std::min({1.0, static_cast<double>(maxWidth_) / shownW, static_cast<double>(maxHeight_) / shownH});
    // For 1080 x 1920 in a 1920 x 1080 limit, k is 0.5625: the width 607.5 rounds to 608 and the
    // height is 1080. Clearing the lowest bit makes the size even, and the minimum of 2 keeps a
    // very thin picture from vanishing.
    info_.width = std::max(2, static_cast<int>(std::lround(shownW * k)) & ~1);
    info_.height = std::max(2, static_cast<int>(std::lround(shownH * k)) & ~1);
    // An unscaled picture keeps its exact size, odd or not; the rounding above would have made 641
    // x 361 into 640 x 360.
    if (k >= 1.0) {
      info_.width = shownW;
      info_.height = shownH;
    }
    timeBase_ = av_q2d(s->time_base);
    // Subtracted from each time stamp, so a stream whose stamps start late still begins at 0
    // seconds.
    startPts_ = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    info_.frameRate = Rate(s->avg_frame_rate);
    if (info_.frameRate <= 0) info_.frameRate = Rate(s->r_frame_rate);
    // From here on the rate is above zero, which the divisions here, in PeekPts and in Rewind
    // depend on.
    if (info_.frameRate <= 0) info_.frameRate = 25.0;
    // The stream's own duration counts in its time base, the container's in AV_TIME_BASE units, so
    // each needs its own conversion to seconds.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      info_.duration = static_cast<double>(s->duration) * av_q2d(s->time_base);
    else if (format_->duration > 0)
      info_.duration = static_cast<double>(format_->duration) / AV_TIME_BASE;
    if (s->nb_frames > 0)
      info_.frameCount = static_cast<uint64_t>(s->nb_frames);
    else
      info_.frameCount = static_cast<uint64_t>(std::llround(info_.duration * info_.frameRate));
    // Works back from the declared count when no duration is given: 50 frames at 25 a second make
    // 2 seconds.
    if (info_.duration <= 0 && info_.frameCount > 0) info_.duration = info_.frameCount / info_.frameRate;
    // A file cut short after its index still opens; the first picture must
    // decode for it to count as a video.
    if (!Next(nullptr)) {
      error = error_.empty() ? "no picture could be decoded" : error_;
      return false;
    }
    // The trial decode used up the first picture, so the stream goes back for playback to start
    // with it.
    if (!Rewind()) {
      error = error_;
      return false;
    }
    return true;
  }

  const VideoInfo& info() const override { return info_; }
  const std::string& error() const override { return error_; }

  // Takes the picture already peeked at if there is one, so mixing this with PeekPts skips
  // nothing.
  bool Next(RenderBitmap* out) override {
    double pts;
    if (!PeekPts(pts)) return false;
    TakeAhead();
    return out ? ConvertCurrent(*out) : true;
  }

  // Repeated calls return the same time without decoding again, until TakeAhead or Rewind clears
  // haveAhead_.
  bool PeekPts(double& pts) override {
    if (!haveAhead_) {
      if (!Decode(ahead_)) return false;
      haveAhead_ = true;
      // Stamps count in stream ticks: with a time base of 1/12800 and a start of 512, stamp 1024
      // becomes 512 / 12800 = 0.04 seconds.
      int64_t stamp = ahead_->best_effort_timestamp;
      // A picture without a time stamp follows the one before at the rate.
      aheadPts_ = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp - startPts_) * timeBase_
                                          : lastPts_ + 1.0 / info_.frameRate;
    }
    pts = aheadPts_;
    return true;
  }

  void TakeAhead() override {
    if (!haveAhead_) return;
    // Releases the old picture before the swap, so ahead_ comes back empty for the next Decode and
    // no pixels are copied.
    av_frame_unref(frame_);
    std::swap(frame_, ahead_);
    haveAhead_ = false;
    lastPts_ = aheadPts_;
  }

  // False until a first picture has been taken. Rewind does not clear frame_, so the last picture
  // can still be converted after it.
  bool ConvertCurrent(RenderBitmap& out) override { return frame_->data[0] ? Convert(out) : false; }
  double pts() const override { return lastPts_; }

  bool Rewind() override {
    int rc = av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    // Second try for a seek that failed: accepts any position at or before time 0.
    if (rc < 0) rc = avformat_seek_file(format_, stream_, INT64_MIN, 0, 0, 0);
    if (rc < 0) {
      error_ = "cannot rewind (" + AvError(rc) + ")";
      return false;
    }
    // Drops the pictures the decoder still holds and ends its drained state. Without this, a clip
    // played to its end would go on reporting the end after the seek.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    haveAhead_ = false;
    av_frame_unref(ahead_);
    // One frame before zero, so a first picture without a time stamp lands at 0: at 25 frames a
    // second, -0.04 + 0.04.
    lastPts_ = -1.0 / info_.frameRate;
    return true;
  }

 private:
  // The next picture of the stream into `into`; false at the end of the
  // stream or on a damaged picture past which nothing decodes.
  bool Decode(AVFrame* into) {
    // Counted afresh for each picture wanted: eight refused packets are skipped, and the ninth in
    // the same call gives up.
    int badPackets = 0;
    for (;;) {
      // Asks for a picture before feeding more data, because one packet may give none or several.
      // EAGAIN means the decoder needs another packet.
      int rc = avcodec_receive_frame(codec_, into);
      if (rc == 0) return true;
      // The plain end of the stream leaves error_ untouched, which is how callers tell it from a
      // failure.
      if (rc == AVERROR_EOF) return false;
      if (rc != AVERROR(EAGAIN)) {
        error_ = "decoding failed (" + AvError(rc) + ")";
        return false;
      }
      if (draining_) return false;
      rc = av_read_frame(format_, packet_);
      if (rc < 0) {
        // End of the file (or of what is left of a cut one): drain.
        draining_ = true;
        // A null packet tells the decoder that no more data comes; the loop then collects the
        // pictures it held back until it reports the end.
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (packet_->stream_index != stream_) {
        // Each packet read holds a reference that must be released, also for sound and other
        // streams that are passed over.
        av_packet_unref(packet_);
        continue;
      }
      rc = avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        // A damaged packet is skipped; a run of them ends the clip.
        if (++badPackets > 8) {
          error_ = "damaged video data (" + AvError(rc) + ")";
          return false;
        }
      }
    }
  }

  bool Convert(RenderBitmap& out) {
    if (IsoMediaIndex::TooLarge(frame_->width, frame_->height)) {
      // A stream that grows mid-way is held to the same limit.
      error_ = IsoMediaIndex::PixelLimitError(frame_->width, frame_->height);
      return false;
    }
    const bool sideways = info_.rotation == 90 || info_.rotation == 270;
    // Scaled as stored, then turned upright.
    const int w = sideways ? info_.height : info_.width, h = sideways ? info_.width : info_.height;
    // Reuses the converter while its parameters stay the same and rebuilds it when the stream
    // changes size or pixel format, so the output keeps the size info_ promises.
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format), w, h,
                                AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) {
      error_ = "cannot convert the picture";
      return false;
    }
    // Upright pictures are scaled straight into the caller's bitmap. Turned ones go through turn_,
    // which is kept between frames to save allocating it each time.
    std::vector<uint8_t>& target = info_.rotation == 0 ? out.rgba : turn_;
    target.resize(static_cast<std::size_t>(w) * h * 4);
    uint8_t* dst[4] = {target.data(), nullptr, nullptr, nullptr};
    int stride[4] = {w * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
    out.width = info_.width;
    out.height = info_.height;
    if (info_.rotation != 0) {
      out.rgba.resize(static_cast<std::size_t>(info_.width) * info_.height * 4);
      // Pixels move as whole 32-bit units, so the order of the channels does not matter.
      const auto* src = reinterpret_cast<const uint32_t*>(turn_.data());
      auto* to = reinterpret_cast<uint32_t*>(out.rgba.data());
      const int W = info_.width, H = info_.height;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int tx, ty;  // where stored pixel (x, y) stands upright
          // For a stored picture of 4 x 2 turned by 90, w is 4 and h is 2: pixel (0, 0) goes to
          // (1, 0), the top right of the upright 2 x 4 picture. At 270 it goes to (0, 3), the
          // bottom left.
          if (info_.rotation == 90) tx = h - 1 - y, ty = x;
          else if (info_.rotation == 180) tx = w - 1 - x, ty = h - 1 - y;
          else tx = y, ty = w - 1 - x;
          if (tx >= 0 && tx < W && ty >= 0 && ty < H) to[static_cast<std::size_t>(ty) * W + tx] = src[static_cast<std::size_t>(y) * w + x];
        }
    }
    return true;
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;  // the current picture
  AVFrame* ahead_ = nullptr;  // the next one, decoded but not yet taken
  bool haveAhead_ = false;
  // Both in seconds from the clip's start; lastPts_ belongs to frame_ and is the base for a
  // following picture without a stamp.
  double aheadPts_ = 0, lastPts_ = 0;
  double timeBase_ = 0;
  int64_t startPts_ = 0;
  std::vector<uint8_t> turn_;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  AVIOContext* io_ = nullptr;
  MemoryInput memory_;
  int maxWidth_ = 1 << 16, maxHeight_ = 1 << 16;
  int stream_ = -1;
  // Set once the input has run out, so Decode stops reading packets; only Rewind clears it.
  bool draining_ = false;
  VideoInfo info_;
  std::string error_;
};

// Turns RGBA frames into MPEG-4 packets in an MP4 file. Create must succeed before Add or Finish
// is called. Add converts a frame into the reused frame_ and gives it a tick, Send passes it
// through the encoder to the muxer, and Finish flushes what remains and writes the index.
class LibavEncoder final : public VideoEncoder {
 public:
  ~LibavEncoder() override {
    // A trailer may only follow a written header, which opened_ records, and finished_ keeps it
    // from being written twice.
    if (format_ && !finished_ && opened_) av_write_trailer(format_);
    // The output is closed before the context is freed, because it is reached through format_.
    if (format_ && !(format_->oformat->flags & AVFMT_NOFILE)) avio_closep(&format_->pb);
    avformat_free_context(format_);
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
  }

  bool Create(const std::string& path, int width, int height, int fps, int bitRate, int rotation, std::string& error) {
    // YUV420P stores colour at half the width and height, hence the even sizes.
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0) {
      error = "bad video size or frame rate";
      return false;
    }
    int rc = avformat_alloc_output_context2(&format_, nullptr, "mp4", path.c_str());
    if (rc < 0 || !format_) {
      error = "cannot make an MP4 file (" + AvError(rc) + ")";
      return false;
    }
    format_->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!enc) {
      error = "no MPEG-4 encoder";
      return false;
    }
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(enc);
    if (!stream_ || !codec_) {
      error = "cannot set up the encoder";
      return false;
    }
    codec_->width = width;
    codec_->height = height;
    // A hundred ticks a frame, so frames with their own times land on them.
    codec_->time_base = AVRational{1, fps * kTicksPerFrame};
    codec_->framerate = AVRational{fps, 1};
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->bit_rate = bitRate;
    // A key picture at least once for every `fps` frames, about one second at the nominal rate.
    codec_->gop_size = fps;
    codec_->max_b_frames = 0;
    codec_->thread_count = 1;
    codec_->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps the codec's set-up data in the file header instead of in the key pictures. The
    // flag must be set before the encoder opens to take effect.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(codec_, enc, nullptr);
    if (rc < 0) {
      error = "cannot open the encoder (" + AvError(rc) + ")";
      return false;
    }
    avcodec_parameters_from_context(stream_->codecpar, codec_);
    // Only a wish: the muxer may pick another time base when it writes the header, which is why
    // Send rescales each packet.
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = codec_->framerate;
    // Whole turns need no matrix. It has to be attached before the header is written, since the
    // header carries it.
    if (rotation % 360 != 0) {
      auto* matrix = reinterpret_cast<int32_t*>(
          av_stream_new_side_data(stream_, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
      if (!matrix) {
        error = "cannot mark the rotation";
        return false;
      }
      // As phones write it: read back, the matrix gives -rotation degrees
      // (counterclockwise), which players show turned `rotation` clockwise.
      av_display_rotation_set(matrix, static_cast<double>(rotation));
    }
    // The file is first created here, so a failure in the encoder's set-up leaves whatever is at
    // `path` alone.
    if (!(format_->oformat->flags & AVFMT_NOFILE)) {
      rc = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
      if (rc < 0) {
        error = "cannot write " + path + " (" + AvError(rc) + ")";
        return false;
      }
    }
    AVDictionary* opts = nullptr;
    rc = avformat_write_header(format_, &opts);
    av_dict_free(&opts);
    if (rc < 0) {
      error = "cannot write the file header (" + AvError(rc) + ")";
      return false;
    }
    opened_ = true;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    // Format and size must be set first, as libav derives the buffer's layout from them.
    frame_->format = codec_->pix_fmt;
    frame_->width = width;
    frame_->height = height;
    if (av_frame_get_buffer(frame_, 0) < 0) {
      error = "cannot allocate a frame";
      return false;
    }
    sws_ = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                          SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!sws_) {
      error = "cannot convert pictures";
      return false;
    }
    return true;
  }

  bool Add(const RenderBitmap& bm, double pts) override {
    if (finished_) return Fail("the video is already finished");
    if (bm.width != codec_->width || bm.height != codec_->height ||
        bm.rgba.size() < static_cast<std::size_t>(bm.width) * bm.height * 4)
      return Fail("frame of the wrong size");
    // The encoder may still hold the last picture's buffer; this gives frame_ a fresh one in that
    // case, so drawing the new picture does not change the old.
    if (av_frame_make_writable(frame_) < 0) return Fail("frame not writable");
    const uint8_t* src[4] = {bm.rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {bm.width * 4, 0, 0, 0};
    sws_scale(sws_, src, stride, 0, bm.height, frame_->data, frame_->linesize);
    // Seconds become ticks: at 25 frames a second the time base is 1/2500, so 0.04 gives tick 100.
    // A negative `pts` takes the next regular slot.
    int64_t at = pts >= 0 ? static_cast<int64_t>(std::llround(pts * codec_->time_base.den)) : next_;
    // next_ lies a full nominal frame after the last one, so a given time must be at least that
    // far on: after tick 100, anything below 200 is refused.
    if (at < next_) return Fail("frame times must rise");
    frame_->pts = at;
    next_ = at + kTicksPerFrame;
    return Send(frame_);
  }

  bool Finish() override {
    // A repeated call writes nothing and only reports whether an error has been recorded.
    if (finished_) return error_.empty();
    bool ok = Send(nullptr);
    // The index is written even if the flush failed, and finished_ is set before the result is
    // looked at, so the destructor does not try again.
    int rc = av_write_trailer(format_);
    finished_ = true;
    if (rc < 0) return Fail("cannot write the file index (" + AvError(rc) + ")");
    return ok;
  }

  const std::string& error() const override { return error_; }

 private:
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  // Encodes one frame, or flushes when `f` is null, and writes out each packet that is ready.
  bool Send(AVFrame* f) {
    int rc = avcodec_send_frame(codec_, f);
    if (rc < 0) return Fail("encoding failed (" + AvError(rc) + ")");
    for (;;) {
      rc = avcodec_receive_packet(codec_, packet_);
      // Both end the loop as a success: the encoder wants another frame, or it has been flushed
      // completely.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail("encoding failed (" + AvError(rc) + ")");
      // Tick 100 at 1/2500 would become 400 if the muxer chose 1/10000; the moment shown stays the
      // same.
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      // The muxer takes over the packet's data and leaves packet_ blank for the next round, so
      // nothing is released here.
      rc = av_interleaved_write_frame(format_, packet_);
      if (rc < 0) return Fail("cannot write video data (" + AvError(rc) + ")");
    }
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  static constexpr int kTicksPerFrame = 100;
  // The earliest tick the next frame may have, and the one it gets without a time of its own.
  int64_t next_ = 0;
  bool opened_ = false;
  bool finished_ = false;
  std::string error_;
};

void QuietLibav() {
  // A static's initialiser runs once even when several threads arrive together, which matters
  // because checks may run on worker threads. The log level holds for the whole process.
  static bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

std::unique_ptr<VideoDecoder> OpenDecoder(const std::string& path, std::string& error, int maxWidth, int maxHeight) {
  QuietLibav();
  auto d = std::make_unique<LibavDecoder>();
  d->Fit(maxWidth, maxHeight);
  // On failure the half-opened decoder is destroyed on return, which releases whatever it had set
  // up.
  if (!d->OpenFile(path, error)) return nullptr;
  return d;
}

std::string CheckVideoBytes(std::string_view bytes) {
  QuietLibav();
  if (bytes.empty()) return "no data";
  // Comes before libav, which can open an MP4 that is cut short after its index and would not
  // notice the missing end.
  if (std::string why = IsoMediaIndex::CheckBoxes(bytes); !why.empty()) return why;
  LibavDecoder d;
  d.Fit(64, 64);  // the first picture is only decoded, never kept
  std::string error;
  // Opening already decodes the first picture, so success here is the whole check. The decoder
  // ends with this call, and `bytes` need not outlive it.
  if (!d.OpenMemory(bytes, error)) return error;
  return "";
}

std::unique_ptr<VideoEncoder> CreateEncoder(const std::string& path, int width, int height, int frameRate,
                                            std::string& error, int bitRate, int rotation) {
  QuietLibav();
  auto e = std::make_unique<LibavEncoder>();
  if (!e->Create(path, width, height, frameRate, bitRate, rotation, error)) return nullptr;
  return e;
}

// The order must follow the fields of VideoBackendFunctions. The table lives as long as the module
// is loaded, so the entry point can hand out its address.
const VideoBackendFunctions kFunctions{&OpenDecoder, &CreateEncoder, &CheckVideoBytes};

}  // namespace

}  // namespace hl

// The module's one entry point (see VideoBackendModule.h).
extern "C" __attribute__((visibility("default"))) const hl::VideoBackendFunctions* houndline_video_backend() {
  // The caller gets a pointer to the module's own table and must not free it. The function's name
  // has to match kVideoBackendEntry, and C linkage keeps it unmangled for the lookup.
  return &hl::kFunctions;
}
