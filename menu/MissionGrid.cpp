// Opening and preselection rules of the mission grids.
#include "menu/MissionGrid.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UiButton.h"
#include "state/GameManager.h"

namespace hl {

// Applies the mission rules by pairing button i with record i of the manager's LevelsDataList.
// Size limits the walk to the shorter list and gives 0 without a manager, so OpenUnlocked's loop
// never touches a null one.
std::size_t MissionGrid::Size(const std::vector<GameObject*>& levels, const GameManager* gm) {
  return gm ? std::min(levels.size(), gm->LevelsDataList.size()) : 0;
}

void MissionGrid::OpenUnlocked(const std::vector<GameObject*>& levels, const GameManager* gm) {
  for (std::size_t i = 0; i < Size(levels, gm); ++i) {
    if (gm->LevelsDataList[i].IsLocked || !levels[i]) continue;
    if (auto* b = levels[i]->GetComponent<UiButton>()) b->interactable = true;
    SetActive(levels[i]->FindChild("Lock"), false);
  }
}

int MissionGrid::NewestUnlocked(const GameManager& gm, std::size_t size, ClassLog log) {
  // Starting at -1 marks "none found": open, open, locked, open stops at 1, while a locked first
  // record leaves -1.
  int m = -1;
  while (static_cast<std::size_t>(m + 1) < size && !gm.LevelsDataList[static_cast<std::size_t>(m + 1)].IsLocked) ++m;
  if (m >= 0) return m;
  log.Error("the first mission is locked; preselecting it anyway");
  return 0;
}

}  // namespace hl
