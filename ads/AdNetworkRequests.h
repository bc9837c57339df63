// The one place that turns a network code into an adapter request: 0 AdMob,
// 1 AppLovin, 2 the zone network, 3 IronSource. Each request answers at once
// whether the network showed an ad now; a network whose adapter is not
// loaded counts as one with no ad ready.
#pragma once

#include <string>

namespace hl {

enum class BannerOp { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center, Hide, Destroy };

class AdNetworkRequests {
 public:
  AdNetworkRequests() = delete;
  static bool ShowInterstitial(int code);
  static bool ShowRewarded(int code);
  static bool ShowZone(const std::string& zone);
  static void Banner(BannerOp op);
  // AppLovin's own banner, centred at the bottom.
  static void ApplovinBanner();
};

}  // namespace hl
