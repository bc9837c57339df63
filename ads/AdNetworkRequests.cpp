// Network requests by code, passed to the four adapters. A network whose
// adapter is not loaded answers that it has no ad ready.
#include "ads/AdNetworkRequests.h"

#include "ads/ApplovinController.h"
#include "ads/FilesAdsManager.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "ads/TesselAdsHelper.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// False means that no ad was shown, and AdsLoader's sequence walk then goes on to the next
// network. A code outside 0 to 3 gives the same answer as a network whose adapter is absent.
bool AdNetworkRequests::ShowInterstitial(int code) {
  switch (code) {
    case 0:
      if (auto* a = GoogleMobileAdsDemoScript::instance()) return a->_ShowInterstitial();
      return false;
    case 1:
      if (auto* a = ApplovinController::instance()) return a->_ShowInterstitial();
      return false;
    // The zone network is asked through a static call with a zone name, so no instance is looked
    // up here.
    case 2: return TesselAdsHelper::_ShowAd(kInterstitialZone);
    case 3:
      if (auto* a = FilesAdsManager::instance()) return a->_showInterstitialAd();
      return false;
    default: return false;
  }
}

bool AdNetworkRequests::ShowRewarded(int code) {
  switch (code) {
    case 0:
      if (auto* a = GoogleMobileAdsDemoScript::instance()) return a->_ShowRewardBasedVideo();
      return false;
    case 1:
      if (auto* a = ApplovinController::instance()) return a->_ShowRewardedInterstitial();
      return false;
    case 2: return TesselAdsHelper::_ShowAd(kRewardedZone);
    case 3:
      if (auto* a = FilesAdsManager::instance()) return a->_showRewardedVideoAd();
      return false;
    default: return false;
  }
}

bool AdNetworkRequests::ShowZone(const std::string& zone) { return TesselAdsHelper::_ShowAd(zone); }

void AdNetworkRequests::Banner(BannerOp op) {
  // Indexed by the numeric value of BannerOp, so the names must keep the order of the enum:
  // TopRight is 2 and reads the third name. A new operation needs its name at the same position
  // and a case in the switch below.
  static const char* const kNames[] = {"Top",         "TopLeft", "TopRight", "Bottom", "BottomLeft",
                                       "BottomRight", "Center",  "Hide",     "Destroy"};
  Log::Info(std::string("AdMob banner: ") + kNames[static_cast<int>(op)]);
  // Looked up after the log line, so the log shows the request even when there is no adapter to
  // carry it out.
  GoogleMobileAdsDemoScript* a = GoogleMobileAdsDemoScript::instance();
  if (!a) return;
  switch (op) {
    case BannerOp::Top: return a->ShowBanner_Top();
    case BannerOp::TopLeft: return a->ShowBanner_TopLeft();
    case BannerOp::TopRight: return a->ShowBanner_TopRight();
    case BannerOp::Bottom: return a->ShowBanner_Bottom();
    case BannerOp::BottomLeft: return a->ShowBanner_BottomLeft();
    case BannerOp::BottomRight: return a->ShowBanner_BottomRight();
    case BannerOp::Center: return a->ShowBanner_Center();
    case BannerOp::Hide: return a->HideBanner();
    case BannerOp::Destroy: return a->DestroyBanner();
  }
}

void AdNetworkRequests::ApplovinBanner() {
  // Goes to the AppLovin SDK object of the current world and needs no ApplovinController instance
  // for it. Without a current world the request is dropped.
  if (World* world = World::Current()) AdNetworkSdk::Of(*world, AdNetwork::AppLovin).ShowBanner("bottom", "center");
}

}  // namespace hl
