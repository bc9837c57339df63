// The doubling offer's countdown and its request.
#include "rewards/DailyRewardDoubleWork.h"

#include "ads/AdsLoader.h"
#include "ads/ToastHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/PreferenceKeys.h"

namespace hl {

void DailyRewardDoubleWork::OnEnable() {
  counterbool = true;
  ScheduleRepeating("DecrementCounter", 1.0, 1.0);
  counter = kOfferSeconds;
  SetActive(doubleButton, true);
  if (UiImage* bar = barimage.Get()) bar->SetFillAmount(1.0f);
  if (UiText* text = counterText.Get()) text->gameObject()->SetActive(true);
}

void DailyRewardDoubleWork::OnDisable() {
  counterbool = false;
  CancelScheduled("DecrementCounter");
}

void DailyRewardDoubleWork::DecrementCounter() { --counter; }

void DailyRewardDoubleWork::OnFixedUpdate() {
  if (counterbool) {
    if (UiImage* bar = barimage.Get()) bar->SetFillAmount(bar->fillAmount() - kBarStepPerPhysicsStep);
    if (UiText* text = counterText.Get()) text->SetText(std::to_string(counter));
  }
  if (counter <= 0) {
    SetActive(doubleButton, false);
    counter = 0;
    if (UiText* text = counterText.Get()) text->gameObject()->SetActive(false);
    // The offer is over: its panel goes with it rather than stay an empty
    // box (showing it again restarts the countdown).
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  }
}

void DailyRewardDoubleWork::DailyRewardDouble() {
  if (world().app().internetReachability() == NetworkReachability::NotReachable) {
    ToastHelper::ShowToast("No Internet Connection", false);
    return;
  }
  AdsLoader* ads = AdsLoader::instance();
  if (!ads) {
    Logger().Warning("no ad object is loaded");
    return;
  }
  // The request's two flags commit together: a kill between two saves would
  // leave a free-cash reward owed for a doubling that was asked for.
  PreferenceStore& prefs = world().prefs();
  PreferenceStore::SaveGroup request(prefs);
  ads->FreeCash();
  PreferenceKeys::DoubleDailyReward.Write(prefs, 1);
  prefs.Save();
}

void DailyRewardDoubleWork::Describe(OpBinder& b) {
  b.Op("DailyRewardDouble", &DailyRewardDoubleWork::DailyRewardDouble);
  b.Op("DecrementCounter", &DailyRewardDoubleWork::DecrementCounter);
}

void DailyRewardDoubleWork::Inspect(Inspector& in) {
  in.Field("counter", counter);
  in.Field("counterbool", counterbool);
  in.Field("fill", barimage ? barimage->fillAmount() : 0.0f);
  in.Field("doubleButton", doubleButton && doubleButton->activeSelf());
}

}  // namespace hl
