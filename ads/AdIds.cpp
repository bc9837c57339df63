// The identifiers holder's lifetime and its readout.
#include "ads/AdIds.h"

#include "state/LongLived.h"

namespace hl {

Ref<AdIds> AdIds::instance_;

AdIds* AdIds::_instance() { return FindLongLived(instance_); }

void AdIds::OnCreate() { ClaimLongLived(instance_, this); }

void AdIds::Inspect(Inspector& in) {
  // Identifiers are account settings: the readout says only whether each is set.
  auto set = [](const std::string& id) { return !id.empty(); };
  in.Field("AdmobAppId", set(AdmobAppId));
  in.Field("AdmobBannerId", set(AdmobBannerId));
  in.Field("AdmobInterstitialId", set(AdmobInterstitialId));
  in.Field("AdmobRewardedVideoId", set(AdmobRewardedVideoId));
  in.Field("AdmobNativeId", set(AdmobNativeId));
  in.Field("TesselAdId", set(TesselAdId));
  in.Field("IronSourceAdId", set(IronSourceAdId));
}

}  // namespace hl
