// The networks' identifiers: app ids, ad unit ids and game ids, settings of
// the build set with the scene (the "ads.id.NAME" settings fill them on the
// desktop and in tests). No code writes them while the game runs, and none
// of them is ever written to a log. Long-lived: the first holder keeps the
// slot and survives scene loads; a copy that a later scene brings destroys
// its own object. It is created before the adapters, which read it when
// they start.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class AdIds : public Component {
  HL_COMPONENT(AdIds)
 public:
  // The live holder, or null when no scene has brought one.
  static AdIds* _instance();

  std::string AdmobAppId;
  std::string AdmobBannerId;
  std::string AdmobInterstitialId;
  std::string AdmobRewardedVideoId;
  std::string AdmobNativeId;
  std::string TesselAdId;
  std::string IronSourceAdId;

  void OnCreate() override;
  // Reports only whether each identifier is set, never its value.
  void Inspect(Inspector& in) override;

 private:
  static Ref<AdIds> instance_;
};

}  // namespace hl
