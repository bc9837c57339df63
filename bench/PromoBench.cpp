// Benchmarks of the cross-promotion: a start from a cached descriptor (the
// menu's first frame with both promotions), with the number of listed
// applications as the argument.
#include <benchmark/benchmark.h>

#include <string>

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
