// The mission HUD and referee: types the briefing, opens the controls at
// the hand-over, runs the first mission's tutorial, counts the mission
// time down, takes the first outcome (complete or fail), pays the reward,
// unlocks the next mission and serves the pause, resume, restart, next and
// home buttons.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/TweenEase.h"

namespace hl {

struct LevelItem;

class UiText;

class PlayUI : public Component {
  HL_COMPONENT(PlayUI)
 public:
  static constexpr double kTypeSeconds = 0.05;
  static constexpr double kCompletePanelSeconds = 2.0;
  static constexpr double kFreezeAfterFailSeconds = 1.0;
  static constexpr float kSkipSpeed = 3.0f;

  GameObject* MissionCompletePanel = nullptr;
  GameObject* MissionFailPanel = nullptr;
  GameObject* MissionPausePanel = nullptr;
  GameObject* DescriptionPanel = nullptr;
  GameObject* LoadingPanel = nullptr;
  GameObject* RateUsPopUp = nullptr;
  GameObject* CrossPromotoion = nullptr;
  GameObject* Native = nullptr;
  GameObject* DogControls = nullptr;
  GameObject* MiniMap = nullptr;
  GameObject* AttackButton = nullptr;
  GameObject* PickBagButton = nullptr;
  GameObject* TutorialPanel = nullptr;
  GameObject* TutorialJoyStick = nullptr;
  GameObject* TutorialAttack = nullptr;
  GameObject* TutorialBark = nullptr;
  GameObject* DragObject = nullptr;
  GameObject* TutorialTime = nullptr;
  GameObject* TutorialDistance = nullptr;
  GameObject* MapTutorial = nullptr;
  GameObject* PauseTutorial = nullptr;
  GameObject* BustedImage = nullptr;
  GameObject* CriminalEscapeImage = nullptr;
  GameObject* FireWorks = nullptr;
  UiText* MissionDescriptionText = nullptr;
  UiText* EarningText = nullptr;
  UiText* TotalTimeTakeText = nullptr;
  UiText* ResultStarsText = nullptr;  // the result panel's star row (ours, beside the time taken)
  UiText* DistanceText = nullptr;
  std::string story;
  UiText* TimeText = nullptr;
  int MissionTime = 0;
  Ease EaseIn = Ease::OutBack;
  Ease EaseOut = Ease::InBack;
  float EaseTime = 0.4f;

  static PlayUI* Instance() { return instance_.Get(); }

  void OnCreate() override;
  // The phone's back key: pause, resume from the pause panel, home from a
  // result panel, through the same operations as those buttons.
  void OnLateUpdate() override;
  void OnBackKey();

  // Buttons.
  void OnPauseClick();
  void OnResumeClick();
  void OnRestartClick();
  void OnNextLevelClick();
  void OnHomeClick();
  void OnRateUsButtonClicked();
  void OnSkipClick();
  void OnBarkButtonClick();
  void OnAttackButtonClick();
  void OnPickBagButtonClick();

  // Called by the set-up, the dog and the criminal.
  void DisableDescriptionPanel();
  void MissionComplete();
  void MissionFailed();

  void PopUpOnPanel(GameObject* panel);
  void PopUpOffPanel(GameObject* panel);
  void SetLevelComplete();
  void SaveGameStatus();
  // Writes the next mission's unlock (nothing after the last mission).
  void UnlockNextMission();
  void SetLevelFail();
  Sequence PlayText();
  Sequence Tutorial();
  Sequence TimeLeft();

  // "none", "complete" or "failed": the outcome that won.
  const std::string& outcome() const { return outcome_; }
  // The countdown as shown: whole minutes and seconds, two digits each.
  static std::string FormatTime(int seconds);

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  void SetCriminalSpeed(float speed);
  int RecordStars(const LevelItem& mission);
  static Ref<PlayUI> instance_;
  std::string outcome_ = "none";
  void StartTimer();
  SequenceHandle timer_;
  bool timerWasRunning_ = false;  // at the last pause
};

}  // namespace hl
