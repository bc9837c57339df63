// The adapters' objects and their one setting.
#include "ads/AdNetworkAdapters.h"

#include "ads/ApplovinController.h"
#include "ads/FilesAdsManager.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "ads/TesselAdsHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {

void InstallAdNetworkAdapters(World& world) {
  Application& app = world.app();
  app.RegisterSetting(
      "ads.testmode",
      [&app](const std::string& v) {
        // Anything but "0" or "1" is refused before the store, so the value set earlier stays in
        // place.
        if (v != "0" && v != "1") return false;
        app.SetString("ads.testmode", v);
        return true;
      },
      "0|1: start the zone network in test mode");
}

void CreateAdNetworkAdapters(World& world) {
  // The AdMob adapter stands for all four here: while it lives in this world, a second call makes
  // nothing. One that belongs to another World does not count.
  if (GoogleMobileAdsDemoScript* live = GoogleMobileAdsDemoScript::instance(); live && &live->world() == &world) return;
  world.CreateObject("GoogleMobileAdsDemoScript")->AddComponent<GoogleMobileAdsDemoScript>();
  world.CreateObject("ApplovinController")->AddComponent<ApplovinController>();
  auto* tessel = world.CreateObject("TesselAdsHelper")->AddComponent<TesselAdsHelper>();
  // Copied once, at creation; only the exact text "1" turns test mode on.
  tessel->enableTestMode = world.app().GetString("ads.testmode") == "1";
  world.CreateObject("FilesAdsManager")->AddComponent<FilesAdsManager>();
}

}  // namespace hl
