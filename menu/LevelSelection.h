// The mission grid on its own, without the rest of the menu: unlocked
// missions are pressable, the newest of the unbroken run from mission 1
// glows and is selected, and a press selects another.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace hl {

class UiText;

class LevelSelection : public Component {
  HL_COMPONENT(LevelSelection)
 public:
  UiText* CurrencyText = nullptr;
  std::vector<GameObject*> Levels;
  std::vector<GameObject*> LevelButtonGlow;
  int32_t MaxLevelUnlockedIndex = 0;

  void OnCreate() override;

  void SetData();
  void CheckLevelsStatus();
  // Preselects the newest unlocked mission; returns nothing despite its name.
  void GetMaxLevelUnlockedIndex();
  void OnLevelButtonClick(int level);

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
