// The stand-alone grid's label shows the int under "KPLR_Curreny", which
// nothing in the game writes; the menu's own labels show the real balance.
#include "menu/LevelSelection.h"

#include <algorithm>
#include <string>

#include "sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"
#include "state/GameUtils.h"

namespace hl {

void LevelSelection::OnCreate() { SetData(); }

void LevelSelection::SetData() {
  if (CurrencyText) CurrencyText->SetText(std::to_string(world().prefs().GetInt(GameUtils::TAG_CURRENCY, 0)));
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

void LevelSelection::CheckLevelsStatus() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const std::size_t n = std::min(Levels.size(), gm->LevelsDataList.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (gm->LevelsDataList[i].IsLocked || !Levels[i]) continue;
    if (auto* b = Levels[i]->GetComponent<UiButton>()) b->interactable = true;
    SetActive(Levels[i]->FindChild("Lock"), false);
  }
}

void LevelSelection::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance();
  const std::size_t n = gm ? std::min(Levels.size(), gm->LevelsDataList.size()) : 0;
  if (n == 0) {
    Log::Error("LevelSelection: the grid has no missions");
    return;
  }
  int m = -1;
  while (static_cast<std::size_t>(m + 1) < n && !gm->LevelsDataList[static_cast<std::size_t>(m + 1)].IsLocked) ++m;
  if (m < 0) {
    Log::Error("LevelSelection: the first mission is locked; preselecting it anyway");
    m = 0;
  }
  MaxLevelUnlockedIndex = m;
  gm->SelectedLevel = &gm->LevelsDataList[static_cast<std::size_t>(m)];
  if (static_cast<std::size_t>(m) < LevelButtonGlow.size()) SetActive(LevelButtonGlow[static_cast<std::size_t>(m)], true);
}

void LevelSelection::OnLevelButtonClick(int level) {
  GameManager* gm = GameManager::Instance();
  if (!gm || level < 1 || static_cast<std::size_t>(level) > gm->LevelsDataList.size()) {
    Log::Error("LevelSelection: no mission " + std::to_string(level));
    return;
  }
  gm->SelectedLevel = &gm->LevelsDataList[static_cast<std::size_t>(level - 1)];
  for (GameObject* glow : LevelButtonGlow) SetActive(glow, false);
  if (static_cast<std::size_t>(level - 1) < LevelButtonGlow.size())
    SetActive(LevelButtonGlow[static_cast<std::size_t>(level - 1)], true);
  Log::Info("LevelSelection: mission " + std::to_string(gm->SelectedLevel->Id) + " selected");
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
