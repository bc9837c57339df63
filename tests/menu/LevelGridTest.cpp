// The mission grid in the real menu scene (preselection, pressable and
// locked buttons, the glow, the description, the start of a mission) and
// the stand-alone grid.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu/LevelSelection.h"
#include "loading/LoadingManager.h"
#include "menu/MainView.h"
#include "menu/MenuFixture.h"
#include "state/GameUtils.h"

namespace hl {
namespace {

using test::MenuWorld;

// Checks which mission the grid selects, and what it shows and lets through, for a given set of
// stored locks. Unlock builds a function that writes all fifteen locks, 0 for a listed mission and
// 1 for the others, so Unlock({1, 2, 4}) stores 1 for 3 and for 5 to 15. It is passed as the
// fixture's beforeStart, because the locks must be in the store before the progress object reads
// them. The tests then open panels through menu operations, which do not step the clock, and
// advance time separately where motion or delays matter.
std::function<void(World&)> Unlock(std::set<int> missions) {
  return [missions](World& w) {
    for (int i = 1; i <= 15; ++i)
      w.prefs().SetInt(GameUtils::LockKey("Level" + std::to_string(i)), missions.count(i) ? 0 : 1);
  };
}

// The preselected mission is the last one before the first locked mission, not the highest
// unlocked one. With {1, 2, 4} the run ends at 2, although 4 is open and can be pressed.
TEST(LevelGridTest, TheNewestMissionOfTheUnbrokenRunIsPreselectedAndOnlyUnlockedOnesPress) {
  struct Case {
    const char* name;
    std::set<int> unlocked;
    // A mission number counted from 1, while the view's index counts from 0: the gap at 3 expects
    // mission 2 and MaxLevelUnlockedIndex 1.
    int preselected;
  };
  const Case cases[] = {{"only the first", {1}, 1},
                        {"all fifteen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15},
                        {"a gap at 3", {1, 2, 4}, 2},
                        {"a gap at 4", {1, 2, 3, 5, 6}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWorld m(Unlock(c.unlocked));
    MainView& v = m.view();
    m.Call("OnMainMenuPlayButtonClicked");
    m.Call("OnDogSelectionPlayClicked");
    EXPECT_TRUE(v.IsLevelSelectionOn);
    EXPECT_EQ(v.MaxLevelUnlockedIndex, c.preselected - 1);
    EXPECT_EQ(m.gm().SelectedLevel->Id, c.preselected);
    EXPECT_EQ(v.LevelsDescriptionText->text, m.gm().LevelsDataList[static_cast<std::size_t>(c.preselected - 1)].Description);
    m.Advance(1.0);
    for (int n = 1; n <= 15; ++n) {
      SCOPED_TRACE(n);
      // Locks follow the stored set itself, not the unbroken run, so mission 4 shows no lock in
      // the gap at 3 case.
      EXPECT_EQ(m.Shown(v.Levels[static_cast<std::size_t>(n - 1)]->FindChild("Lock")), c.unlocked.count(n) == 0);
      EXPECT_EQ(m.Shown(v.LevelButtonGlow[static_cast<std::size_t>(n - 1)]), n == c.preselected);
    }
    for (int n = 1; n <= 15; ++n) {
      SCOPED_TRACE(n);
      const bool unlocked = c.unlocked.count(n) > 0;
      // Read again for every button, since each successful press adds a click. A locked button
      // must leave the count as it was.
      const int clicks = m.Clicks();
      EXPECT_EQ(m.Tap("LevelButton" + std::to_string(n)), unlocked);
      EXPECT_EQ(m.Clicks(), clicks + (unlocked ? 1 : 0));
      if (unlocked) {
        EXPECT_EQ(m.gm().SelectedLevel->Id, n) << "a press selects that mission";
      }
    }
  }
}

TEST(LevelGridTest, PressingAMissionMovesGlowAndDescriptionWhileTheShakesStay) {
  MenuWorld m(Unlock({1, 2, 3, 4, 5}));
  MainView& v = m.view();
  ASSERT_TRUE(m.Shown(v.HandPng));
  // Each pass opens the mission panel and steps back with argument 2, all without advancing a
  // frame.
  for (int open = 0; open < 3; ++open) {
    m.Call("OnDogSelectionPlayClicked");
    m.Call("OnBackClicked", 2);
  }
  EXPECT_EQ(v.shakesStarted(), 3) << "one more endless shake per opening";
  m.Call("OnDogSelectionPlayClicked");
  m.Advance(1.0);
  ASSERT_TRUE(m.Tap("LevelButton4"));
  EXPECT_EQ(m.gm().SelectedLevel->Id, 4);
  EXPECT_EQ(v.LevelsDescriptionText->text, m.gm().LevelsDataList[3].Description);
  EXPECT_TRUE(m.Shown(v.LevelButtonGlow[3]));
  EXPECT_FALSE(m.Shown(v.LevelButtonGlow[4]));
  EXPECT_FALSE(m.Shown(v.HandPng)) << "a mission press hides the hint";
  // Three openings in the loop plus this one make 4, so the press on mission 4 has started no
  // shake of its own.
  EXPECT_EQ(v.shakesStarted(), 4);
  m.Advance(0.5);
  // Index 4 is mission 5, the end of the unlocked run, which is still moving although mission 4 is
  // now selected.
  EXPECT_NE(m.Scale(v.Levels[4]), 1.0f) << "the preselected button still shakes";
  // Opening the panel again preselects the newest mission once more.
  m.Call("OnBackClicked", 2);
  m.Call("OnDogSelectionPlayClicked");
  EXPECT_EQ(m.gm().SelectedLevel->Id, 5);
  EXPECT_FALSE(m.Shown(v.LevelButtonGlow[3]));
  EXPECT_TRUE(m.Shown(v.LevelButtonGlow[4]));
}

TEST(LevelGridTest, PlayShowsTheCoverAtOnceAndStartsTheBackgroundLoadAfterEightTenths) {
  MenuWorld m;
  MainView& v = m.view();
  m.Call("OnMainMenuPlayButtonClicked");
  m.Call("OnDogSelectionPlayClicked");
  m.Advance(1.0);
  // Drops what was logged while the panels opened, so the two banner lines below can only come
  // from the press.
  Log::Clear();
  ASSERT_TRUE(m.Tap("LevelsPlayButton"));
  EXPECT_TRUE(m.Shown(v.LoadingPanel));
  EXPECT_TRUE(Log::Contains("AdMob banner: Hide"));
  EXPECT_TRUE(Log::Contains("AdMob banner: Destroy"));
  LoadingManager* loader = LoadingManager::instance();
  ASSERT_NE(loader, nullptr);
  // Rounded to whole frames this is 47 frames, about 0.783 s. The next 0.05 s adds 3 more and
  // reaches about 0.833 s, so the two checks enclose the 0.8 s delay.
  m.Advance(0.78);
  EXPECT_EQ(loader->state(), LoadingManager::State::Idle);
  m.Advance(0.05);
  EXPECT_NE(loader->state(), LoadingManager::State::Idle);
  EXPECT_EQ(loader->loadingSceneName, "GamePlay");
  EXPECT_EQ(loader->unloadSceneName, "MainMenu");
}

TEST(LevelGridTest, TheScrollAreaHidesTheHandHint) {
  MenuWorld m;
  m.Call("OnMainMenuPlayButtonClicked");
  m.Call("OnDogSelectionPlayClicked");
  m.Advance(1.0);
  ASSERT_TRUE(m.Shown(m.view().HandPng));
  ASSERT_TRUE(m.Tap("ScrollRect"));
  EXPECT_FALSE(m.Shown(m.view().HandPng));
}

TEST(LevelGridTest, AStoredLockOutsideItsRangeIsReportedAndKeepsTheMissionLocked) {
  MenuWorld m([](World& w) {
    // Must come first: Unlock writes a lock for every mission and would overwrite the 7.
    Unlock({1, 2})(w);
    w.prefs().SetInt(GameUtils::LockKey("Level3"), 7);
  });
  EXPECT_TRUE(Log::Contains("stored lock \"Level3_isLocked\" = 7"));
  EXPECT_TRUE(m.gm().LevelsDataList[2].IsLocked);
  m.Call("OnDogSelectionPlayClicked");
  // The rejected value counts as locked, so the unbroken run ends at mission 2.
  EXPECT_EQ(m.gm().SelectedLevel->Id, 2);
}

TEST(LevelGridTest, TheStandAloneGridGlowsThePreselectedMissionWithoutHidingOthers) {
  MenuWorld m(Unlock({1, 2, 4}));
  GameObject* root = m.world->CreateObject("Grid");
  std::vector<GameObject*> buttons, glows;
  for (int i = 0; i < 5; ++i) {
    GameObject* b = m.world->CreateObject("B" + std::to_string(i + 1), root);
    // Starts out not pressable, so the checks below prove that the grid itself enables the
    // unlocked buttons.
    b->AddComponent<UiButton>()->interactable = false;
    m.world->CreateObject("Lock", b);
    buttons.push_back(b);
    glows.push_back(m.world->CreateObject("G" + std::to_string(i + 1), root));
    // Only the fifth glow starts visible, to show later whether the grid hides glows it did not
    // choose.
    glows.back()->SetActive(i == 4);
  }
  m.world->prefs().SetInt(GameUtils::TAG_CURRENCY, 42);
  // Configured before it is created, as a scene would.
  GameObject* holder = m.world->CreateObject("LevelSelection");
  holder->SetActive(false);
  auto* grid = holder->AddComponent<LevelSelection>();
  grid->Levels = buttons;
  grid->LevelButtonGlow = glows;
  grid->CurrencyText = holder->AddComponent<UiText>();
  // Activation sets the grid up on the spot: the checks below follow without a frame being
  // stepped.
  holder->SetActive(true);
  EXPECT_EQ(grid->CurrencyText->text, "42");
  EXPECT_EQ(grid->MaxLevelUnlockedIndex, 1);
  EXPECT_EQ(m.gm().SelectedLevel->Id, 2);
  for (int i : {0, 1, 3}) EXPECT_TRUE(buttons[static_cast<std::size_t>(i)]->GetComponent<UiButton>()->interactable);
  EXPECT_FALSE(buttons[2]->GetComponent<UiButton>()->interactable);
  EXPECT_FALSE(m.Shown(buttons[3]->FindChild("Lock")));
  // Index 1 is the preselected mission 2. Index 4 is the glow left on above, which the
  // preselection does not touch.
  for (std::size_t i = 0; i < glows.size(); ++i) EXPECT_EQ(m.Shown(glows[i]), i == 1 || i == 4) << i;
  grid->OnLevelButtonClick(4);
  EXPECT_EQ(m.gm().SelectedLevel->Id, 4);
  // Unlike the preselection, a press leaves a single glow: mission 4 is index 3, and both earlier
  // glows go out.
  for (std::size_t i = 0; i < glows.size(); ++i) EXPECT_EQ(m.Shown(glows[i]), i == 3);
}

}  // namespace
}  // namespace hl
