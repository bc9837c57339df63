// Free cash on request: online, the rewarded request; offline, a toast.
#include "rewards/FreeCashScript.h"

#include "ads/AdsLoader.h"
#include "ads/ToastHelper.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

void FreeCashScript::FreeCashVideoShow() {
  if (world().app().internetReachability() == NetworkReachability::NotReachable) {
    ToastHelper::ShowToast("No Internet Available..", false);
    return;
  }
  if (AdsLoader* ads = AdsLoader::instance())
    ads->FreeCash();
  else
    Log::Warning("FreeCashScript: no ad object is loaded");
}

void FreeCashScript::Describe(OpBinder& b) { b.Op("FreeCashVideoShow", &FreeCashScript::FreeCashVideoShow); }

}  // namespace hl
