// The ad object as the mission HUD reaches it: the placements and banner
// operations it calls at fixed moments. Each call only writes itself to the
// log for now; the placement runner takes them over. The object survives
// scene loads, and a copy that a later scene brings along removes itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class AdsLoader : public Component {
  HL_COMPONENT(AdsLoader)
 public:
  // The live ad object, or null when no scene has brought one.
  static AdsLoader* instance() { return instance_.Get(); }

  void OnCreate() override;

  void ShowBanner_Top();
  void HideBanner();
  void PauseMenuAds();
  void GameOver_RestartAds();
  void Pause_HomeAds();
  void MainMenu_Ads();
  void GameOver_HomeAds();
  // Placeholders of the menu's calls until the placement runner lands.
  void ShowBanner_Bottom();
  void DestroyBanners();
  void FreeCash();

  void Describe(OpBinder& b) override;

 private:
  static Ref<AdsLoader> instance_;
};

}  // namespace hl
