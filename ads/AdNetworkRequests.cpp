// Network requests by code. The adapters are not part of the build yet, so
// every network answers that it has no ad ready.
#include "ads/AdNetworkRequests.h"

#include "platform/core/Log.h"

namespace hl {

bool AdNetworkRequests::ShowInterstitial(int) { return false; }
bool AdNetworkRequests::ShowRewarded(int) { return false; }
bool AdNetworkRequests::ShowZone(const std::string&) { return false; }
void AdNetworkRequests::Banner(BannerOp op) {
  static const char* const kNames[] = {"Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight", "Center", "Hide", "Destroy"};
  Log::Info(std::string("AdMob banner: ") + kNames[static_cast<int>(op)]);
}
void AdNetworkRequests::ApplovinBanner() {}

}  // namespace hl
