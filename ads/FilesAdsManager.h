// The IronSource adapter: initialises both ad units, keeps an interstitial
// loading, shows interstitials and rewarded videos for the placement
// runner, and turns the network's fourteen events into debug lines; the
// rewarded event pays through the reward dispatcher. The first adapter
// becomes the instance and survives scene loads; a later one is left be.
#pragma once

#include <string>

#include "platform/ads/AdNetworkSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class FilesAdsManager : public Component {
  HL_COMPONENT(FilesAdsManager)
 public:
  static FilesAdsManager* instance();

  void OnCreate() override;
  void OnStart() override;
  void OnApplicationPause(bool paused) override;

  bool _showInterstitialAd();
  bool _showRewardedVideoAd();
  void showInterstitialAd();
  void showRewardedVideoAd();

  // The network's events (error and placement are the SDK's texts).
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const std::string& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const std::string& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const std::string& placement);
  void RewardedVideoAdShowFailedEvent(const std::string& error);

  void Describe(OpBinder& b) override;

 private:
  void OnSdkEvent(const AdEvent& e);
  bool startedUp_ = false;
  static Ref<FilesAdsManager> instance_;
};

}  // namespace hl
