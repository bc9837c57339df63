// The HUD referee: countdown, tutorial, pause, the outcome rules, the
// reward and unlock, and the buttons that leave the mission.
#include "mission/PlayUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ads/AdsLoader.h"
#include "mission/BubbleFast.h"
#include "mission/Patrol.h"
#include "mission/Player.h"
#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Animator.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/RemoteConfig.h"
#include "platform/ui/UiSystem.h"
#include "state/GameUtils.h"
#include "tests/mission/MissionFixture.h"
#include "tests/state/PowerCutStorage.h"

namespace hl {
namespace {

using test::MissionWorld;

// Plays missions through MissionWorld and checks the HUD's rules over time. Most tests load a
// mission, advance past kHandOver, the second at which the countdown or the tutorial takes over
// from the briefing, and then call the button handlers or outcome methods directly. Delays are
// checked by stepping to just before and just after the expected moment. The outcome is shared
// state: the first one set decides the panel, the reward, the unlock and whether time freezes. The
// storage tests also read the preferences, once from a disk that stops accepting commits.
constexpr double kHandOver = 6.0;

TEST(PlayUITest, CountdownShowsTheValueBeforeItsDecrementAndFailsAtZero) {
  // Bag missions: the criminal there never escapes, only the timer ends them.
  struct Case {
    int mission;
    int seconds;
    const char* first;
  };
  for (Case c : {Case{8, 120, "02:00"}, Case{3, 180, "03:00"}}) {
    MissionWorld m;
    m.Load(c.mission);
    m.AdvanceTo(kHandOver + 0.5);
    EXPECT_EQ(m.timer(), "") << c.mission;
    // Now 1.05 s after the hand-over, so one tick has run: the text shows 02:00 while MissionTime
    // has already dropped to 119.
    m.Advance(0.55);
    EXPECT_EQ(m.timer(), c.first) << c.mission;
    EXPECT_EQ(m.ui().MissionTime, c.seconds - 1);
    // Brings the clock to 0.05 s before the last tick. For 120 seconds that is 119.95: tick 119
    // showed 2 and left 1.
    m.Advance(c.seconds - 1.1);
    EXPECT_EQ(m.timer(), "00:02") << c.mission;
    EXPECT_EQ(m.ui().outcome(), "none");
    // Crosses the last tick, which shows 00:01 and takes the time to zero, so 00:00 is not what
    // the player sees at the failure.
    m.Advance(0.1);
    EXPECT_EQ(m.timer(), "00:01") << c.mission;
    EXPECT_EQ(m.ui().outcome(), "failed") << c.mission;
    EXPECT_TRUE(m.gm().IsGameEnded);
    m.Advance(1.05);
    EXPECT_EQ(m.world->time().scale(), 0.0f) << "frozen 1 s after the failure";
    EXPECT_EQ(m.ui().MissionFailPanel->transform.localScale, glm::vec3{1.0f});
    EXPECT_EQ(m.ui().DogControls->transform.localScale, glm::vec3{0.0f}) << "the controls go with the outcome";
  }
}

TEST(PlayUITest, FormatsMinutesAndSecondsWithTwoDigits) {
  EXPECT_EQ(PlayUI::FormatTime(150), "02:30");
  EXPECT_EQ(PlayUI::FormatTime(120), "02:00");
  EXPECT_EQ(PlayUI::FormatTime(1), "00:01");
  EXPECT_EQ(PlayUI::FormatTime(59), "00:59");
}

TEST(PlayUITest, BriefingIsTypedOutAtOneCharacterPerTwentiethSecond) {
  MissionWorld m;
  m.Load(4);
  const std::string& story = m.gm().SelectedLevel->Description;
  EXPECT_EQ(m.ui().story, story);
  EXPECT_EQ(m.ui().MissionDescriptionText->text, story.substr(0, 1));
  m.AdvanceTo(0.5);
  // The first character is there at load and ten more follow in 0.5 s at 0.05 s each, which makes
  // 11.
  EXPECT_EQ(m.ui().MissionDescriptionText->text, story.substr(0, 11));
  m.AdvanceTo(0.05 * static_cast<double>(story.size()) + 0.1);
  EXPECT_EQ(m.ui().MissionDescriptionText->text, story);
}

TEST(PlayUITest, FirstMissionRunsTheTutorialAndStartsTheTimerAtSkip) {
  MissionWorld m;
  // Turns banners on, so their absence during the tutorial is due to the tutorial and not to the
  // setting.
  RemoteConfig::Of(*m.world).Set("AdsAmount", "1");
  m.Load(1);
  m.AdvanceTo(kHandOver + 0.1);
  EXPECT_EQ(m.criminalAgent()->speed, 0.0f);
  ASSERT_TRUE(m.ui().AttackButton->GetComponent<BubbleFast>() != nullptr);
  EXPECT_TRUE(m.ui().AttackButton->GetComponent<BubbleFast>()->enabled()) << "the attack button's hint pulses";
  // The hints pop up one after another, 1.5 s apart, after half a second.
  PlayUI& ui = m.ui();
  const std::vector<GameObject*> hints = {ui.TutorialJoyStick, ui.TutorialAttack, ui.TutorialBark,  ui.DragObject,
                                          ui.TutorialDistance, ui.TutorialTime,   ui.MapTutorial, ui.PauseTutorial};
  // Counts hints from the front and stops at the first one not fully scaled, so a hint that pops
  // up out of order does not raise the count.
  auto shown = [&] {
    std::size_t n = 0;
    while (n < hints.size() && hints[n]->activeSelf() && hints[n]->transform.localScale == glm::vec3{1.0f}) ++n;
    return n;
  };
  // This is 0.4 s after the hand-over, still short of the half second before the first hint.
  m.Advance(0.3);
  EXPECT_EQ(shown(), 0u);
  m.Advance(0.5);  // the first hint's pop-up has finished
  EXPECT_EQ(shown(), 1u);
  m.Advance(1.5);
  EXPECT_EQ(shown(), 2u);
  // The eighth hint starts 0.5 + 7 * 1.5 = 11 s after the hand-over; this step reaches 14.4 s.
  m.Advance(12.0);  // every hint is up by now
  EXPECT_EQ(shown(), hints.size());
  EXPECT_EQ(ui.TutorialPanel->transform.localScale, glm::vec3{1.0f});
  EXPECT_EQ(m.timer(), "");
  EXPECT_EQ(m.ui().MissionTime, 150);
  EXPECT_FALSE(Log::Contains("AdMob banner: Top"));

  EXPECT_EQ(UiSystem::Of(*m.world).PressByName(*m.world, "SkipButton"), "");
  EXPECT_FALSE(m.ui().TutorialPanel->activeSelf());
  EXPECT_EQ(m.criminalAgent()->speed, Patrol::kRunSpeed);
  EXPECT_TRUE(Log::Contains("AdMob banner: Top"));
  // The first tick comes a second after the skip, and the text shows the full 150 seconds as
  // 02:30.
  m.Advance(1.05);
  EXPECT_EQ(m.timer(), "02:30");
}

TEST(PlayUITest, OnlyTheFirstMissionPulsesTheAttackHint) {
  MissionWorld m;
  m.Load(8);
  m.AdvanceTo(kHandOver + 0.1);
  EXPECT_FALSE(m.ui().AttackButton->GetComponent<BubbleFast>()->enabled());
}

TEST(PlayUITest, TheBarkButtonBarksAlsoWhenTheBarkIsRefused) {
  struct Case {
    const char* name;
    float h, v;
    bool barkingBefore;  // a bark already plays: its lock refuses the next
    bool granted;
  };
  for (Case c : {Case{"along one axis", 0.0f, 1.0f, false, true}, Case{"diagonally", 0.5f, 0.5f, false, false},
                 Case{"during a bark", 0.0f, 0.0f, true, false}}) {
    SCOPED_TRACE(c.name);
    MissionWorld m;
    m.Load(8);
    m.AdvanceTo(kHandOver + 0.1);
    m.Axes(c.h, c.v);
    m.Advance(0.05);
    // Leaves the bark's lock in place, so the click measured below is refused by the lock and not
    // by steering.
    if (c.barkingBefore) m.ui().OnBarkButtonClick();
    auto* audio = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(*m.world).backend());
    ASSERT_NE(audio, nullptr);
    const auto barks = [&] { return std::count(audio->requests().begin(), audio->requests().end(), "play DogBark gain 1"); };
    // Taken after the optional first bark, so that the checks count just the sounds added by the
    // clicks below.
    const auto before = barks();
    const bool wasBarking = Player::Instance()->IsBarking;
    m.ui().OnBarkButtonClick();
    EXPECT_EQ(barks(), before + 1);
    // In the third case the flag is still true from the earlier bark, although the new one was
    // refused.
    EXPECT_EQ(Player::Instance()->IsBarking, c.granted || wasBarking);
    // The attack button barks too, before the attack.
    m.ui().OnAttackButtonClick();
    EXPECT_EQ(barks(), before + 2);
    // The third case is left out because its earlier bark has set the parameter itself, so it says
    // nothing about the refused one.
    if (!c.barkingBefore) {
      EXPECT_EQ(Player::Instance()->DogAnimatior->GetBool("Bark"), c.granted);
    }
  }
}

TEST(PlayUITest, PauseStopsTheCountdownAndResumeRestartsIt) {
  MissionWorld m;
  RemoteConfig::Of(*m.world).Set("AdsAmount", "1");  // banners on
  m.Load(8);
  // Five ticks fit into 5.5 s, so 120 becomes 115, with half a second already gone towards the
  // next tick.
  m.AdvanceTo(kHandOver + 5.5);
  EXPECT_EQ(m.ui().MissionTime, 115);
  EXPECT_TRUE(Log::Contains("AdMob banner: Top")) << "a mission without the tutorial shows the banner";
  EXPECT_EQ(m.ui().DogControls->transform.localScale, glm::vec3{1.0f}) << "the controls came up with the timer";
  Log::Clear();
  m.ui().OnPauseClick();
  EXPECT_TRUE(Log::Contains("AdMob banner: Hide"));
  EXPECT_TRUE(m.ui().MissionPausePanel->activeSelf());
  EXPECT_EQ(m.world->time().scale(), 0.0f);
  EXPECT_EQ(AdsLoader::instance()->PauseMenuAds_Counter, 1);
  m.Advance(10.0);
  EXPECT_EQ(m.ui().MissionTime, 115);
  Log::Clear();
  m.ui().OnResumeClick();
  EXPECT_TRUE(Log::Contains("AdMob banner: Top"));
  EXPECT_FALSE(m.ui().MissionPausePanel->activeSelf());
  EXPECT_EQ(m.world->time().scale(), 1.0f);
  // The countdown starts a fresh second on resume. Had it kept the half second from before the
  // pause, the tick would have come by now.
  m.Advance(0.95);
  EXPECT_EQ(m.ui().MissionTime, 115);
  m.Advance(0.1);
  EXPECT_EQ(m.ui().MissionTime, 114);
  // Time taken counts only running seconds.
  m.ui().MissionComplete();
  // Mission 8 allows 120 s and 114 are left, so 6 are reported; the ten seconds spent paused do
  // not count.
  EXPECT_EQ(m.ui().TotalTimeTakeText->text, "6 Sec");
}

TEST(PlayUITest, PauseDuringTheTutorialDoesNotStartTheTimer) {
  MissionWorld m;
  m.Load(1);
  m.AdvanceTo(kHandOver + 1.0);
  m.ui().OnPauseClick();
  m.ui().OnResumeClick();
  // Long enough for three ticks, so a countdown wrongly started by the resume would show up as
  // 147.
  m.Advance(3.0);
  EXPECT_EQ(m.ui().MissionTime, 150);
  m.ui().OnSkipClick();
  // Three ticks take 150 to 147; a second countdown running alongside would have taken it to 144.
  m.Advance(3.05);
  EXPECT_EQ(m.ui().MissionTime, 147) << "one countdown, not two";
}

TEST(PlayUITest, CompletionPaysSavesAndOpensTheResultTwoSecondsLater) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kHandOver + 3.0);
  // A baseline, since loading and playing may already have saved.
  int saves = m.world->prefs().SaveCount();
  m.ui().MissionComplete();
  EXPECT_EQ(m.ui().outcome(), "complete");
  EXPECT_EQ(m.ui().EarningText->text, "300 xp");
  EXPECT_EQ(m.ui().TotalTimeTakeText->text, "3 Sec");
  EXPECT_EQ(m.gm().Currency, 300);
  EXPECT_EQ(m.world->prefs().GetInt("FreeCash1"), 300);
  m.world->Step(1.0 / 60.0);  // the save ran on a worker and lands by the next frame
  EXPECT_EQ(m.world->prefs().SaveCount(), saves + 1);
  EXPECT_FALSE(m.world->prefs().Dirty());
  EXPECT_TRUE(m.gm().IsGameEnded);
  // The list counts from zero, so index 4 is mission 5, the one that "Level5" names in the store.
  EXPECT_FALSE(m.gm().LevelsDataList[4].IsLocked) << "the unlock comes with the reward";
  EXPECT_EQ(m.world->prefs().GetInt(GameUtils::LockKey("Level5"), 1), 0);
  // Together with the single frame above this is just under 2 s after completion; the next 0.15 s
  // crosses it.
  m.Advance(1.9);
  EXPECT_FALSE(m.ui().MissionCompletePanel->activeSelf());
  m.Advance(0.15);
  EXPECT_TRUE(m.ui().MissionCompletePanel->activeSelf());
  EXPECT_FALSE(m.ui().RateUsPopUp->activeSelf());
  EXPECT_EQ(m.ui().BustedImage->transform.localPosition.x, 0.0f);
  EXPECT_EQ(m.ui().DogControls->transform.localScale, glm::vec3{0.0f}) << "the controls go with the outcome";
}

// Whichever save is the last to reach the disk before a kill, the reward
// and the next mission's unlock are there together or not at all.
TEST(PlayUITest, AKillAfterTheOutcomesFirstCommitKeepsTheRewardAndTheUnlockTogether) {
  const std::string folder = MakeTempFolder("hl-outcome-");
  // Shared ownership keeps the disk's contents alive after the first world is gone, so the second
  // world can open what was committed.
  auto disk = std::make_shared<test::CutDisk>();
  {
    MissionWorld m(test::OnCutDisk(disk, folder));
    m.Load(4);
    m.AdvanceTo(kHandOver + 1.0);
    // Set after the mission is under way, so commits made while loading do not use up the one that
    // is allowed.
    disk->commitsLeft = 1;  // the process dies after the next commit
    m.ui().MissionComplete();
    // Runs past the 2 s result delay, so the save made with the panel falls after the cut. Reward,
    // unlock and stars must therefore all be in the first commit.
    m.Advance(2.5);
  }
  World reopened(test::OnCutDisk(disk, folder));
  EXPECT_EQ(reopened.prefs().GetInt("FreeCash1"), 300);
  EXPECT_EQ(reopened.prefs().GetInt(GameUtils::LockKey("Level5"), 1), 0);
  EXPECT_GE(reopened.prefs().GetInt(GameUtils::StarsKey("Level4"), 0), 1) << "the stars commit with them";
  RemoveFolder(folder);
}

// The result shows this run's stars; the store keeps the best run's.
TEST(PlayUITest, CompletionEarnsStarsByTheTimeLeftAndKeepsTheBest) {
  const std::string key = GameUtils::StarsKey("Level4");
  struct Run {
    // With 100 of 150 s left, two thirds, the run earns three stars. With 20 left, about 13
    // percent, it earns one, and the stored three must not be overwritten.
    int timeLeft, shown, stored;
  } runs[] = {{100, 3, 3}, {20, 1, 3}};  // mission 4 allows 150 s
  // One world serves both runs, so the stars stored by the first are still there when the second
  // completes.
  MissionWorld m;
  for (const Run& r : runs) {
    m.Load(4);
    m.AdvanceTo(kHandOver + 1.0);
    m.ui().MissionTime = r.timeLeft;
    m.ui().MissionComplete();
    EXPECT_EQ(m.ui().ResultStarsText->text, GameUtils::StarRow(r.shown)) << r.timeLeft;
    EXPECT_EQ(m.world->prefs().GetInt(key, 0), r.stored) << r.timeLeft;
  }
  m.Load(5);
  m.AdvanceTo(kHandOver + 1.0);
  m.ui().MissionTime = 50;  // of 150: a quarter or more
  m.ui().MissionComplete();
  EXPECT_EQ(m.world->prefs().GetInt(GameUtils::StarsKey("Level5"), 0), 2);
}

TEST(PlayUITest, EveryThirdMissionShowsTheRateUsPopUpInstead) {
  // Mixes multiples of three with 4 and 14, which must still open the ordinary result panel.
  for (int mission : {3, 4, 6, 9, 12, 14, 15}) {
    MissionWorld m;
    m.Load(mission);
    m.AdvanceTo(kHandOver + 0.5);
    m.ui().MissionComplete();
    m.Advance(2.1);
    bool rate = mission % 3 == 0;
    EXPECT_EQ(m.ui().RateUsPopUp->activeSelf(), rate) << mission;
    EXPECT_EQ(m.ui().MissionCompletePanel->activeSelf(), !rate) << mission;
  }
}

TEST(PlayUITest, LastMissionPaysFiveHundredUnlocksNothingAndStillSaves) {
  MissionWorld m;
  m.Load(15);
  m.AdvanceTo(kHandOver + 0.5);
  m.ui().MissionComplete();
  // Something unsaved, so the save with the result panel shows.
  m.world->prefs().SetInt("Probe", 1);
  ASSERT_TRUE(m.world->prefs().Dirty());
  m.Advance(2.1);
  EXPECT_EQ(m.gm().Currency, 500);
  EXPECT_FALSE(m.world->prefs().Dirty());
  // Index 0 is left out; the check covers missions 2 to 15, none of which this reward may unlock.
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(m.gm().LevelsDataList[static_cast<std::size_t>(i)].IsLocked) << i;
}

TEST(PlayUITest, TheFirstOutcomeWinsBothWays) {
  {
    MissionWorld m;
    m.Load(8);
    m.AdvanceTo(kHandOver + 0.5);
    m.ui().MissionFailed();
    m.ui().MissionComplete();
    // Outlasts both the 1 s freeze after a failure and the 2 s wait for the result, so a late
    // effect of the losing call would be seen.
    m.Advance(2.5);
    EXPECT_EQ(m.ui().outcome(), "failed");
    EXPECT_EQ(m.gm().Currency, 0);
    EXPECT_FALSE(m.ui().MissionCompletePanel->activeSelf());
    EXPECT_TRUE(m.gm().LevelsDataList[8].IsLocked);
  }
  {
    MissionWorld m;
    m.Load(8);
    m.AdvanceTo(kHandOver + 0.5);
    m.ui().MissionComplete();
    m.ui().MissionFailed();
    m.Advance(2.5);
    EXPECT_EQ(m.ui().outcome(), "complete");
    // A scale of 1 shows that the refused failure did not start its delayed freeze either.
    EXPECT_EQ(m.world->time().scale(), 1.0f);
    EXPECT_EQ(m.ui().MissionFailPanel->transform.localScale, glm::vec3{0.0f});
    EXPECT_EQ(m.gm().Currency, 400);
  }
}

TEST(PlayUITest, RestartReloadsTheMissionSceneAtOnce) {
  MissionWorld m;
  m.Load(8);
  m.AdvanceTo(kHandOver + 0.5);
  m.ui().MissionFailed();
  // Lets the freeze after the failure set in, so the restart must also bring the time scale back
  // to 1.
  m.Advance(1.1);
  // Kept for comparing addresses only. The reload replaces the HUD, so this pointer must not be
  // followed afterwards.
  PlayUI* before = &m.ui();
  m.ui().OnRestartClick();
  EXPECT_EQ(AdsLoader::instance()->GameOver_RestartAds_Counter, 1);
  // The reload is carried out by the next step, after which the instance must be a new one.
  m.world->Step(1.0 / 60.0);
  ASSERT_NE(PlayUI::Instance(), nullptr);
  EXPECT_NE(PlayUI::Instance(), before);
  EXPECT_EQ(m.world->scenes().activeSceneName(), "GamePlay");
  EXPECT_EQ(m.world->time().scale(), 1.0f);
  EXPECT_EQ(m.ui().outcome(), "none");
  EXPECT_FALSE(m.gm().IsGameEnded);
}

TEST(PlayUITest, NextAndHomeAskTheLoaderForTheMenu) {
  MissionWorld m;
  // The menu is a scene the loader can find (an empty one will do here).
  m.world->scenes().Register("MainMenu", 2, [](SceneBuild&) {});
  m.Load(4);
  m.AdvanceTo(kHandOver + 0.5);
  m.ui().MissionComplete();
  m.Advance(2.1);
  m.ui().OnNextLevelClick();
  EXPECT_TRUE(m.gm().IsNextLevelCicked);
  EXPECT_TRUE(m.ui().LoadingPanel->activeSelf());
  EXPECT_EQ(AdsLoader::instance()->Pause_HomeAds_Counter, 1);
  EXPECT_TRUE(Log::Contains("LoadingManager.LoadLevel(\"MainMenu\", \"GamePlay\")"));
  // The home button logs the same line as the next button, so the first one is cleared to keep it
  // from satisfying the second check.
  Log::Clear();
  m.ui().OnHomeClick();
  EXPECT_EQ(AdsLoader::instance()->MainMenu_Ads_Counter, 1);
  EXPECT_TRUE(Log::Contains("LoadingManager.LoadLevel(\"MainMenu\", \"GamePlay\")"));
}

TEST(PlayUITest, RateUsOpensTheStorePage) {
  MissionWorld m;
  m.Load(3);
  m.ui().OnRateUsButtonClicked();
  ASSERT_FALSE(m.world->app().openedLinks().empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the page's id open.
  EXPECT_EQ(m.world->app().openedLinks().back().rfind("market://details?id=", 0), 0u);
}

}  // namespace
}  // namespace hl
