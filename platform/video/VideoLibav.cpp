// VideoDecoder and VideoEncoder over libavformat, libavcodec and libswscale.
// Decoding runs single-threaded so that the same file always yields the same
// frames in the same calls; encoding is bit-exact so a generated clip is the
// same file on every machine. Built as the module libhoundline-video.so,
// loaded by VideoLibavModule.cpp on first use.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <string>

#include "platform/video/VideoBackendModule.h"

namespace hl {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

double Rate(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

class LibavDecoder final : public VideoDecoder {
 public:
  ~LibavDecoder() override {
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }

  bool OpenFile(const std::string& path, std::string& error) {
    int rc = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
      error = rc == AVERROR(ENOENT) ? "no such file" : "not a video file (" + AvError(rc) + ")";
      return false;
    }
    std::string demuxer = format_->iformat && format_->iformat->name ? format_->iformat->name : "";
    if (demuxer.find("_pipe") != std::string::npos || demuxer == "image2") {
      error = "a still picture (" + demuxer + "), not a video";
      return false;
    }
    rc = avformat_find_stream_info(format_, nullptr);
    if (rc < 0) {
      error = "unreadable video file (" + AvError(rc) + ")";
      return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0) {
      error = stream_ == AVERROR_STREAM_NOT_FOUND ? "the file has no video stream"
                                                  : "no decodable video stream (" + AvError(stream_) + ")";
      return false;
    }
    AVStream* s = format_->streams[stream_];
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
    rc = avcodec_open2(codec_, decoder, nullptr);
    if (rc < 0) {
      error = "cannot open the decoder (" + AvError(rc) + ")";
      return false;
    }
    if (codec_->width <= 0 || codec_->height <= 0) {
      error = "the video stream has no picture size";
      return false;
    }
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    info_.width = codec_->width;
    info_.height = codec_->height;
    info_.frameRate = Rate(s->avg_frame_rate);
    if (info_.frameRate <= 0) info_.frameRate = Rate(s->r_frame_rate);
    if (info_.frameRate <= 0) info_.frameRate = 25.0;
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      info_.duration = static_cast<double>(s->duration) * av_q2d(s->time_base);
    else if (format_->duration > 0)
      info_.duration = static_cast<double>(format_->duration) / AV_TIME_BASE;
    if (s->nb_frames > 0)
      info_.frameCount = static_cast<uint64_t>(s->nb_frames);
    else
      info_.frameCount = static_cast<uint64_t>(std::llround(info_.duration * info_.frameRate));
    if (info_.duration <= 0 && info_.frameCount > 0) info_.duration = info_.frameCount / info_.frameRate;
    // A file cut short after its index still opens; the first picture must
    // decode for it to count as a video.
    if (!Next(nullptr)) {
      error = error_.empty() ? "no picture could be decoded" : error_;
      return false;
    }
    if (!Rewind()) {
      error = error_;
      return false;
    }
    return true;
  }

  const VideoInfo& info() const override { return info_; }
  const std::string& error() const override { return error_; }

  bool Next(RenderBitmap* out) override {
    int badPackets = 0;
    for (;;) {
      int rc = avcodec_receive_frame(codec_, frame_);
      if (rc == 0) {
        bool ok = out ? Convert(*out) : true;
        av_frame_unref(frame_);
        return ok;
      }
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
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (packet_->stream_index != stream_) {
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

  bool Rewind() override {
    int rc = av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) rc = avformat_seek_file(format_, stream_, INT64_MIN, 0, 0, 0);
    if (rc < 0) {
      error_ = "cannot rewind (" + AvError(rc) + ")";
      return false;
    }
    avcodec_flush_buffers(codec_);
    draining_ = false;
    return true;
  }

 private:
  bool Convert(RenderBitmap& out) {
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                info_.width, info_.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) {
      error_ = "cannot convert the picture";
      return false;
    }
    out.width = info_.width;
    out.height = info_.height;
    out.rgba.resize(static_cast<std::size_t>(info_.width) * info_.height * 4);
    uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {info_.width * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
    return true;
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  bool draining_ = false;
  VideoInfo info_;
  std::string error_;
};

class LibavEncoder final : public VideoEncoder {
 public:
  ~LibavEncoder() override {
    if (format_ && !finished_ && opened_) av_write_trailer(format_);
    if (format_ && !(format_->oformat->flags & AVFMT_NOFILE)) avio_closep(&format_->pb);
    avformat_free_context(format_);
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
  }

  bool Create(const std::string& path, int width, int height, int fps, int bitRate, std::string& error) {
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
    codec_->time_base = AVRational{1, fps};
    codec_->framerate = AVRational{fps, 1};
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->bit_rate = bitRate;
    codec_->gop_size = fps;
    codec_->max_b_frames = 0;
    codec_->thread_count = 1;
    codec_->flags |= AV_CODEC_FLAG_BITEXACT;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(codec_, enc, nullptr);
    if (rc < 0) {
      error = "cannot open the encoder (" + AvError(rc) + ")";
      return false;
    }
    avcodec_parameters_from_context(stream_->codecpar, codec_);
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = codec_->framerate;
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

  bool Add(const RenderBitmap& bm) override {
    if (finished_) return Fail("the video is already finished");
    if (bm.width != codec_->width || bm.height != codec_->height ||
        bm.rgba.size() < static_cast<std::size_t>(bm.width) * bm.height * 4)
      return Fail("frame of the wrong size");
    if (av_frame_make_writable(frame_) < 0) return Fail("frame not writable");
    const uint8_t* src[4] = {bm.rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {bm.width * 4, 0, 0, 0};
    sws_scale(sws_, src, stride, 0, bm.height, frame_->data, frame_->linesize);
    frame_->pts = next_++;
    return Send(frame_);
  }

  bool Finish() override {
    if (finished_) return error_.empty();
    bool ok = Send(nullptr);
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

  bool Send(AVFrame* f) {
    int rc = avcodec_send_frame(codec_, f);
    if (rc < 0) return Fail("encoding failed (" + AvError(rc) + ")");
    for (;;) {
      rc = avcodec_receive_packet(codec_, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail("encoding failed (" + AvError(rc) + ")");
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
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
  int64_t next_ = 0;
  bool opened_ = false;
  bool finished_ = false;
  std::string error_;
};

void QuietLibav() {
  static bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

std::unique_ptr<VideoDecoder> OpenDecoder(const std::string& path, std::string& error) {
  QuietLibav();
  auto d = std::make_unique<LibavDecoder>();
  if (!d->OpenFile(path, error)) return nullptr;
  return d;
}

std::unique_ptr<VideoEncoder> CreateEncoder(const std::string& path, int width, int height, int frameRate,
                                            std::string& error, int bitRate) {
  QuietLibav();
  auto e = std::make_unique<LibavEncoder>();
  if (!e->Create(path, width, height, frameRate, bitRate, error)) return nullptr;
  return e;
}

const VideoBackendFunctions kFunctions{&OpenDecoder, &CreateEncoder};

}  // namespace

}  // namespace hl

// The module's one entry point (see VideoBackendModule.h).
extern "C" __attribute__((visibility("default"))) const hl::VideoBackendFunctions* houndline_video_backend() {
  return &hl::kFunctions;
}
