// The AppLovin adapter: hands the SDK key to the network, preloads an
// interstitial and a rewarded interstitial, shows them for the placement
// runner, and reads the network's event texts (a reward is approved by a
// "REWARDAPPROVEDINFO|amount|currency" text). Long-lived like the AdMob
// adapter: a later copy destroys its own object.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class ApplovinController : public Component {
  HL_COMPONENT(ApplovinController)
 public:
  static ApplovinController* instance();

  void OnCreate() override;
  void OnStart() override;

  bool _ShowInterstitial();
  bool _ShowRewardedInterstitial();

  // Every event of the network, as its text.
  void onAppLovinEventReceived(const std::string& ev);

  void Describe(OpBinder& b) override;

  // The name of the rewarded-video user the adapter registers.
  static constexpr const char* kUserName = "demo_user";

 private:
  bool startedUp_ = false;
  static Ref<ApplovinController> instance_;
};

}  // namespace hl
