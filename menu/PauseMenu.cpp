// The pause keeps the scale it found, so a pause over an already slowed or
// frozen clock gives back that scale and not 1.
#include "menu/PauseMenu.h"

#include "ads/AdsLoader.h"
#include "menu/PauseScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace hl {

using namespace pausescreens;

void PauseMenu::OnLateUpdate() {
  if (IsPaused && world().input().BackKeyDown()) OnResumeClick();
}

void PauseMenu::Open() {
  ClickSound();
  if (IsPaused) return;
  Ads(&AdsLoader::PauseMenuAds);
  IsPaused = true;
  SetActive(Panel, true);
  scaleBefore_ = world().time().scale();
  world().time().SetScale(0.0f);
}

void PauseMenu::Unpause() {
  if (!IsPaused) return;
  IsPaused = false;
  SetActive(Panel, false);
  world().time().SetScale(scaleBefore_);
}

void PauseMenu::OnResumeClick() {
  ClickSound();
  Unpause();
}

// The clock is given back before the load: the next scene may not set it.
void PauseMenu::OnRestartClick() {
  Ads(&AdsLoader::Pause_RestartAds);
  ClickSound();
  Unpause();
  world().scenes().LoadScene(SceneOf(*this));
}

void PauseMenu::OnHomeClick() {
  Ads(&AdsLoader::Pause_HomeAds);
  ClickSound();
  Unpause();
  world().scenes().LoadScene(kHomeScene);
}

void PauseMenu::Describe(OpBinder& b) {
  b.Op("Open", &PauseMenu::Open);
  b.Op("OnResumeClick", &PauseMenu::OnResumeClick);
  b.Op("OnRestartClick", &PauseMenu::OnRestartClick);
  b.Op("OnHomeClick", &PauseMenu::OnHomeClick);
}

void PauseMenu::Inspect(Inspector& in) {
  in.Field("IsPaused", IsPaused);
  in.Field("scaleBeforePause", scaleBefore_);
}

}  // namespace hl
