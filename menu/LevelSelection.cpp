// The stand-alone grid's label shows the int under "KPLR_Curreny", which
// nothing in the game writes; the menu's own labels show the real balance.
#include "menu/LevelSelection.h"

#include <algorithm>
#include <string>

#include "menu/MissionGrid.h"
#include "sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"
#include "state/PreferenceKeys.h"

namespace hl {

// Fills the mission grid as soon as the component is created and keeps the chosen mission in
// GameManager. SetData writes the label, opens the unlocked missions, then preselects the newest
// one. A later press replaces that choice and moves the glow to it.
void LevelSelection::OnCreate() { SetData(); }

void LevelSelection::SetData() {
  if (CurrencyText) CurrencyText->SetText(std::to_string(PreferenceKeys::GridCurrency.Read(world().prefs())));
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

void LevelSelection::CheckLevelsStatus() { MissionGrid::OpenUnlocked(Levels, GameManager::Instance()); }

void LevelSelection::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance();
  const std::size_t n = MissionGrid::Size(Levels, gm);
  // The code below uses gm without a check, so a size of 0 has to cover a missing GameManager as
  // well as an empty grid.
  if (n == 0) {
    Logger().Error("the grid has no missions");
    return;
  }
  int m = MissionGrid::NewestUnlocked(*gm, n, Logger());
  MaxLevelUnlockedIndex = m;
  // SelectedLevel points into LevelsDataList itself, so the list must not be resized while the
  // selection is in use.
  gm->SelectedLevel = &gm->LevelsDataList[static_cast<std::size_t>(m)];
  if (static_cast<std::size_t>(m) < LevelButtonGlow.size()) SetActive(LevelButtonGlow[static_cast<std::size_t>(m)], true);
}

// Missions are numbered from 1 and the lists from 0: level 3 selects LevelsDataList[2] and lights
// glow 2. Level 0 is refused.
void LevelSelection::OnLevelButtonClick(int level) {
  GameManager* gm = GameManager::Instance();
  if (!gm || level < 1 || static_cast<std::size_t>(level) > gm->LevelsDataList.size()) {
    Logger().Error("no mission " + std::to_string(level));
    return;
  }
  gm->SelectedLevel = &gm->LevelsDataList[static_cast<std::size_t>(level - 1)];
  for (GameObject* glow : LevelButtonGlow) SetActive(glow, false);
  if (static_cast<std::size_t>(level - 1) < LevelButtonGlow.size())
    SetActive(LevelButtonGlow[static_cast<std::size_t>(level - 1)], true);
  Logger().Info("mission " + std::to_string(gm->SelectedLevel->Id) + " selected");
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

void LevelSelection::Describe(OpBinder& b) {
  b.Op("SetData", &LevelSelection::SetData);
  b.Op("CheckLevelsStatus", &LevelSelection::CheckLevelsStatus);
  b.Op("GetMaxLevelUnlockedIndex", &LevelSelection::GetMaxLevelUnlockedIndex);
  b.Op("OnLevelButtonClick", &LevelSelection::OnLevelButtonClick);
}

void LevelSelection::Inspect(Inspector& in) { in.Field("MaxLevelUnlockedIndex", MaxLevelUnlockedIndex); }

}  // namespace hl
