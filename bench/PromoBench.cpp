// Benchmarks of the cross-promotion: a start from a cached descriptor (the
// menu's first frame with both promotions), with the number of listed
// applications as the argument; and the promotions over hostile media (PNG
// bombs, huge picture headers, 16K clips), whose worst frame and peak
// memory have goals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/video/VideoPlayback.h"
#include "platform/image/RenderImageFile.h"
#include "platform/video/VideoDecoder.h"
#include "promo/MoreAppsList.h"
#include "promo/PromoCacheRecords.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"

namespace {

using hl::Json;

std::string Descriptor(int count, bool video) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    Json item = {{"AppTitle", "Application " + n}, {"Id", "com.lbw.app" + n}};
    if (video) {
      item["VideoURL"] = "https://lanternbay.example/v" + n + ".mp4";
      item["IconURL"] = "https://lanternbay.example/i" + n + ".png";
      item["LoadingImageURL"] = "-";
      item["AccountName"] = "Lantern Bay Works";
      item["IsFullScreen"] = "No";
      item["IsLoading"] = "No";
    } else {
      item["IconUrl"] = "https://lanternbay.example/i" + n + ".png";
    }
    list.push_back(item);
  }
  return Json{{"Version", 3}, {"AppsList-Android", list}}.dump();
}

void BM_PromoCachedDescriptorStart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  hl::Log::SetEcho(false);  // the start's information lines are not what is measured
  const std::string folder = hl::MakeTempFolder("houndline-bench-promo-");
  hl::DataFiles::Write(hl::DataFiles::Join(folder, "Velmora_SelfCrossPromo.json"), Descriptor(count, false));
  hl::DataFiles::Write(hl::DataFiles::Join(folder, "VideoCrossPromotion.json"), Descriptor(count, true));
  // Every icon is cached (small files: the decode is not what is measured);
  // no video is, so the home place falls back without opening a file.
  for (int i = 0; i < count; ++i)
    hl::DataFiles::Write(hl::DataFiles::Join(folder, "SelfCrossPromo_" + std::to_string(i) + ".png"), "x");
  for (auto _ : state) {
    hl::WorldOptions options;
    options.dataFolder = folder;
    hl::World world(options);
    world.app().SetSetting("reachable", "no");
    // Downloads were already checked in this run: only the cached start counts.
    hl::SelfCrossPromotionHandler::_updatesChecked = true;
    hl::VideoCrossPromotionHandler::_updatesChecked = true;
    hl::GameObject* root = world.CreateObject("Promo");
    auto* self = root->AddComponent<hl::SelfCrossPromotionHandler>();
    self->configFileUrl = "https://lanternbay.example/more.json";
    self->Coins = world.CreateObject("Coins", root)->AddComponent<hl::UiText>();
    self->PromoImage = world.CreateObject("Icon", root)->AddComponent<hl::UiImage>();
    self->PlayBtn = world.CreateObject("Play", root)->AddComponent<hl::UiButton>();
    auto* video = root->AddComponent<hl::VideoCrossPromotionHandler>();
    video->configFileUrl = "https://lanternbay.example/video.json";
    video->CrossPromoVideoPlayer = world.CreateObject("Home", root)->AddComponent<hl::VideoPlayback>();
    video->HomeAdGameNameText = world.CreateObject("Title", root)->AddComponent<hl::UiText>();
    world.StepFrames(2);
    benchmark::DoNotOptimize(self->_currentDesc);
    benchmark::DoNotOptimize(video->_currentDesc);
  }
  hl::RemoveFolder(folder);
}
BENCHMARK(BM_PromoCachedDescriptorStart)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The process's peak resident memory since ResetPeakRss (the kernel's
// high-water mark, VmHWM); the lifetime peak when it cannot be reset.
void ResetPeakRss() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

long PeakRssMb() {
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    if (kb >= 0) return kb / 1024;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A PNG header claiming `width` x `height` that ends right after it.
std::string HugePngHeader(uint32_t width, uint32_t height) {
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string ihdr = "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(0) + std::string(1 << 20, '\0');
}

// Hostile media made in a child process, so their making never counts in
// this process's peak memory: a 4096 x 4096 PNG bomb (the largest picture
// allowed, a few kilobytes that inflate to 64 MiB), a truncated 20000 x
// 20000 PNG, and a clip whose stream claims 16384 x 16000.
bool MakeHostileMedia(const std::string& folder) {
  pid_t pid = fork();
  if (pid == 0) {
    hl::RenderBitmap bomb{4096, 4096, std::vector<uint8_t>(4096u * 4096u * 4u, 0)};
    bool ok = hl::RenderImageFile::SavePng(folder + "/bomb.png", bomb);
    std::string error;
    auto enc = hl::VideoEncoder::Create(folder + "/clip.mp4", 64, 48, 10, error);
    hl::RenderBitmap frame{64, 48, std::vector<uint8_t>(64u * 48u * 4u, 128)};
    for (int i = 0; enc && i < 10; ++i) enc->Add(frame);
    ok = ok && enc && enc->Finish();
    enc.reset();
    std::string clip = hl::DataFiles::Read(folder + "/clip.mp4").value_or("");
    std::size_t at = clip.find("mp4v");
    if (at == std::string::npos) _exit(1);
    at += 28;
    clip[at] = 0x40, clip[at + 1] = 0x00, clip[at + 2] = 0x3e, clip[at + 3] = static_cast<char>(0x80);
    ok = ok && hl::DataFiles::Write(folder + "/16k.mp4", clip) &&
         hl::DataFiles::Write(folder + "/huge.png", HugePngHeader(20000, 20000));
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The menu's promotions over a cache of hostile media, as the front end
// runs them (no headless waits): every picture is a bomb or a huge header,
// every clip claims 16K, and the loading promotion is asked for again and
// again. Goals: the worst frame under 50 ms, the process under 300 MB. The
// memory counted is what the process takes on while the promotions run:
// the benchmarks before this one in the same process leave their own
// memory behind, which is no part of it.
void BM_GoalPromoHostileMedia(benchmark::State& state) {
  hl::Log::SetEcho(false);
  ResetPeakRss();
  const long startMb = PeakRssMb();
  const std::string folder = hl::MakeTempFolder("houndline-bench-hostile-");
  if (!MakeHostileMedia(folder)) {
    state.SkipWithError("cannot make the hostile media");
    return;
  }
  std::string bomb = *hl::DataFiles::Read(folder + "/bomb.png");
  std::string huge = *hl::DataFiles::Read(folder + "/huge.png");
  std::string clip = *hl::DataFiles::Read(folder + "/16k.mp4");
  Json videoList = Json::array(), moreList = Json::array();
  hl::PromoCacheRecords videoRecords(folder + "/" + hl::VideoCrossPromotionHandler::RECORDS_FILENAME);
  hl::PromoCacheRecords moreRecords(folder + "/" + hl::SelfCrossPromotionHandler::RECORDS_FILENAME);
  const int count = 6;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i), id = "com.lbw.app" + n;
    std::string v = "https://lanternbay.example/v" + n + ".mp4", ic = "https://lanternbay.example/i" + n + ".png",
                st = "https://lanternbay.example/s" + n + ".png";
    videoList.push_back({{"AppTitle", "App " + n}, {"Id", id}, {"VideoURL", v}, {"IconURL", ic}, {"LoadingImageURL", st},
                         {"AccountName", "LBW"}, {"IsFullScreen", i == 0 ? "No" : "Yes"}, {"IsLoading", i == 0 ? "No" : "Yes"}});
    moreList.push_back({{"AppTitle", "App " + n}, {"Id", id}, {"IconUrl", ic}});
    auto put = [&](hl::PromoCacheRecords& records, const std::string& name, const std::string& bytes, const std::string& url) {
      hl::DataFiles::Write(folder + "/" + name, bytes);
      records.Set(name, {3, id, url, bytes.size()});
    };
    put(videoRecords, "VideoCrossPromo_" + n + ".mp4", clip, v);
    put(videoRecords, "Icon_" + n + ".png", i % 2 ? bomb : huge, ic);
    put(videoRecords, "Promo_" + n + ".png", i % 2 ? huge : bomb, st);
    put(moreRecords, "SelfCrossPromo_" + n + ".png", bomb, ic);
  }
  hl::DataFiles::Write(folder + "/VideoCrossPromotion.json", Json{{"Version", 3}, {"AppsList-Android", videoList}}.dump());
  hl::DataFiles::Write(folder + "/Velmora_SelfCrossPromo.json", Json{{"Version", 3}, {"AppsList-Android", moreList}}.dump());

  double worst = 0;
  for (auto _ : state) {
    hl::WorldOptions options;
    options.dataFolder = folder;
    options.headless = false;  // as the window runs it: nothing waits for a worker
    hl::World world(options);
    world.app().SetSetting("reachable", "no");
    hl::SelfCrossPromotionHandler::_updatesChecked = true;
    hl::VideoCrossPromotionHandler::_updatesChecked = true;
    hl::GameObject* root = world.CreateObject("Promo");
    auto* self = root->AddComponent<hl::SelfCrossPromotionHandler>();
    self->configFileUrl = "https://lanternbay.example/more.json";
    self->PromoImage = world.CreateObject("Icon", root)->AddComponent<hl::UiImage>();
    self->PlayBtn = world.CreateObject("Play", root)->AddComponent<hl::UiButton>();
    auto* list = world.CreateObject("List", root)->AddComponent<hl::MoreAppsList>();
    list->Source = self;
    auto* video = root->AddComponent<hl::VideoCrossPromotionHandler>();
    video->configFileUrl = "https://lanternbay.example/video.json";
    for (auto** p : {&video->CrossPromoVideoPlayer, &video->LoadingPromoVideoPlayer, &video->FullScreenPromoPlayer})
      *p = world.CreateObject("Player", root)->AddComponent<hl::VideoPlayback>();
    video->LoadingVideoImage = world.CreateObject("LoadingImage", root)->AddComponent<hl::UiImage>();
    video->IconImage = world.CreateObject("LoadingIcon", root)->AddComponent<hl::UiImage>();
    video->FullScreenVideoPromoImage = world.CreateObject("Full", root)->AddComponent<hl::UiImage>();
    for (int frame = 0; frame < 600; ++frame) {
      if (frame % 60 == 5) video->PlayLoadingCrossPromotion();
      if (frame % 120 == 7) video->PlayFullScreenPromoVideo();
      auto t0 = std::chrono::steady_clock::now();
      world.Step(1.0 / 60.0);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the workers get the time a real frame leaves
    }
  }
  state.counters["worst_frame_ms"] = worst;
  const double peakMb = static_cast<double>(PeakRssMb()), takenMb = peakMb - static_cast<double>(startMb);
  state.counters["peak_rss_mb"] = peakMb;
  state.counters["taken_mb"] = takenMb;
  state.counters["goal_ratio"] = std::max(worst / 50.0, takenMb / 300.0);
  hl::RemoveFolder(folder);
}
BENCHMARK(BM_GoalPromoHostileMedia)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
