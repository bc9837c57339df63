// The ad test panel: its DebugText is where the ad object's debug log
// appears, and its buttons call the placements and load the test scenes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class UiText;

class TestCalling : public Component {
  HL_COMPONENT(TestCalling)
 public:
  Ref<UiText> DebugText;
  // Optional: a text that shows only the newest ShownLines lines of
  // DebugText, for a panel with room for a few.
  Ref<UiText> ShownText;
  int ShownLines = 12;

  void OnLateUpdate() override;

  void ClearLog();

  void MainMenu_Ads();
  void PauseMenuAds();
  void Pause_RestartAds();
  void Pause_HomeAds();
  void GameOver_HomeAds();
  void GameOver_NextAds();
  void GameOver_RestartAds();
  void FreeCash();

  void LoadTestScene();
  void LoadGameOver();
  void LoadMainMenu();
  void LoadPause();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
