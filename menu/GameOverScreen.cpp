// Showing the screen asks for no placement; its two ways out do.
#include "menu/GameOverScreen.h"

#include "ads/AdsLoader.h"
#include "menu/PauseScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {

using namespace pausescreens;

void GameOverScreen::Show() {
  IsShown = true;
  SetActive(Panel, true);
}

void GameOverScreen::Hide() {
  IsShown = false;
  SetActive(Panel, false);
}

void GameOverScreen::OnRestartClick() {
  Ads(&AdsLoader::GameOver_RestartAds);
  ClickSound();
  world().scenes().LoadScene(SceneOf(*this));
}

void GameOverScreen::OnHomeClick() {
  Ads(&AdsLoader::GameOver_HomeAds);
  ClickSound();
  world().scenes().LoadScene(kHomeScene);
}

void GameOverScreen::Describe(OpBinder& b) {
  b.Op("Show", &GameOverScreen::Show);
  b.Op("Hide", &GameOverScreen::Hide);
  b.Op("OnRestartClick", &GameOverScreen::OnRestartClick);
  b.Op("OnHomeClick", &GameOverScreen::OnHomeClick);
}

void GameOverScreen::Inspect(Inspector& in) { in.Field("IsShown", IsShown); }

}  // namespace hl
