// A small world for the promotion handlers: a data folder of its own, a
// "site" folder whose files are served through file:// addresses, request
// counting, and fresh launches on the same data folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/HttpDownloadService.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/video/VideoPlayback.h"
#include "promo/PromoCacheRecords.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "tests/promo/PromoMedia.h"
#include "promo/VideoCrossPromotionHandler.h"

namespace hl::promotest {

class PromoWorld {
 public:
  PromoWorld() { Launch(); }
  ~PromoWorld() {
    world.reset();
    RemoveFolder(data);
    RemoveFolder(site);
  }

  // A new process run on the same data folder.
  void Launch() {
    world.reset();
    SelfCrossPromotionHandler::_updatesChecked = false;
    VideoCrossPromotionHandler::_updatesChecked = false;
    WorldOptions options;
    options.dataFolder = data;
    world = std::make_unique<World>(options);
    world->app().SetSetting("reachable", "yes");
    Log::Clear();
  }

  // Serves the site file `name`; returns its address. A picture or a clip
  // is a real one tagged with `bytes` (see PromoMedia.h), so it passes the
  // cache's checks and CacheFile gives the tag back; PutRaw serves the
  // bytes as they are.
  std::string Put(const std::string& name, const std::string& bytes) { return PutRaw(name, MediaFor(name, bytes)); }
  std::string PutRaw(const std::string& name, const std::string& bytes) {
    DataFiles::Write(DataFiles::Join(site, name), bytes);
    return Url(name);
  }
  std::string Url(const std::string& name) const { return HttpDownload::FileAddress(DataFiles::Join(site, name)); }

  void Frames(int n, double dt = 1.0 / 60.0) { world->StepFrames(n, dt); }
  uint64_t Requests() { return HttpDownloadService::Of(*world).started(); }
  std::vector<std::string> Cache() const { return DataFiles::List(data); }
  // A cache file, by its tag when it is a tagged picture or clip.
  std::string CacheFile(const std::string& name) const {
    return Tagged(DataFiles::Read(DataFiles::Join(data, name)).value_or("<missing>"));
  }
  // A cache file as an earlier run left it (tagged media, as Put). With
  // `record`, also the record that a fetch for item `id` of descriptor
  // `version` from `url` leaves in the records file `records`.
  void PutCache(const std::string& name, const std::string& bytes) {
    DataFiles::Write(DataFiles::Join(data, name), MediaFor(name, bytes));
  }
  void PutCache(const std::string& name, const std::string& bytes, const std::string& records, int version,
                const std::string& id, const std::string& url) {
    PutCache(name, bytes);
    PromoCacheRecords r(DataFiles::Join(data, records));
    r.Load();
    r.Set(name, {version, id, url, static_cast<uint64_t>(DataFiles::Read(DataFiles::Join(data, name))->size())});
  }
  bool Cached(const std::string& name) const { return DataFiles::Exists(DataFiles::Join(data, name)); }

  int LogCount(const std::string& text) const {
    int n = 0;
    for (auto& line : Log::Lines()) n += line.text == text;
    return n;
  }

  std::string data = MakeTempFolder("promo-data-");
  std::string site = MakeTempFolder("promo-site-");
  std::unique_ptr<World> world;
};

// The more-apps panel with every view the handler fills; nothing starts
// until the next frame.
inline SelfCrossPromotionHandler* MakeMoreAppsPanel(World& world, const std::string& url, bool logOn = true) {
  GameObject* panel = world.CreateObject("MoreApps");
  auto* h = panel->AddComponent<SelfCrossPromotionHandler>();
  h->configFileUrl = url;
  h->logOn = logOn;
  h->Coins = world.CreateObject("Coins", panel)->AddComponent<UiText>();
  h->AdsCrossPro = world.CreateObject("AdsCrossPro", panel);
  h->PromoImage = world.CreateObject("PromoImage", h->AdsCrossPro)->AddComponent<UiImage>();
  h->PlayBtn = world.CreateObject("PlayBtn", h->AdsCrossPro)->AddComponent<UiButton>();
  h->Description = world.CreateObject("Description", h->AdsCrossPro)->AddComponent<UiText>();
  return h;
}

// The video promotion with its three players and every view.
inline VideoCrossPromotionHandler* MakeVideoPromotion(World& world, const std::string& url, bool logOn = true) {
  GameObject* root = world.CreateObject("VideoPromo");
  auto* h = root->AddComponent<VideoCrossPromotionHandler>();
  h->configFileUrl = url;
  h->logOn = logOn;
  h->AccountURL = "https://lanternbay.example/account";
  h->CrossPromoVideoPlayer = world.CreateObject("HomePlayer", root)->AddComponent<VideoPlayback>();
  h->LoadingPromoVideoPlayer = world.CreateObject("LoadingPlayer", root)->AddComponent<VideoPlayback>();
  h->FullScreenPromoPlayer = world.CreateObject("FullScreenPlayer", root)->AddComponent<VideoPlayback>();
  h->LoadingVideoImage = world.CreateObject("LoadingVideoImage", root)->AddComponent<UiImage>();
  GameObject* full = world.CreateObject("FullScreenImage", root);
  h->FullScreenVideoPromoImage = full->AddComponent<UiImage>();
  full->AddComponent<UiButton>();
  full->SetActive(false);
  h->IconImage = world.CreateObject("IconImage", root)->AddComponent<UiImage>();
  h->AccountNameText = world.CreateObject("AccountName", root)->AddComponent<UiText>();
  h->HomeAdGameNameText = world.CreateObject("HomeTitle", root)->AddComponent<UiText>();
  h->LoadingGameNameText = world.CreateObject("LoadingTitle", root)->AddComponent<UiText>();
  h->HomePlayButton = world.CreateObject("HomeInstall", root)->AddComponent<UiButton>();
  h->LoadingPlayButton = world.CreateObject("LoadingInstall", root)->AddComponent<UiButton>();
  GameObject* skip = world.CreateObject("Skip", root);
  h->FullScreenPromoSkipButton = skip->AddComponent<UiButton>();
  skip->SetActive(false);
  GameObject* close = world.CreateObject("Close", root);
  h->FullScreenAdCloseButton = close->AddComponent<UiButton>();
  close->SetActive(false);
  h->LbwIcon = std::make_shared<RenderTexture>();
  h->LbwVideo = std::make_shared<VideoClip>(
      VideoClip{"LbwVideo", std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwVideo.mp4"});
  return h;
}

}  // namespace hl::promotest
