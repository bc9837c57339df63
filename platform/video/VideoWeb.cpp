// The page's video backend: the browser's own decoder. Open hands the file
// (from the page's file system) to a hidden, muted video element as a blob;
// each picture the player takes is drawn from the element through a canvas
// into the player's texture. The player's clock still decides when a
// picture is due, as on the desktop: pictures are counted at kPictureRate
// and the element is kept within kMaxDrift of the player's time (it seeks
// after a pause or a slowed game clock). What can be known before the
// element has loaded is checked at once, with the desktop's reasons: a
// missing file, one that is not a whole MP4 with an index, an oversized
// stream, a codec this browser does not play, an H.264 stream whose first
// picture could not be decoded. A failure found later (the
// element's own error) ends the clip with that reason as error(). The
// element lives on the page's main thread, so decoders are used there only;
// CheckBytes, which download workers call, reads the bytes alone.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/video/IsoMediaIndex.h"
#include "platform/video/VideoDecoder.h"

namespace hl {
namespace {

// The element does not tell its stream's frame rate; pictures are sampled
// from it at this rate.
constexpr double kPictureRate = 30.0;
constexpr double kMaxDrift = 0.3;

// The codecs parameter that asks the browser about a sample entry type.
const char* CodecsFor(const std::string& entry) {
  if (entry == "avc1" || entry == "avc3") return "avc1.42E01E";
  if (entry == "hvc1" || entry == "hev1") return "hvc1.1.6.L93.B0";
  if (entry == "mp4v") return "mp4v.20.9";
  if (entry == "av01") return "av01.0.05M.08";
  if (entry == "vp09") return "vp09.00.10.08";
  return "";
}

// clang-format off
EM_JS(int, BrowserPlaysType, (const char* type), {
  const probe = document.createElement("video");
  return probe.canPlayType(UTF8ToString(type)) === "" ? 0 : 1;
});

// A new element playing the file's bytes; its number.
EM_JS(int, CreateVideo, (const char* path, int width, int height), {
  Module.houndlineVideos = Module.houndlineVideos || { next: 1, all: new Map() };
  const id = Module.houndlineVideos.next++;
  const bytes = FS.readFile(UTF8ToString(path));
  const url = URL.createObjectURL(new Blob([bytes], { type: "video/mp4" }));
  const video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.preload = "auto";
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const state = { video: video, url: url, canvas: canvas,
                  context: canvas.getContext("2d", { willReadFrequently: true }),
                  error: "", ended: false, duration: 0 };
  video.addEventListener("loadedmetadata", function() {
    state.duration = isFinite(video.duration) ? video.duration : 0;
  });
  video.addEventListener("ended", function() { state.ended = true; });
  video.addEventListener("error", function() {
    const e = video.error;
    const names = { 1: "aborted", 2: "a network error", 3: "damaged video data", 4: "no decoder for the video stream" };
    state.error = (e && names[e.code]) || "the browser cannot play the video";
    if (e && e.message) state.error += " (" + e.message + ")";
  });
  video.src = url;
  Module.houndlineVideos.all.set(id, state);
  return id;
});

EM_JS(void, DestroyVideo, (int id), {
  const state = Module.houndlineVideos.all.get(id);
  if (!state) return;
  state.video.pause();
  state.video.removeAttribute("src");
  state.video.load();
  URL.revokeObjectURL(state.url);
  Module.houndlineVideos.all.delete(id);
});

EM_JS(double, VideoDuration, (int id), { return Module.houndlineVideos.all.get(id).duration; });
EM_JS(int, VideoEnded, (int id), { return Module.houndlineVideos.all.get(id).ended ? 1 : 0; });

// The element's error, written into `out` (of `size` bytes); its length.
EM_JS(int, VideoError, (int id, char* out, int size), {
  const text = Module.houndlineVideos.all.get(id).error;
  if (!text) return 0;
  stringToUTF8(text, out, size);
  return lengthBytesUTF8(text);
});

// Moves the element to `time` when it has drifted, and keeps it playing.
EM_JS(void, FollowClock, (int id, double time, double maxDrift), {
  const state = Module.houndlineVideos.all.get(id);
  const video = state.video;
  if (video.readyState >= 1 && Math.abs(video.currentTime - time) > maxDrift) {
    video.currentTime = time;
    state.ended = false;
  }
  if (video.paused && !state.ended) {
    const started = video.play();
    if (started && started.catch) started.catch(function() {});
  }
});

EM_JS(void, RewindVideo, (int id), {
  const state = Module.houndlineVideos.all.get(id);
  state.ended = false;
  if (state.video.readyState >= 1) state.video.currentTime = 0;
});

// Draws the element's picture into `rgba` (width x height x 4 bytes); 0
// while it has none to give.
EM_JS(int, DrawVideo, (int id, unsigned char* rgba, int width, int height), {
  const state = Module.houndlineVideos.all.get(id);
  if (state.video.readyState < 2) return 0;
  state.context.drawImage(state.video, 0, 0, width, height);
  const pixels = state.context.getImageData(0, 0, width, height).data;
  HEAPU8.set(pixels, rgba);
  return 1;
});
// clang-format on

// What the desktop's decoder finds out by decoding the first picture is
// read from the file's structure here: downloads are checked on workers,
// where the browser's decoder cannot be reached.
std::string CheckStructure(std::string_view bytes) {
  if (std::string why = IsoMediaIndex::CheckBoxes(bytes); !why.empty()) return why;
  return IsoMediaIndex::CheckFirstPicture(bytes);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

class BrowserVideoDecoder final : public VideoDecoder {
 public:
  ~BrowserVideoDecoder() override {
    if (id_) DestroyVideo(id_);
  }

  bool Open(const std::string& path, int maxWidth, int maxHeight, std::string& error) {
    struct stat st {};
    std::string bytes;
    if (stat(path.c_str(), &st) != 0) {
      error = "no such file";
      return false;
    }
    if (!ReadFile(path, bytes)) {
      error = "cannot read the video";
      return false;
    }
    if (bytes.size() < 8 || bytes.compare(4, 4, "ftyp") != 0) {
      error = "not a video file (Invalid data found when processing input)";
      return false;
    }
    if (std::string why = CheckStructure(bytes); !why.empty()) {
      error = why;
      return false;
    }
    const std::string moov = IsoMediaIndex::IndexOf(path);
    const std::string entry = IsoMediaIndex::SampleEntryType(moov);
    if (entry.empty()) {
      error = "the file has no video stream";
      return false;
    }
    const char* codecs = CodecsFor(entry);
    const std::string type = std::string("video/mp4; codecs=\"") + codecs + "\"";
    if (!*codecs || !BrowserPlaysType(type.c_str())) {
      error = "no decoder for the video stream (this browser does not play " + entry + ")";
      return false;
    }
    auto [w, h] = IsoMediaIndex::DeclaredSize(moov);
    if (IsoMediaIndex::TooLarge(w, h)) {
      error = IsoMediaIndex::PixelLimitError(w, h);
      return false;
    }
    if (w <= 0 || h <= 0) {
      error = "the video stream has no picture size";
      return false;
    }
    info_.streamWidth = w;
    info_.streamHeight = h;
    const double scale = std::min({1.0, static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h});
    info_.width = std::max(1, static_cast<int>(std::lround(w * scale)));
    info_.height = std::max(1, static_cast<int>(std::lround(h * scale)));
    info_.frameRate = kPictureRate;
    id_ = CreateVideo(path.c_str(), info_.width, info_.height);
    return true;
  }

  const VideoInfo& info() const override {
    // The length is known once the element has read the file's index.
    if (info_.duration == 0 && id_) {
      info_.duration = VideoDuration(id_);
      info_.frameCount = static_cast<uint64_t>(std::llround(info_.duration * kPictureRate));
    }
    return info_;
  }

  bool Next(RenderBitmap* out) override {
    double pts = 0;
    if (!PeekPts(pts)) {
      // The first picture before the element has one: black, so the
      // player shows its place until the video's own pictures come.
      if (index_ < 0 && error_.empty() && out) {
        Blank(*out);
        index_ = 0;
        return true;
      }
      return false;
    }
    TakeAhead();
    return out ? ConvertCurrent(*out) : true;
  }

  bool PeekPts(double& pts) override {
    if (!error_.empty()) return false;
    char text[256];
    if (VideoError(id_, text, sizeof text) > 0) {
      error_ = text;
      return false;
    }
    const double next = (index_ + 1) / kPictureRate;
    const double length = info().duration;
    if (length > 0 ? next >= length : VideoEnded(id_) != 0) return false;
    pts = next;
    return true;
  }

  void TakeAhead() override { ++index_; }

  bool ConvertCurrent(RenderBitmap& out) override {
    FollowClock(id_, pts(), kMaxDrift);
    if (out.width != info_.width || out.height != info_.height || out.rgba.empty()) Blank(out);
    // Until the element has a picture the place keeps what it showed.
    DrawVideo(id_, out.rgba.data(), out.width, out.height);
    return true;
  }

  double pts() const override { return std::max<int64_t>(index_, 0) / kPictureRate; }

  bool Rewind() override {
    RewindVideo(id_);
    index_ = -1;
    return error_.empty();
  }

  const std::string& error() const override { return error_; }

 private:
  void Blank(RenderBitmap& out) const {
    out.width = info_.width;
    out.height = info_.height;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  }

  int id_ = 0;
  mutable VideoInfo info_;
  int64_t index_ = -1;  // the picture taken last; -1 before the first
  std::string error_;
};

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error, int maxWidth,
                                                 int maxHeight) {
  if (!emscripten_is_main_runtime_thread()) {
    error = "the page plays video on its main thread only";
    return nullptr;
  }
  auto d = std::make_unique<BrowserVideoDecoder>();
  if (!d->Open(path, maxWidth, maxHeight, error)) return nullptr;
  return d;
}

std::string VideoDecoder::CheckBytes(std::string_view bytes) {
  if (bytes.empty()) return "no data";
  if (bytes.size() < 8 || bytes.substr(4, 4) != "ftyp") return "not a video file (Invalid data found when processing input)";
  return CheckStructure(bytes);
}

std::unique_ptr<VideoEncoder> VideoEncoder::Create(const std::string&, int, int, int, std::string& error, int, int) {
  error = "the page writes no video files";
  return nullptr;
}

}  // namespace hl
