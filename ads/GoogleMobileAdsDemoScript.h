// The AdMob adapter: initialises the network, keeps one interstitial and one
// rewarded video loading, shows them for the placement runner, turns the
// network's events into debug lines, reports a watched rewarded video to
// the reward dispatcher, and owns the game's single banner. Long-lived:
// the first adapter keeps the slot and survives scene loads; a copy that a
// later scene brings destroys its own object and does not start up.
#pragma once

#include "platform/ads/AdNetworkSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class GoogleMobileAdsDemoScript : public Component {
  HL_COMPONENT(GoogleMobileAdsDemoScript)
 public:
  static GoogleMobileAdsDemoScript* instance();

  void OnCreate() override;
  void OnStart() override;

  // Requests of the placement runner: true when an ad was shown now.
  bool _ShowInterstitial();
  bool _ShowRewardBasedVideo();

  void RequestRewardBasedVideo();
  void RequestInterstitial();

  // The banner: each positioned operation moves it, then shows it.
  void ShowBanner_Top();
  void ShowBanner_TopLeft();
  void ShowBanner_TopRight();
  void ShowBanner_Bottom();
  void ShowBanner_BottomLeft();
  void ShowBanner_BottomRight();
  void ShowBanner_Center();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

  // The network's ad objects (one SDK serves all three here; the banner is
  // null once destroyed) and the three plain requests, built once.
  AdNetworkSdk* bannerView = nullptr;
  AdNetworkSdk* interstitial = nullptr;
  AdNetworkSdk* rewardBasedVideo = nullptr;
  AdRequest request_reward;
  AdRequest request_Inter;
  AdRequest request_Banner;

 private:
  void OnSdkEvent(const AdEvent& e);
  void OnBannerEvent(const AdEvent& e);
  void OnInterstitialEvent(const AdEvent& e);
  void OnRewardedEvent(const AdEvent& e);
  void PlaceBanner(BannerPosition position);

  bool startedUp_ = false;
  static Ref<GoogleMobileAdsDemoScript> instance_;
};

}  // namespace hl
