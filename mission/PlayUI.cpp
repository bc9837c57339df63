// The HUD's timeline, outcome rules and buttons. The countdown and the
// tutorial wait in real time (they run while the game is frozen); the typed
// briefing and the timed steps use game time.
#include "mission/PlayUI.h"

#include <cstdio>

#include "ads/AdsLoader.h"
#include "loading/LoadingManager.h"
#include "sound/SoundManager.h"
#include "mission/BubbleFast.h"
#include "mission/LevelsData.h"
#include "mission/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/Input.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"
#include "state/GameUtils.h"
#include "state/PreferenceKeys.h"

namespace hl {

Ref<PlayUI> PlayUI::instance_;

namespace {

void SetText(UiText* t, std::string text) {
  if (t) t->SetText(std::move(text));
}

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

void BarkSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayBark();
}

void StopSuccessSound() {
  if (SoundManager* s = SoundManager::Instance()) s->StopSuccess();
}

// Placements are fire-and-forget; a scene without the ad object plays on.
template <class F>
void Ads(F&& placement) {
  if (AdsLoader* ads = AdsLoader::instance()) placement(*ads);
}

}  // namespace

std::string PlayUI::FormatTime(int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

void PlayUI::OnCreate() {
  world().time().SetScale(1.0f);
  instance_ = this;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->SelectedLevel) {
    story = gm->SelectedLevel->Description;
    MissionTime = gm->SelectedLevel->TimeSeconds;
  } else {
    Logger().Error("no mission chosen; nothing to count down");
  }
  SetText(MissionDescriptionText, "");
  StartSequence("PlayText");
  if (gm) gm->IsGameEnded = false;
}

void PlayUI::OnLateUpdate() {
  if (world().input().BackKeyDown()) OnBackKey();
}

void PlayUI::OnBackKey() {
  // Leaving already: a second press must not ask for a second load or ad.
  if (LoadingPanel && LoadingPanel->activeInHierarchy()) return;
  if (MissionPausePanel && MissionPausePanel->activeInHierarchy()) {
    OnResumeClick();
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsGameEnded) {
    // Between the outcome and its panel there is nothing to go back from.
    bool resultShown = UiRect::ShownOnScreen(MissionCompletePanel) || UiRect::ShownOnScreen(MissionFailPanel) ||
                       UiRect::ShownOnScreen(RateUsPopUp);
    if (resultShown) OnHomeClick();
    return;
  }
  // Pause is offered while the controls (which carry its button) are up:
  // not during the briefing.
  if (UiRect::ShownOnScreen(DogControls)) OnPauseClick();
}

Sequence PlayUI::PlayText() {
  for (std::size_t i = 0; i < story.size(); ++i) {
    if (MissionDescriptionText) MissionDescriptionText->text.push_back(story[i]);
    co_await WaitSeconds{kTypeSeconds};
  }
}

void PlayUI::PopUpOnPanel(GameObject* panel) {
  if (!panel) return;
  TweenService::Of(world()).ScaleTo(*panel, glm::vec3{1.0f}, EaseTime).SetEase(EaseIn);
}

void PlayUI::PopUpOffPanel(GameObject* panel) {
  if (!panel) return;
  TweenService::Of(world()).ScaleTo(*panel, glm::vec3{0.0f}, EaseTime - 0.1f).SetEase(EaseOut);
}

void PlayUI::SetCriminalSpeed(float speed) {
  LevelsData* level = LevelsData::Instance();
  if (!level || !level->CriminalTarget) return;
  if (auto* agent = level->CriminalTarget->GetComponent<NavigationAgent>()) agent->speed = speed;
}

// One countdown at a time: a second one would make the clock run double.
void PlayUI::StartTimer() {
  StopSequence("TimeLeft");
  timer_ = StartSequence("TimeLeft");
}

void PlayUI::DisableDescriptionPanel() {
  PopUpOffPanel(DescriptionPanel);
  PopUpOnPanel(DogControls);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->SelectedLevel && gm->SelectedLevel->Id == 1) {
    SetCriminalSpeed(0.0f);
    StartSequence("Tutorial");
    if (AttackButton)
      if (auto* hint = AttackButton->GetComponent<BubbleFast>()) hint->SetEnabled(true);
    return;
  }
  Ads([](AdsLoader& a) { a.ShowBanner_Top(); });
  StartTimer();
}

Sequence PlayUI::Tutorial() {
  PopUpOnPanel(TutorialPanel);
  co_await WaitRealSeconds{0.5};
  GameObject* hints[] = {TutorialJoyStick, TutorialAttack, TutorialBark, DragObject,
                         TutorialDistance, TutorialTime,   MapTutorial};
  for (GameObject* hint : hints) {
    PopUpOnPanel(hint);
    co_await WaitRealSeconds{1.5};
  }
  PopUpOnPanel(PauseTutorial);
}

void PlayUI::OnSkipClick() {
  ClickSound();
  SetActive(TutorialPanel, false);
  PopUpOnPanel(DogControls);
  Ads([](AdsLoader& a) { a.ShowBanner_Top(); });
  SetCriminalSpeed(kSkipSpeed);
  StopSequence("Tutorial");
  StartTimer();
}

Sequence PlayUI::TimeLeft() {
  while (MissionTime > 0) {
    co_await WaitRealSeconds{1.0};
    SetText(TimeText, FormatTime(MissionTime));
    MissionTime -= 1;
  }
  GameManager* gm = GameManager::Instance();
  if (MissionTime == 0 && gm && !gm->IsGameEnded) MissionFailed();
}

void PlayUI::MissionComplete() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IsGameEnded || !gm->SelectedLevel) return;
  Log::Info("complete");
  outcome_ = "complete";
  PopUpOffPanel(DogControls);
  LevelsData* level = LevelsData::Instance();
  if (level && level->IsSuspiciousManGetLevel && BustedImage)
    TweenService::Of(world()).MoveLocalX(*BustedImage, 0.0f, EaseTime).SetEase(EaseIn).SetSnapping();
  const LevelItem& mission = *gm->SelectedLevel;
  SetText(EarningText, std::to_string(mission.MaxReward) + " xp");
  int stars = 0;
  {
    // The reward, the unlock it earns and the stars commit together at the
    // outcome; the result panel 2 s later only shows them. A kill in between
    // would keep the reward and leave the next mission locked.
    PreferenceStore::SaveGroup outcome(world().prefs());
    gm->UpdateCurrencyStatus(mission.MaxReward);
    UnlockNextMission();
    stars = RecordStars(mission);
  }
  SetText(ResultStarsText, GameUtils::StarRow(stars));
  SetText(TotalTimeTakeText, std::to_string(mission.TimeSeconds - MissionTime) + " Sec");
  gm->IsGameEnded = true;
  // The countdown ends with the mission: a won mission must not tick on.
  StopSequence("TimeLeft");
  Schedule("SetLevelComplete", kCompletePanelSeconds);
}

// The stars of this run, stored only when better than the best so far (a
// replay never takes stars away); returns this run's stars.
int PlayUI::RecordStars(const LevelItem& mission) {
  int stars = GameUtils::EarnedStars(MissionTime, mission.TimeSeconds);
  if (stars > PreferenceKeys::Stars.Read(world().prefs(), mission.Name))
    PreferenceKeys::Stars.Write(world().prefs(), mission.Name, stars);
  return stars;
}

void PlayUI::SetLevelComplete() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SelectedLevel) return;
  SetActive(gm->SelectedLevel->Id % 3 == 0 ? RateUsPopUp : MissionCompletePanel, true);
  SaveGameStatus();
}

void PlayUI::UnlockNextMission() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SelectedLevel) return;
  // The next mission sits at list position Id.
  std::size_t next = static_cast<std::size_t>(gm->SelectedLevel->Id);
  if (next < gm->LevelsDataList.size()) {
    LevelItem& item = gm->LevelsDataList[next];
    PreferenceKeys::Lock.Write(world().prefs(), item.Name, 0);
    item.IsLocked = false;
  }
}

// The outcome committed the unlock already; this finds nothing new to write
// unless something changed it since.
void PlayUI::SaveGameStatus() {
  UnlockNextMission();
  world().prefs().SaveInBackground();
}

void PlayUI::MissionFailed() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IsGameEnded) return;
  outcome_ = "failed";
  PopUpOffPanel(DogControls);
  if (CriminalEscapeImage)
    TweenService::Of(world()).MoveLocalX(*CriminalEscapeImage, 0.0f, EaseTime).SetEase(EaseIn).SetSnapping();
  PopUpOnPanel(MissionFailPanel);
  gm->IsGameEnded = true;
  StopSequence("TimeLeft");
  Schedule("SetLevelFail", kFreezeAfterFailSeconds);
}

void PlayUI::SetLevelFail() { world().time().SetScale(0.0f); }

void PlayUI::OnPauseClick() {
  // After an outcome there is nothing to pause; the result panel is the
  // way out (and a pause would stack over it).
  if (GameManager* gm = GameManager::Instance(); gm && gm->IsGameEnded) return;
  Ads([](AdsLoader& a) { a.HideBanner(); });
  Ads([](AdsLoader& a) { a.PauseMenuAds(); });
  SetActive(MissionPausePanel, true);
  ClickSound();
  timerWasRunning_ = timer_.Valid() && !timer_.IsDone();
  StopSequence("TimeLeft");
  world().time().SetScale(0.0f);
}

void PlayUI::OnResumeClick() {
  Ads([](AdsLoader& a) { a.ShowBanner_Top(); });
  SetActive(MissionPausePanel, false);
  ClickSound();
  // Only a countdown that the pause stopped comes back: a pause during the
  // first mission's tutorial must not start the timer before the skip.
  if (timerWasRunning_) StartTimer();
  timerWasRunning_ = false;
  world().time().SetScale(1.0f);
}

void PlayUI::OnRestartClick() {
  Ads([](AdsLoader& a) { a.GameOver_RestartAds(); });
  Ads([](AdsLoader& a) { a.HideBanner(); });
  ClickSound();
  StopSuccessSound();
  world().scenes().LoadScene("GamePlay");
}

void PlayUI::OnNextLevelClick() {
  Ads([](AdsLoader& a) { a.Pause_HomeAds(); });
  Ads([](AdsLoader& a) { a.HideBanner(); });
  ClickSound();
  if (GameManager* gm = GameManager::Instance()) gm->IsNextLevelCicked = true;
  StopSuccessSound();
  SetActive(LoadingPanel, true);
  if (LoadingManager* loader = LoadingManager::instance())
    loader->LoadLevel("MainMenu", world().scenes().activeSceneName());
}

void PlayUI::OnHomeClick() {
  Ads([](AdsLoader& a) { a.HideBanner(); });
  ClickSound();
  StopSuccessSound();
  Ads([](AdsLoader& a) { a.MainMenu_Ads(); });
  SetActive(LoadingPanel, true);
  if (LoadingManager* loader = LoadingManager::instance())
    loader->LoadLevel("MainMenu", world().scenes().activeSceneName());
}

void PlayUI::OnRateUsButtonClicked() {
  ClickSound();
  Application& app = world().app();
  app.OpenURL(app.GetString("StoreDetailsLink", "market://details?id=" + app.identifier()));
}

void PlayUI::OnBarkButtonClick() {
  if (Player* p = Player::Instance()) p->Bark();
  BarkSound();
}

void PlayUI::OnAttackButtonClick() {
  BarkSound();
  if (Player* p = Player::Instance()) p->Attack();
}

void PlayUI::OnPickBagButtonClick() {
  if (Player* p = Player::Instance()) p->PickBag();
}

void PlayUI::Describe(OpBinder& b) {
  // The pop-up helpers take their scene objects by name from a scenario.
  b.ObjectOp("PopUpOnPanel", &PlayUI::PopUpOnPanel, {"panel"});
  b.ObjectOp("PopUpOffPanel", &PlayUI::PopUpOffPanel, {"panel"});
  b.Op("OnPauseClick", &PlayUI::OnPauseClick);
  b.Op("OnResumeClick", &PlayUI::OnResumeClick);
  b.Op("OnRestartClick", &PlayUI::OnRestartClick);
  b.Op("OnNextLevelClick", &PlayUI::OnNextLevelClick);
  b.Op("OnHomeClick", &PlayUI::OnHomeClick);
  b.Op("OnRateUsButtonClicked", &PlayUI::OnRateUsButtonClicked);
  b.Op("OnSkipClick", &PlayUI::OnSkipClick);
  b.Op("OnBarkButtonClick", &PlayUI::OnBarkButtonClick);
  b.Op("OnAttackButtonClick", &PlayUI::OnAttackButtonClick);
  b.Op("OnPickBagButtonClick", &PlayUI::OnPickBagButtonClick);
  b.Op("DisableDescriptionPanel", &PlayUI::DisableDescriptionPanel);
  b.Op("MissionComplete", &PlayUI::MissionComplete);
  b.Op("MissionFailed", &PlayUI::MissionFailed);
  b.Op("SetLevelComplete", &PlayUI::SetLevelComplete);
  b.Op("SaveGameStatus", &PlayUI::SaveGameStatus);
  b.Op("SetLevelFail", &PlayUI::SetLevelFail);
  b.Seq("PlayText", &PlayUI::PlayText);
  b.Seq("Tutorial", &PlayUI::Tutorial);
  b.Seq("TimeLeft", &PlayUI::TimeLeft);
}

void PlayUI::Inspect(Inspector& in) {
  in.Field("MissionTime", MissionTime);
  in.Field("story", story);
  in.Field("outcome", outcome_);
  in.Field("TimeText", TimeText ? TimeText->text : std::string());
  in.Field("DistanceText", DistanceText ? DistanceText->text : std::string());
  in.Field("MissionDescriptionText", MissionDescriptionText ? MissionDescriptionText->text : std::string());
  in.Field("EarningText", EarningText ? EarningText->text : std::string());
  in.Field("TotalTimeTakeText", TotalTimeTakeText ? TotalTimeTakeText->text : std::string());
  in.Field("EaseTime", EaseTime);
}

}  // namespace hl
