// Paying a completed rewarded video from the persisted reward flags.
//
// Each flag is cleared in memory before the payment, and the progress
// store's save of the new balance then commits the cleared flag and the
// balance in one transaction: a kill either loses neither (the flag stays
// and a later completion pays) or keeps both, so no reward is lost or paid
// twice. A second report of the same completion finds the flags cleared: a
// doubling clears "FreeCash" as well, since the request that set it set both.
#include "ads/OnRewardedComplete.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/GameManager.h"
#include "state/LongLived.h"
#include "state/PreferenceKeys.h"

namespace hl {

Ref<OnRewardedComplete> OnRewardedComplete::instance_;

OnRewardedComplete* OnRewardedComplete::instance() { return FindLongLived(instance_); }

void OnRewardedComplete::OnCreate() { ClaimLongLived(instance_, this); }

void OnRewardedComplete::GiveReward() {
  PreferenceStore& prefs = world().prefs();
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Logger().Error("no progress object; the owed reward stays for a later completion");
    return;
  }
  const IntKey& freeCash = PreferenceKeys::FreeCashAsked;
  const IntKey& doubleDaily = PreferenceKeys::DoubleDailyReward;
  if (freeCash.Read(prefs) == 1 && doubleDaily.Read(prefs) == 0) {
    freeCash.Write(prefs, 0);
    gm->UpdateCurrencyStatus(kFreeCashReward);
  }
  if (doubleDaily.Read(prefs) == 1) {
    const int amount = PreferenceKeys::GotDaily.Read(prefs);
    doubleDaily.Write(prefs, 0);
    // A doubling is asked for through the free-cash request, which sets
    // the free-cash flag too: both flags belong to this one video, so a second
    // report of the same completion must find nothing owed.
    freeCash.Write(prefs, 0);
    gm->UpdateCurrencyStatus(amount);
  }
}

void OnRewardedComplete::Describe(OpBinder& b) { b.Op("GiveReward", &OnRewardedComplete::GiveReward); }

}  // namespace hl
