// Showing the screen asks for no placement; its three ways out do.
#include "menu/GameOverScreen.h"

#include "ads/AdsLoader.h"
#include "menu/PauseScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

using namespace pausescreens;

// Shows or hides the panel and turns each of the three controls into a scene change. Each way out
// asks for its own ad placement first, then plays the click sound, and loads the scene last.
// Showing and hiding keep IsShown in step with the panel.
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

void GameOverScreen::OnNextClick() {
  Ads(&AdsLoader::GameOver_NextAds);
  ClickSound();
  // Works on a copy, so the fallback to the main menu leaves the NextScene set in the scene as it
  // was.
  std::string next = NextScene;
  if (next.empty() || !world().scenes().Has(next)) {
    Logger().Error("no next scene \"" + next + "\"; next leads home");
    next = kHomeScene;
  }
  world().scenes().LoadScene(next);
}

void GameOverScreen::Describe(OpBinder& b) {
  b.Op("Show", &GameOverScreen::Show);
  b.Op("Hide", &GameOverScreen::Hide);
  b.Op("OnRestartClick", &GameOverScreen::OnRestartClick);
  b.Op("OnHomeClick", &GameOverScreen::OnHomeClick);
  b.Op("OnNextClick", &GameOverScreen::OnNextClick);
}

void GameOverScreen::Inspect(Inspector& in) {
  in.Field("IsShown", IsShown);
  in.Field("NextScene", NextScene);
}

}  // namespace hl
