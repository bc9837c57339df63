// Settings and runner readouts of the cross-promotion.
#include "promo/PromoRunner.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/HttpDownloadService.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiText.h"
#include "platform/video/VideoPlayback.h"
#include "promo/PromoLinks.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"

#ifndef HOUNDLINE_PROMO_CATALOGUE_DIR
// Connects the promotions to the application's settings and to the scenario runner. Install
// registers the settings, and the address methods read them, falling back to descriptors in the
// catalogue folder, which is this relative path unless the build defines another.
// ExtendRunnerWithPromo registers the readouts with Target, which answers from the scene's
// handlers and players, the data folder and the download service. A readout that cannot be
// answered ends in Refuse, which throws a ScenarioError.
#define HOUNDLINE_PROMO_CATALOGUE_DIR "promo-catalogue"
#endif

namespace hl {
namespace {

// Since this never returns, Target can check a pointer, refuse, and use the pointer on the next
// line without an else.
[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  // The length is tested first because the subtraction would wrap around for a name shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Prefix and ending must both match: "Icon_3.png" counts, "Icon_3.txt" does not. A new kind of
// cache file has to be added here to show in promo.files.
bool IsPromoFile(const std::string& name) {
  if (name == "Velmora_SelfCrossPromo.json" || name == "VideoCrossPromotion.json") return true;
  for (const char* prefix : {"SelfCrossPromo_", "Icon_", "Promo_"})
    if (StartsWith(name, prefix) && EndsWith(name, ".png")) return true;
  return StartsWith(name, "VideoCrossPromo_") && EndsWith(name, ".mp4");
}

// Every promotion file, and any temporary file a write left behind (which
// DataFiles::List leaves out), so a half-done write would show.
std::vector<std::string> PromoFiles(World& world) {
  std::vector<std::string> out;
  std::error_code ec;
  // With `ec` given, a folder that cannot be opened yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(world.options().dataFolder, ec)) {
    std::string name = entry.path().filename().string();
    if (IsPromoFile(name) || DataFiles::IsTemporaryName(name)) out.push_back(name);
  }
  // Directory order is unspecified, so sorting makes the readout the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

std::string Current(World& world) {
  auto* self = world.FindObjectOfType<SelfCrossPromotionHandler>(true);
  auto* video = world.FindObjectOfType<VideoCrossPromotionHandler>(true);
  // A generic lambda, since the two handlers are separate types. Version 7 with 3 apps reads "v7
  // n3"; a handler that is absent or has no descriptor reads "none".
  auto describe = [](const auto* h) -> std::string {
    if (!h || !h->_currentDesc) return "none";
    return "v" + std::to_string(h->_currentDesc->Version) + " n" + std::to_string(h->_currentDesc->AppsCount);
  };
  return "more-apps " + describe(self) + "; video " + describe(video);
}

std::string PlayerState(const VideoPlayback& p) {
  // Asked first, so a player that is both prepared and playing reads as playing.
  if (p.isPlaying()) return "playing";
  if (p.isPrepared()) return "prepared";
  return "stopped";
}

// Returns nullopt for a name that is not one of the promotion's, but refuses a known one whose
// object or handler is absent.
std::optional<Value> Target(ScenarioRunner& r, const std::string& target) {
  World& w = r.world();
  if (target == "promo.files") return Value(PromoFiles(w));
  if (target == "promo.current") return Value(Current(w));
  if (target == "promo.requests") return Value(static_cast<int64_t>(HttpDownloadService::Of(w).started()));
  if (target == "promo.home.title" || target == "promo.loading.title") {
    auto* video = w.FindObjectOfType<VideoCrossPromotionHandler>(true);
    if (!video) Refuse("no video promotion in this scene");
    UiText* text = target == "promo.home.title" ? video->HomeAdGameNameText : video->LoadingGameNameText;
    // A handler without this text assigned gives a null value, which differs from an empty title.
    return text ? Value(text->text) : Value(nullptr);
  }
  if (StartsWith(target, "promo.player.")) {
    auto dot = target.rfind('.');
    // 13 is the length of "promo.player.". In "promo.player.Home.state" the last dot is at 17,
    // giving "Home" and "state"; in "promo.player.state" it is at 12, so the object is missing and
    // the target is refused. Searching from the end lets object names contain dots.
    if (dot <= 13) Refuse("want promo.player.OBJECT.state|time|frame|frames");
    std::string objectName = target.substr(13, dot - 13), what = target.substr(dot + 1);
    GameObject* o = w.FindObject(objectName);
    if (!o) Refuse("no object named \"" + objectName + "\"");
    auto* p = o->GetComponent<VideoPlayback>();
    if (!p) Refuse("\"" + objectName + "\" has no video player");
    if (what == "state") return Value(PlayerState(*p));
    if (what == "time") return Value(p->time());
    if (what == "frame") return Value(p->frame());
    if (what == "frames") return Value(static_cast<int64_t>(p->frameCount()));
    Refuse("want promo.player.OBJECT.state|time|frame|frames");
  }
  return std::nullopt;
}

void StringSetting(Application& app, const char* name, const char* help) {
  // Any text is accepted: the comma expression stores it and yields true. `name` is captured as a
  // bare pointer and `app` by reference, so both must outlive the registered setting.
  app.RegisterSetting(
      name, [&app, name](const std::string& v) { return app.SetString(name, v), true; }, help);
}

}  // namespace

std::string PromoRunner::CatalogueFolder() { return HOUNDLINE_PROMO_CATALOGUE_DIR; }

void PromoRunner::Install(World& world) {
  // These flags are static and outlast a world, so they are reset for each one installed in the
  // same process.
  SelfCrossPromotionHandler::_updatesChecked = false;
  VideoCrossPromotionHandler::_updatesChecked = false;
  Application& app = world.app();
  StringSetting(app, kMoreAppsAddress, "address of the more-apps descriptor");
  StringSetting(app, kVideoAddress, "address of the video descriptor; off switches the video downloads off");
  StringSetting(app, kAccountAddress, "the publisher's account page");
  app.RegisterSetting(
      kLog,
      [&app](const std::string& v) {
        // Only these two exact words are stored; any other text returns false and leaves the
        // setting as it was.
        if (v != "yes" && v != "no") return false;
        app.SetString(kLog, v);
        return true;
      },
      "yes|no");
  // Registered only if the application does not have this setting yet, so an existing registration
  // stays in place.
  if (!app.HasSetting(PromoLinks::kStoreDetailsPrefix))
    StringSetting(app, PromoLinks::kStoreDetailsPrefix, "the store's details page up to and including \"id=\"");
}

std::string PromoRunner::MoreAppsAddress(World& world) {
  // The default is a file address, so WhyMediaRefused lets that catalogue list local media files.
  return world.app().GetString(kMoreAppsAddress,
                               HttpDownload::FileAddress(DataFiles::Join(CatalogueFolder(), "more_apps.json")));
}

std::string PromoRunner::VideoAddress(World& world) {
  std::string v = world.app().GetString(kVideoAddress,
                                        HttpDownload::FileAddress(DataFiles::Join(CatalogueFolder(), "video_promo.json")));
  // "off" becomes an empty address here, while an unset value gives the local catalogue.
  return v == "off" ? "" : v;
}

std::string PromoRunner::AccountAddress(World& world) {
  return world.app().GetString(kAccountAddress, PromoLinks::kDefaultAccountUrl);
}

bool PromoRunner::LogOn(World& world) { return world.app().GetString(kLog, "yes") == "yes"; }

// The names listed here only describe the readouts; Target matches the strings itself, so a new
// readout needs an entry in both.
void ExtendRunnerWithPromo(ScenarioRunner& runner) {
  runner.AddReadouts(
      {
          {"promo.files", "the promotion files of the data folder (and any temporary file a write left), sorted"},
          {"promo.current", "\"more-apps vV nN; video vV nN\" (\"none\" for a handler without a descriptor)"},
          {"promo.home.title", "the home promotion's title"},
          {"promo.loading.title", "the loading promotion's title"},
          {"promo.player.OBJECT.state|time|frame|frames",
           "the video player on OBJECT (state: stopped, preparing, prepared or playing)"},
          {"promo.requests", "downloads started in this run"},
      },
      Target);
}

}  // namespace hl
