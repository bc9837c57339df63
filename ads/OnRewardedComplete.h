// The reward dispatcher: every network's adapter calls GiveReward once per
// completed rewarded video; it reads the persisted reward flags that the
// rewarded requests left, pays what is owed through the progress store and
// clears the flag it paid. Long-lived like the ad object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class OnRewardedComplete : public Component {
  HL_COMPONENT(OnRewardedComplete)
 public:
  static constexpr int kFreeCashReward = 100;

  static OnRewardedComplete* instance();

  void OnCreate() override;

  // Pays at most one reward: a pending doubling of the daily prize wins
  // over a pending free-cash reward, which a later completion then pays.
  void GiveReward();

  void Describe(OpBinder& b) override;

 private:
  static Ref<OnRewardedComplete> instance_;
};

}  // namespace hl
