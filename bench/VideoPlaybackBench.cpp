// Frame cost of a playing promotion video: one world frame at 60 frames a
// second with a looping player decoding and converting its pictures, at the
// built-in clip's size (320x180, 30 pictures a second) and at a larger
// full-screen size (640x360, made at the start of the run). Without a
// player the same world step costs next to nothing, so the time is the
// video's.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayback.h"

namespace {

std::string LargeClip() {
  static std::string path = [] {
    std::string folder = hl::MakeTempFolder("video-bench-");
    std::string p = folder + "/large.mp4";
    std::string error;
    auto enc = hl::VideoEncoder::Create(p, 640, 360, 30, error, 1200000);
    if (!enc) return std::string();
    hl::RenderBitmap bm{640, 360, std::vector<uint8_t>(640u * 360u * 4u, 255)};
    for (int i = 0; i < 90; ++i) {
      for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
          uint8_t* px = &bm.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4];
          px[0] = static_cast<uint8_t>(x + i * 3);
          px[1] = static_cast<uint8_t>(y * 2 + i);
          px[2] = static_cast<uint8_t>(128 + 127 * std::sin((x + y + i * 4) * 0.05));
        }
      enc->Add(bm);
    }
    enc->Finish();
    return p;
  }();
  return path;
}

void RunPlayer(benchmark::State& state, const std::string& path) {
  hl::Log::SetEcho(false);
  if (path.empty()) {
    state.SkipWithError("no clip");
    return;
  }
  hl::World world;
  auto* player = world.CreateObject("Player")->AddComponent<hl::VideoPlayback>();
  player->SetUrl(path);
  player->isLooping = true;
  player->Play();
  world.StepFrames(2);
  if (!player->isPlaying()) {
    state.SkipWithError(player->lastError().c_str());
    return;
  }
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.counters["width"] = player->width();
  state.counters["height"] = player->height();
  state.counters["decoded_per_frame"] =
      benchmark::Counter(static_cast<double>(player->framesDecoded()), benchmark::Counter::kAvgIterations);
}

void BM_PromotionVideoFrame_BuiltIn(benchmark::State& state) {
  RunPlayer(state, std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwVideo.mp4");
}
BENCHMARK(BM_PromotionVideoFrame_BuiltIn)->Unit(benchmark::kMicrosecond);

void BM_PromotionVideoFrame_640x360(benchmark::State& state) { RunPlayer(state, LargeClip()); }
BENCHMARK(BM_PromotionVideoFrame_640x360)->Unit(benchmark::kMicrosecond);

}  // namespace
