// The zone network's adapter. Its scene object only starts the network;
// the requests are static, as the placement runner calls them without an
// object. Zone "video" is the interstitial, "rewardedVideo" the rewarded
// one; an empty zone is the network's default. `isNative` remembers that
// the ad being shown is the interstitial, so its finished show pays
// nothing; any other finished show pays the reward.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdNetworkSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class TesselAdsHelper : public Component {
  HL_COMPONENT(TesselAdsHelper)
 public:
  using Callback = std::function<void()>;

  void OnCreate() override;
  void OnStart() override;

  bool enableTestMode = false;

  static bool isNative;
  static Callback _handleFinished;
  static Callback _handleSkipped;
  static Callback _handleFailed;
  static Callback _onContinue;

  // Requests of the placement runner: true when the zone was shown now.
  static bool _ShowAd(const std::string& zoneID);

  static void ShowAd();
  static void ShowAd(const std::string& zoneID);
  static void ShowAd(const std::string& zoneID, Callback handleFinished, Callback handleSkipped,
                     Callback handleFailed, Callback onContinue);
  static bool IsReady();
  static bool IsReady(const std::string& zoneID);
  static bool isShowing();
  static bool isSupported();
  static bool isInitialized();

  static void HandleShowResult(AdShowResult result);

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  Sequence LogWhenTesselAdsIsInitialized();
  void ShowZone(const std::string& zoneID);
  static Ref<TesselAdsHelper> instance_;
};

}  // namespace hl
