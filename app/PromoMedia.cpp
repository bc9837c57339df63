// Makes the game's own promotion media: short looping clips, icons and
// stills of a harbour at dusk with a lighthouse whose beam sweeps the bay,
// in a colour of the caller's choice, titled with the app's name. Nothing is
// taken from elsewhere: every pixel is drawn here, the text with the
// system's DejaVu font. The same arguments always give the same files.
//
//   houndline_media clip  OUT.mp4 --title "Lantern Bay works" [--hue 0.6] [--width 320 --height 180 --seconds 3 --fps 30]
//   houndline_media icon  OUT.png --title "LBW" [--hue 0.6] [--size 128]
//   houndline_media still OUT.png --title "Lantern Bay works" [--hue 0.6] [--width 320 --height 180]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/image/RenderBitmap.h"
#include "platform/image/RenderImageFile.h"
#include "platform/render/RenderText.h"
#include "platform/video/VideoDecoder.h"

namespace {

using hl::RenderBitmap;

struct Rgb {
  float r, g, b;
};

// t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it within 0..1.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Hue in 0..1 at the given saturation and value.
Rgb Hsv(float h, float s, float v) {
  // Only the fraction counts, so callers can add an offset without wrapping it themselves: 0.97 +
  // 0.08 becomes 0.05.
  h = h - std::floor(h);
  // i is the sixth of the colour wheel and f the position within it. For hue 0.6, saturation 0.7
  // and value 0.25, h * 6 is 3.6, so case 3 gives p = 0.075, q = 0.145 and v = 0.25, a dark blue.
  float i = std::floor(h * 6), f = h * 6 - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // Rounding can leave h at exactly 1, which makes i 6; the remainder sends that back to case 0,
  // red.
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

// Blends the colour over what is there and drops points outside the bitmap, so shapes and text may
// run past an edge. A byte of 51 (0.2) under full white at alpha 0.5 becomes 0.6, or 153. The
// pixel itself ends up opaque whatever alpha was.
void Put(RenderBitmap& bm, int x, int y, Rgb c, float alpha = 1) {
  if (x < 0 || y < 0 || x >= bm.width || y >= bm.height) return;
  uint8_t* p = &bm.rgba[(static_cast<std::size_t>(y) * bm.width + x) * 4];
  auto blend = [&](uint8_t& dst, float src) {
    float v = dst / 255.0f * (1 - alpha) + std::clamp(src, 0.0f, 1.0f) * alpha;
    dst = static_cast<uint8_t>(std::lround(v * 255));
  };
  blend(p[0], c.r);
  blend(p[1], c.g);
  blend(p[2], c.b);
  p[3] = 255;
}

// The harbour at phase t (0..1 loops seamlessly).
RenderBitmap DrawScene(int w, int h, float hue, float t) {
  RenderBitmap bm{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)};
  const float horizon = 0.64f * h;
  const Rgb skyTop = Hsv(hue, 0.7f, 0.25f), skyLow = Hsv(hue + 0.08f, 0.45f, 0.85f);
  const Rgb seaTop = Hsv(hue, 0.75f, 0.45f), seaLow = Hsv(hue, 0.85f, 0.18f);
  const float pi = 3.14159265f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (y < horizon) {
        Put(bm, x, y, Mix(skyTop, skyLow, y / horizon));
      } else {
        float d = (y - horizon) / (h - horizon);
        // The time term makes two whole turns as t goes from 0 to 1, which lets the loop close; a
        // fractional number of turns would make the sea jump. Dividing by 1 + d * 2 stretches the
        // waves towards the viewer, from about 57 pixels at the horizon to about 171 at the
        // bottom. Only crests above 0.93 are lightened.
        float wave = std::sin(x * 0.11f / (1 + d * 2) + 2 * pi * t * 2 + d * 18) * 0.5f + 0.5f;
        Rgb c = Mix(seaTop, seaLow, d);
        Put(bm, x, y, Mix(c, Hsv(hue, 0.3f, 0.9f), wave > 0.93f ? 0.35f : 0.0f));
      }
    }
  }
  // Lighthouse on its rock.
  const int cx = static_cast<int>(w * 0.74f);
  const int towerTop = static_cast<int>(h * 0.30f), towerBottom = static_cast<int>(horizon + h * 0.04f);
  // The rock starts four rows above the tower's foot and is drawn first, so the tower covers the
  // overlap and no gap shows between them.
  for (int y = towerBottom - 4; y < towerBottom + h / 14; ++y)
    for (int x = cx - w / 10; x <= cx + w / 10; ++x)
      if (std::abs(x - cx) < w / 10 - (y - towerBottom) / 2) Put(bm, x, y, {0.12f, 0.11f, 0.13f});
  for (int y = towerTop; y < towerBottom; ++y) {
    // k runs from 0 at the top to just under 1 at the foot. It widens the tower, from 5 to 12
    // pixels either side at width 320, and cuts it into five bands, the first, third and fifth of
    // them light.
    float k = static_cast<float>(y - towerTop) / (towerBottom - towerTop);
    int half = static_cast<int>(w * (0.018f + 0.02f * k));
    bool stripe = static_cast<int>(k * 5) % 2 == 0;
    for (int x = cx - half; x <= cx + half; ++x) Put(bm, x, y, stripe ? Rgb{0.92f, 0.9f, 0.86f} : Rgb{0.75f, 0.16f, 0.14f});
  }
  // The lantern and its beam sweeping left and right.
  const int ly = towerTop - h / 30;
  // One full sine period per loop brings the beam back to where it began.
  const float sweep = std::sin(2 * pi * t) * 0.9f;  // beam direction, radians from the left
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - ly);
      float dist = std::sqrt(dx * dx + dy * dy);
      if (dist < h / 28.0f) {
        Put(bm, x, y, {1.0f, 0.93f, 0.55f});
        // Skipping the rest keeps the beam from being blended over the lantern.
        continue;
      }
      // Negating dx puts angle 0 to the left, with positive angles pointing down. The sweep is
      // scaled to at most 0.9 * 0.35 = 0.315 radians, about 18 degrees either way. The jump in
      // atan2 lies on the right, far from the beam, so the difference needs no wrapping.
      float angle = std::atan2(dy, -dx) - sweep * 0.35f;
      // The beam is 0.24 radians wide and stops just below the horizon. It fades from alpha 0.45
      // at the lantern to nothing at 0.9 of the width.
      if (std::abs(angle) < 0.12f && y < horizon + 2)
        Put(bm, x, y, {1.0f, 0.95f, 0.7f}, 0.45f * (1 - std::min(1.0f, dist / (w * 0.9f))));
    }
  }
  return bm;
}

void DrawText(RenderBitmap& bm, const std::string& text, int px, int x, int y) {
  RenderBitmap glyphs = hl::RenderText::Rasterize(text, px, true);
  // Without a font the picture is still made, only without its text, and the run does not fail for
  // it.
  if (glyphs.empty()) {
    std::fprintf(stderr, "houndline_media: no font, the title is left out\n");
    return;
  }
  for (int gy = 0; gy < glyphs.height; ++gy) {
    for (int gx = 0; gx < glyphs.width; ++gx) {
      const uint8_t* g = &glyphs.rgba[(static_cast<std::size_t>(gy) * glyphs.width + gx) * 4];
      float a = g[3] / 255.0f;
      if (a <= 0) continue;
      // One pass is enough for both layers: the shadow falls one pixel right and down, a place the
      // scan reaches later, so the letter's own white lands on top of it.
      Put(bm, x + gx + 1, y + gy + 1, {0, 0, 0}, a * 0.6f);  // shadow
      Put(bm, x + gx, y + gy, {1, 1, 1}, a);
    }
  }
}

void Title(RenderBitmap& bm, const std::string& title) {
  if (title.empty()) return;
  int px = std::max(10, bm.height / 9);
  // The probe only measures; DrawText rasterizes again at the size found. The size starts at a
  // ninth of the height, 20 for 180, and drops a pixel at a time until the title fits 90% of the
  // width or reaches 8. An empty probe ends the loop too.
  RenderBitmap probe = hl::RenderText::Rasterize(title, px, true);
  while (!probe.empty() && probe.width > bm.width * 0.9f && px > 8) probe = hl::RenderText::Rasterize(title, --px, true);
  DrawText(bm, title, px, bm.width / 20, bm.height / 14);
}

int Clip(const std::string& out, const std::string& title, float hue, int w, int h, double seconds, int fps) {
  std::string error;
  auto encoder = hl::VideoEncoder::Create(out, w, h, fps, error);
  if (!encoder) {
    std::fprintf(stderr, "houndline_media: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  const int frames = std::max(1, static_cast<int>(std::lround(seconds * fps)));
  for (int i = 0; i < frames; ++i) {
    // t stops one step short of 1, at 89/90 for 90 frames, because t = 1 would repeat the first
    // frame and make the loop stall.
    RenderBitmap bm = DrawScene(w, h, hue, static_cast<float>(i) / frames);
    Title(bm, title);
    if (!encoder->Add(bm)) {
      std::fprintf(stderr, "houndline_media: %s\n", encoder->error().c_str());
      return 1;
    }
  }
  if (!encoder->Finish()) {
    std::fprintf(stderr, "houndline_media: %s\n", encoder->error().c_str());
    return 1;
  }
  return 0;
}

int Picture(const std::string& out, const std::string& title, float hue, int w, int h, bool icon) {
  // The fixed phase makes stills repeatable and catches the beam pointing left and down, near the
  // end of its swing.
  RenderBitmap bm = DrawScene(w, h, hue, 0.2f);
  if (icon) {
    // Rounded corners, clear outside.
    const float r = w * 0.18f;
    // dx and dy measure how far a pixel lies beyond the inner rectangle, so both are above 0 only
    // in the corner squares. At width 128, r is 23.04: pixel (0, 0) gives 1062 against r * r = 531
    // and is cleared. This has to follow DrawScene, since Put makes pixels opaque again.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float dx = std::max({r - x, 0.0f, x - (w - 1 - r)}), dy = std::max({r - y, 0.0f, y - (h - 1 - r)});
        if (dx * dx + dy * dy > r * r) bm.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 0;
      }
    if (!title.empty()) {
      int px = std::max(10, h / 5);
      // An icon's title is centred but not shrunk to fit. If it is wider than the icon, x turns
      // negative and Put cuts both ends.
      RenderBitmap probe = hl::RenderText::Rasterize(title, px, true);
      DrawText(bm, title, px, (w - probe.width) / 2, static_cast<int>(h * 0.70f));
    }
  } else {
    Title(bm, title);
  }
  return hl::RenderImageFile::SavePng(out, bm) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes the game's own promotion clips, icons and stills"};
  // Exactly one subcommand must be given, so one of the three branches below runs and sets rc. It
  // is also why the subcommands can share the same variables.
  app.require_subcommand(1);
  std::string out, title;
  float hue = 0.6f;
  int width = 320, height = 180, fps = 30, size = 128;
  double seconds = 3;
  auto* clip = app.add_subcommand("clip", "an MP4 clip that loops seamlessly");
  auto* icon = app.add_subcommand("icon", "a square PNG icon with rounded corners");
  auto* still = app.add_subcommand("still", "a PNG promotion still");
  for (auto* sub : {clip, icon, still}) {
    sub->add_option("out", out, "file to write")->required();
    sub->add_option("--title", title, "text drawn on the picture");
    sub->add_option("--hue", hue, "colour of sky and sea, 0..1");
  }
  for (auto* sub : {clip, still}) {
    sub->add_option("--width", width, "even number of pixels");
    sub->add_option("--height", height, "even number of pixels");
  }
  clip->add_option("--seconds", seconds, "length");
  clip->add_option("--fps", fps, "frames a second");
  icon->add_option("--size", size, "pixels a side");
  // On a bad command line or a request for help this macro returns from main, before anything is
  // drawn.
  CLI11_PARSE(app, argc, argv);
  int rc = 1;
  if (*clip) rc = Clip(out, title, hue, width, height, seconds, fps);
  if (*icon) rc = Picture(out, title, hue, size, size, true);
  if (*still) rc = Picture(out, title, hue, width, height, false);
  // This comes after the last drawing call, as Clip and Picture both rasterize text.
  hl::RenderText::Shutdown();
  return rc;
}
