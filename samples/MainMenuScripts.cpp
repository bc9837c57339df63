// The background load is the platform's; nothing here watches it.
#include "samples/MainMenuScripts.h"

#include "ads/AdsLoader.h"
#include "platform/core/World.h"

namespace hl {

void MainMenuScripts::MainMenuPlay() {
  if (AdsLoader* ads = AdsLoader::instance()) ads->MainMenu_Ads();
  world().scenes().LoadSceneAsync(kPauseScene, true);
}

void MainMenuScripts::Describe(OpBinder& b) { b.Op("MainMenuPlay", &MainMenuScripts::MainMenuPlay); }

}  // namespace hl
