// The ad object's placement entry points, each recorded in the log.
#include "ads/AdsLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/LongLived.h"

namespace hl {

Ref<AdsLoader> AdsLoader::instance_;

void AdsLoader::OnCreate() {
  ClaimLongLived(instance_, this);
}

void AdsLoader::ShowBanner_Top() { Log::Info("AdsLoader.ShowBanner_Top"); }
void AdsLoader::HideBanner() { Log::Info("AdsLoader.HideBanner"); }
void AdsLoader::PauseMenuAds() { Log::Info("AdsLoader.PauseMenuAds"); }
void AdsLoader::GameOver_RestartAds() { Log::Info("AdsLoader.GameOver_RestartAds"); }
void AdsLoader::Pause_HomeAds() { Log::Info("AdsLoader.Pause_HomeAds"); }
void AdsLoader::MainMenu_Ads() { Log::Info("AdsLoader.MainMenu_Ads"); }
void AdsLoader::ShowBanner_Bottom() { Log::Info("AdsLoader.ShowBanner_Bottom"); }
void AdsLoader::DestroyBanners() { Log::Info("AdsLoader.DestroyBanners"); }
void AdsLoader::FreeCash() { Log::Info("AdsLoader.FreeCash"); }
void AdsLoader::GameOver_HomeAds() { Log::Info("AdsLoader.GameOver_HomeAds"); }

void AdsLoader::Describe(OpBinder& b) {
  b.Op("ShowBanner_Top", &AdsLoader::ShowBanner_Top);
  b.Op("HideBanner", &AdsLoader::HideBanner);
  b.Op("PauseMenuAds", &AdsLoader::PauseMenuAds);
  b.Op("GameOver_RestartAds", &AdsLoader::GameOver_RestartAds);
  b.Op("Pause_HomeAds", &AdsLoader::Pause_HomeAds);
  b.Op("MainMenu_Ads", &AdsLoader::MainMenu_Ads);
  b.Op("ShowBanner_Bottom", &AdsLoader::ShowBanner_Bottom);
  b.Op("DestroyBanners", &AdsLoader::DestroyBanners);
  b.Op("FreeCash", &AdsLoader::FreeCash);
  b.Op("GameOver_HomeAds", &AdsLoader::GameOver_HomeAds);
}

}  // namespace hl
