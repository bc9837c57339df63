// Renders the sample cross-promotion catalogue: reads the catalogue
// definition (assets/promo/catalogue.json), draws every application's icon,
// promotion still and clip from its colour and shape, and writes the
// more-apps and video descriptors whose addresses are file:// addresses of
// the rendered media. The build runs it; the game's default descriptor
// addresses point at its output, so the promotions work without a network.
//
//   houndline-promo-catalogue CATALOGUE.json OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/DataFolder.h"
#include "platform/core/Json.h"
#include "platform/net/HttpDownload.h"
#include "platform/image/RenderBitmap.h"
#include "platform/image/RenderImageFile.h"
#include "platform/storage/DataFiles.h"
#include "platform/video/VideoDecoder.h"

namespace {

using hl::Json;
using hl::RenderBitmap;

// Channels are ints so that they can be scaled before they become bytes. Put narrows them without
// clamping, so a colour must be within 0..255 by the time it gets there; Shade sees to that for
// the backgrounds.
struct Colour {
  int r, g, b;
};

RenderBitmap Canvas(int w, int h) {
  RenderBitmap b;
  b.width = w;
  b.height = h;
  b.rgba.assign(static_cast<size_t>(w * h * 4), 255);
  return b;
}

// Points outside the bitmap are dropped, so callers may draw across an edge. The pixel becomes
// opaque whatever it held before.
void Put(RenderBitmap& b, int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= b.width || y >= b.height) return;
  size_t i = static_cast<size_t>((y * b.width + x) * 4);
  b.rgba[i] = static_cast<uint8_t>(c.r);
  b.rgba[i + 1] = static_cast<uint8_t>(c.g);
  b.rgba[i + 2] = static_cast<uint8_t>(c.b);
  b.rgba[i + 3] = 255;
}

Colour Shade(Colour c, double f) {
  auto s = [f](int v) { return static_cast<int>(std::fmin(255.0, std::fmax(0.0, v * f))); };
  return {s(c.r), s(c.g), s(c.b)};
}

// The application's emblem centred at (cx, cy) with radius r.
bool InShape(const std::string& shape, double x, double y, double cx, double cy, double r, double phase) {
  // From here on the shape is in units of its radius, with (0, 0) at the centre and negative dy
  // above it, since y grows downwards.
  double dx = (x - cx) / r, dy = (y - cy) / r;
  if (shape == "tower") {
    bool body = std::fabs(dx) < 0.25 && dy > -0.3 && dy < 0.9;
    // The roof is a triangle with its tip at dy = -0.9. Its half-width grows to 0.6 * 0.6 = 0.36
    // at dy = -0.3, wider than the body's 0.25, so it overhangs.
    bool top = dy <= -0.3 && dy > -0.9 && std::fabs(dx) < (dy + 0.9) * 0.6;
    return body || top;
  }
  if (shape == "waves") {
    // Two parallel bands follow the same sine, the second 0.45 lower. This is the one shape that
    // uses phase: raising it moves the crests to the left.
    double wave = 0.18 * std::sin((dx + phase) * 6.0);
    return std::fabs(dx) < 0.95 && (std::fabs(dy - wave) < 0.12 || std::fabs(dy - 0.45 - wave) < 0.12);
  }
  if (shape == "wing") {
    // The line is highest in the middle, at dy = -0.2, and falls to about 0.47 at the tips.
    double line = std::fabs(dx) * 0.7 - 0.2;
    return std::fabs(dx) < 0.95 && std::fabs(dy - line) < 0.14;
  }
  // An unknown shape name also ends up here, so it draws a disc and is not an error. 0.64 is 0.8
  // squared: the disc fills 0.8 of the radius.
  return dx * dx + dy * dy < 0.64;  // disc
}

RenderBitmap Picture(int w, int h, Colour c, const std::string& shape, double phase, double emblemX) {
  RenderBitmap b = Canvas(w, h);
  // The shorter side sets the radius, so the emblem fits the height of a wide picture: 160 by 90
  // gives 34.2.
  double r = std::fmin(w, h) * 0.38;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The background runs from 1.15 times the colour at the top to about 0.6 at the bottom. 0.55
      // * y is worked out first, as a double, so dividing by h keeps its fraction.
      Colour bg = Shade(c, 1.15 - 0.55 * y / h);
      Put(b, x, y, InShape(shape, x, y, emblemX, h * 0.5, r, phase) ? Colour{250, 248, 240} : bg);
    }
  return b;
}

Colour ColourOf(const Json& app) {
  // An application without a colour gets grey. An array with fewer than three entries makes at()
  // throw, which main reports as a bad catalogue.
  const Json& c = app.value("colour", Json::array({90, 90, 90}));
  return {c.at(0).get<int>(), c.at(1).get<int>(), c.at(2).get<int>()};
}

// The result is false every time, so a failing step can report and return in one expression, as in
// "step || Fail(why)".
bool Fail(const std::string& why) {
  std::fprintf(stderr, "houndline-promo-catalogue: %s\n", why.c_str());
  return false;
}

bool WritePng(const std::string& path, const RenderBitmap& b) {
  return hl::RenderImageFile::SavePng(path, b) || Fail("cannot write " + path);
}

bool WriteClip(const std::string& path, Colour c, const std::string& shape) {
  const int w = 160, h = 90, fps = 15, frames = 90;  // 6 s: past the skip threshold
  std::string error;
  auto encoder = hl::VideoEncoder::Create(path, w, h, fps, error);
  if (!encoder) return Fail(error);
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / frames;
    // Over the clip the emblem moves from 20% to nearly 80% of the width, from x = 32 to about
    // 127. The phase grows to about 6.28, which the sine multiplies by 6: about six wave periods
    // in six seconds.
    RenderBitmap frame = Picture(w, h, c, shape, t * 6.28, w * (0.2 + 0.6 * t));
    // A progress line along the bottom edge.
    for (int x = 0; x < static_cast<int>(w * t); ++x)
      for (int y = h - 4; y < h; ++y) Put(frame, x, y, {255, 255, 255});
    if (!encoder->Add(frame)) return Fail(encoder->error());
  }
  // The clip counts as written only once Finish succeeds, even if every frame was accepted.
  return encoder->Finish() || Fail(encoder->error());
}

std::string Address(const std::string& folder, const std::string& name) {
  return hl::HttpDownload::FileAddress(hl::DataFiles::Join(folder, name));
}

bool Render(const Json& catalogue, const std::string& out) {
  // The more-apps descriptor and its icons.
  const Json& more = catalogue.at("moreApps");
  Json moreList = Json::array();
  int i = 0;
  // Files are numbered by position in the catalogue, so reordering the applications renames their
  // media. Keys read with at() are required and throw when missing; those read with value() have
  // defaults.
  for (const Json& app : more.at("apps")) {
    std::string name = "moreapps_icon_" + std::to_string(i++) + ".png";
    if (!WritePng(hl::DataFiles::Join(out, name), Picture(128, 128, ColourOf(app), app.value("shape", "disc"), 0, 64)))
      return false;
    moreList.push_back({{"AppTitle", app.at("AppTitle")}, {"IconUrl", Address(out, name)}, {"Id", app.at("Id")}});
  }
  Json moreDesc = {{"Version", more.at("Version")}, {"AppsList-Android", moreList}, {"AppsList-iOS", Json::array()}};

  // The video descriptor with its clips, icons and stills.
  const Json& video = catalogue.at("video");
  Json videoList = Json::array();
  i = 0;
  for (const Json& app : video.at("apps")) {
    std::string n = std::to_string(i++);
    Colour c = ColourOf(app);
    std::string shape = app.value("shape", "disc");
    if (!WriteClip(hl::DataFiles::Join(out, "video_" + n + ".mp4"), c, shape)) return false;
    if (!WritePng(hl::DataFiles::Join(out, "video_icon_" + n + ".png"), Picture(128, 128, c, shape, 0, 64))) return false;
    // An application may opt out of its still. No file is drawn then, and the descriptor holds "-"
    // in place of an address.
    bool still = app.value("still", true);
    if (still && !WritePng(hl::DataFiles::Join(out, "video_still_" + n + ".png"), Picture(320, 180, c, shape, 1.0, 220)))
      return false;
    Json item = {{"AppTitle", app.at("AppTitle")},
                 {"VideoURL", Address(out, "video_" + n + ".mp4")},
                 {"IconURL", Address(out, "video_icon_" + n + ".png")},
                 {"LoadingImageURL", still ? Address(out, "video_still_" + n + ".png") : "-"},
                 {"Id", app.at("Id")},
                 {"AccountName", app.value("AccountName", "")}};
    // These flags are copied only when the catalogue sets them, so an absent flag stays absent in
    // the descriptor.
    for (const char* flag : {"IsFullScreen", "IsLoading"})
      if (app.contains(flag)) item[flag] = app.at(flag);
    videoList.push_back(item);
  }
  Json videoDesc = {{"Version", video.at("Version")}, {"AppsList-Android", videoList}};

  // The descriptors come last: a failed picture or clip has returned by now, so no new descriptor
  // is written that points at media this run could not make.
  return (hl::DataFiles::Write(hl::DataFiles::Join(out, "more_apps.json"), moreDesc.dump(2) + "\n") &&
          hl::DataFiles::Write(hl::DataFiles::Join(out, "video_promo.json"), videoDesc.dump(2) + "\n")) ||
         Fail("cannot write the descriptors");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: houndline-promo-catalogue CATALOGUE.json OUTPUT_FOLDER\n");
    return 2;
  }
  std::optional<std::string> text = hl::DataFiles::Read(argv[1]);
  // The comma drops Fail's false and returns 1 as the exit status.
  if (!text) return Fail(std::string("cannot read ") + argv[1]), 1;
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
  // Missing keys and wrong types surface later, as exceptions out of Render.
  Json catalogue = Json::parse(*text, nullptr, false);
  if (catalogue.is_discarded()) return Fail(std::string(argv[1]) + " is not JSON"), 1;
  if (!hl::EnsureFolder(argv[2])) return 1;
  try {
    return Render(catalogue, argv[2]) ? 0 : 1;
  } catch (const std::exception& e) {
    Fail(std::string("bad catalogue: ") + e.what());
    return 1;
  }
}
