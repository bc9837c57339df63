// The menu's navigation in the real menu scene: the back key's priorities,
// the double-press exit, the quit confirmation, click sounds, currency
// labels and the two ways the scene starts.
#include "menu/MainView.h"
#include "menu/FiveStarRateUs.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "menu/MenuFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "state/GameUtils.h"

namespace hl {
namespace {

using test::MenuWorld;

// Everything the back key can change, as one line.
std::string State(MenuWorld& m) {
  MainView& v = m.view();
  // The mission flag is looked at first, so a state with both panel flags set reads as "missions".
  std::string s = v.IsLevelSelectionOn ? "missions" : v.IsDogSelectionOn ? "dogs" : "main";
  for (auto [name, on] : {std::pair{"settings", v.IsSettingsOn}, std::pair{"offer", v.IsWatchAdOn},
                          std::pair{"quit", v.IsQuitOn}, std::pair{"privacy", v.IsPrivacyOn},
                          std::pair{"again", v.CanQuitGame}})
    if (on) s += std::string(" ") + name;
  // Lower-case words come from the view's flags and the words after a plus sign from what is on
  // screen. A flag that disagrees with its pop-up therefore shows up in the string, as in "main
  // settings" without "+Settings".
  for (auto [name, o] : {std::pair{"Settings", v.SettingsPanel}, std::pair{"Offer", v.WatchAdPopUp},
                         std::pair{"Quit", v.QuitPopUp}, std::pair{"Again", v.PressAgainMsg}})
    if (UiRect::ShownOnScreen(o)) s += std::string(" +") + name;
  if (m.Shown(v.PrivacyPanel)) s += " +Privacy";
  // The panel on screen (slid in to 0).
  for (auto [name, o] : {std::pair{"Main", v.MainMenuPanel}, std::pair{"Dogs", v.DogPanel},
                         std::pair{"Missions", v.LevelsPanel}})
    if (m.Y(o) == 0.0f) s += std::string(" @") + name;
  if (m.Quit()) s += " QUIT";
  return s;
}

// Every row gets its own world, is brought into its starting state by its setup operations and
// then receives one back press. Rows with several overlays open show the order: only the first in
// line closes, and the others must still be there afterwards.
TEST(MainViewTest, BackKeyClosesTheTopmostOverlayByTheTableOfPriorities) {
  struct Row {
    const char* name;
    std::vector<const char*> setup;  // operations, or "back" for a back press
    const char* before;
    const char* after;
    // The key's own click; stepping back a panel adds that of OnBackClicked.
    int clicks = 1;
  };
  const Row rows[] = {
      {"missions: settings first", {"OnMainMenuPlayButtonClicked", "OnDogSelectionPlayClicked", "OnFreeCashClicked", "OnSettingsButtonClicked"},
       "missions settings offer +Settings +Offer @Missions", "missions offer +Offer @Missions"},
      {"missions: then the offer", {"OnMainMenuPlayButtonClicked", "OnDogSelectionPlayClicked", "OnFreeCashClicked"},
       "missions offer +Offer @Missions", "missions @Missions"},
      {"missions: back to the dogs", {"OnMainMenuPlayButtonClicked", "OnDogSelectionPlayClicked"},
       "missions @Missions", "dogs @Dogs", 2},
      {"dogs: settings first", {"OnMainMenuPlayButtonClicked", "OnFreeCashClicked", "OnSettingsButtonClicked"},
       "dogs settings offer +Settings +Offer @Dogs", "dogs offer +Offer @Dogs"},
      {"dogs: then the offer", {"OnMainMenuPlayButtonClicked", "OnFreeCashClicked"}, "dogs offer +Offer @Dogs",
       "dogs @Dogs"},
      {"dogs: back to the main menu", {"OnMainMenuPlayButtonClicked"}, "dogs @Dogs", "main @Main", 2},
      {"main: privacy first", {"OnSettingsButtonClicked", "OnPrivacyPolicyButtonClicked"},
       "main settings privacy +Settings +Privacy @Main", "main settings +Settings @Main"},
      {"main: then settings", {"OnExitClick", "OnFreeCashClicked", "OnSettingsButtonClicked"},
       "main settings offer quit +Settings +Offer +Quit @Main", "main offer quit +Offer +Quit @Main"},
      {"main: then the offer", {"OnExitClick", "OnFreeCashClicked"}, "main offer quit +Offer +Quit @Main",
       "main quit +Quit @Main"},
      {"main: then the quit confirmation", {"back", "OnExitClick"}, "main quit again +Quit +Again @Main",
       "main again +Again @Main"},
      {"main: a second press quits", {"back"}, "main again +Again @Main", "main again +Again @Main QUIT"},
      {"main: a first press asks for another", {}, "main @Main", "main again +Again @Main"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MenuWorld m;
    m.Advance(1.0);
    for (const char* op : row.setup) {
      // A back press travels through the input queue and needs a frame to be handled, while the
      // other entries call the menu's operation directly.
      if (std::string(op) == "back") {
        m.Back();
      } else {
        m.Call(op);
      }
      m.Advance(0.1);
    }
    // Lets the panels come to rest, since State compares their height with exactly 0. It also has
    // to stay short: after "back" and "OnExitClick" about 1.2 s have passed at the key press and
    // about 2.2 s at the last check, still inside the three-second window that keeps "again" set.
    m.Advance(1.0);
    // A wrong starting state ends the whole test, because the press that follows would then prove
    // nothing about the row.
    ASSERT_EQ(State(m), row.before);
    // Taken after the setup, whose operations play clicks of their own.
    const int clicks = m.Clicks();
    m.Back();
    m.Advance(1.0);
    EXPECT_EQ(State(m), row.after);
    EXPECT_EQ(m.Clicks(), clicks + row.clicks);
  }
}

// What a finger on the centre of the named control would press.
std::string FingerOn(MenuWorld& m, const std::string& name) {
  UiSystem& ui = UiSystem::Of(*m.world);
  for (const UiDrawItem& item : ui.DrawList(*m.world)) {
    if (item.object->name != name) continue;
    // The middle of the box is the average of its corners: (100, 40) and (300, 80) give (200, 60).
    // The hit can be a different control lying on top, so its name is returned and not just a yes
    // or no.
    UiButton* hit = ui.HitTest(*m.world, (item.screenBox.min + item.screenBox.max) * 0.5f);
    return hit ? hit->gameObject()->name : "nothing";
  }
  // Kept apart from "nothing", which means the control is drawn but a finger there reaches no
  // button.
  return "not drawn";
}

// An open pop-up takes the taps until it closes: the menu's controls
// around it are not reachable; the back key closes the top pop-up first.
TEST(MainViewTest, AnOpenPopUpTakesTheTapsAndBackClosesTheTopOne) {
  MenuWorld m;
  MainView& v = m.view();
  m.Advance(0.5);
  // Establishes that the button can be reached with no pop-up open. Without this, the "nothing"
  // below could have some other cause.
  ASSERT_EQ(FingerOn(m, "RateUsButton"), "RateUsButton");
  m.Call("OnSettingsButtonClicked");
  m.Advance(0.5);
  EXPECT_EQ(FingerOn(m, "RateUsButton"), "nothing") << "settings is open over the menu";
  EXPECT_EQ(FingerOn(m, "SaveSettingsButton"), "SaveSettingsButton");
  // Opened anyway (from code) on top of the settings: back closes it first.
  ASSERT_EQ(m.world->FindObject("RateUsPopUp")->GetComponent<FiveStarRateUs>()->CallOp("Open", {}), OpStatus::Ok);
  m.Advance(0.5);
  m.Back();
  m.Advance(0.5);
  // A closed pop-up is shrunk to scale 0, so the scale tells whether it has gone.
  EXPECT_EQ(m.Scale(m.world->FindObject("RateUsPopUp")), 0.0f);
  EXPECT_TRUE(v.IsSettingsOn) << "the settings below stay";
  m.Back();
  // Checked right after the press, with no extra time: the flag falls in the frame that handles
  // the key, ahead of any closing motion.
  EXPECT_FALSE(v.IsSettingsOn);
}

TEST(MainViewTest, WithBothPanelFlagsSetTheMissionPanelRowsApply) {
  MenuWorld m;
  m.Advance(1.0);
  // The flags are set by hand, without moving any panel, to pin down which one the back key
  // follows when both are on.
  m.view().IsDogSelectionOn = true;
  m.view().IsLevelSelectionOn = true;
  m.Back();
  EXPECT_FALSE(m.view().IsLevelSelectionOn);
  EXPECT_TRUE(m.view().IsDogSelectionOn) << "stepped back to the dog panel, not to the main menu";
}

TEST(MainViewTest, BackOnTheDogPanelReturnsTheCameraHalfASecondLater) {
  MenuWorld m;
  m.Advance(1.0);
  m.Call("OnMainMenuPlayButtonClicked");
  Animator* camera = m.view().DogAndCamera->GetComponent<Animator>();
  EXPECT_TRUE(camera->GetBool("DogCamera"));
  m.Back();
  EXPECT_TRUE(Log::Contains("AdMob banner: Hide"));
  // The press takes one frame, then this adds 27 and the next wait 6 more. The checks thus fall at
  // about 0.47 s and 0.57 s, on either side of the half second.
  m.Advance(0.45);
  EXPECT_TRUE(camera->GetBool("DogCamera"));
  m.Advance(0.1);
  EXPECT_FALSE(camera->GetBool("DogCamera"));
}

TEST(MainViewTest, TheCameraGlidesOntoTheGarageAndBack) {
  MenuWorld m;
  GameObject* rig = m.view().DogAndCamera;
  // Gives the distance from the menu camera to a named point of the same rig in world positions.
  // Below 0.01 counts as arrived and above 0.5 as clearly away.
  auto at = [&](const char* point) {
    return glm::distance(rig->FindChild("MenuCamera")->transform.position(),
                         rig->FindChild(point)->transform.position());
  };
  EXPECT_LT(at("MainViewPoint"), 0.01f);
  m.Call("OnMainMenuPlayButtonClicked");
  m.Advance(0.5);
  // Being far from both points at once rules out a camera that jumps straight to the garage or has
  // not left yet.
  EXPECT_GT(at("MainViewPoint"), 0.5f);
  EXPECT_GT(at("GarageViewPoint"), 0.5f) << "on its way";
  m.Advance(1.0);
  EXPECT_LT(at("GarageViewPoint"), 0.01f);
  m.Call("OnBackClicked", 1);
  // Longer than the way in, because the return only begins after the half-second delay checked in
  // the test above.
  m.Advance(2.0);
  EXPECT_LT(at("MainViewPoint"), 0.01f);
}

TEST(MainViewTest, TwoBackPressesQuitOnlyWithinThreeSeconds) {
  struct Case {
    double apart;
    bool quits;
  };
  // Exactly 3.0 s is already too late: the window includes 2.9 but not its own end.
  for (Case c : {Case{0.5, true}, Case{2.9, true}, Case{3.0, false}, Case{4.5, false}}) {
    SCOPED_TRACE(c.apart);
    MenuWorld m;
    m.Advance(1.0);
    m.Back();
    EXPECT_TRUE(m.view().CanQuitGame);
    // Back steps one frame itself, so that frame is taken off here. For 3.0 s this runs 179 frames
    // and the press supplies the 180th.
    m.Advance(c.apart - MenuWorld::kFrame);  // the next press lands `apart` after the first
    m.Back();
    EXPECT_EQ(m.Quit(), c.quits);
    EXPECT_EQ(Log::Contains("Quittttting"), c.quits);
    // Holds in all four cases: a press that opens a window and a press that quits each play one
    // click.
    EXPECT_EQ(m.Clicks(), 2) << "the press that quits plays its click too";
    if (!c.quits) {
      EXPECT_TRUE(m.view().CanQuitGame) << "the second press opened a new window";
      m.Advance(0.5);
      EXPECT_GT(m.Scale(m.view().PressAgainMsg), 1.0f) << "and shows the message again";
    }
  }
}

// Only 1 and 0 have an effect. 1 requests the quit and leaves the pop-up open, 0 closes it, and 2
// or -1 play the click and change nothing else checked here.
TEST(MainViewTest, TheQuitConfirmationQuitsOnOneClosesOnZeroAndIgnoresOtherValues) {
  struct Case {
    int value;
    bool quits;
    bool stillOpen;
  };
  for (Case c : {Case{1, true, true}, Case{0, false, false}, Case{2, false, true}, Case{-1, false, true}}) {
    SCOPED_TRACE(c.value);
    MenuWorld m;
    m.Advance(1.0);
    m.Call("OnExitClick");
    EXPECT_EQ(m.Clicks(), 0) << "opening the confirmation plays no click";
    m.Advance(0.5);
    ASSERT_TRUE(m.view().IsQuitOn);
    m.Call("OnExitYesNoClick", c.value);
    m.Advance(0.5);
    EXPECT_EQ(m.Clicks(), 1);
    EXPECT_EQ(m.Quit(), c.quits);
    EXPECT_EQ(m.view().IsQuitOn, c.stillOpen);
    EXPECT_EQ(m.Scale(m.view().QuitPopUp) > 0.0f, c.stillOpen);
  }
  // The worlds of the loop are destroyed at the end of each pass, so the view reached through its
  // static instance now belongs to this one. Argument 0 steps back from the main menu itself,
  // which opens the confirmation instead of quitting.
  MenuWorld m;
  m.Call("OnBackClicked", 0);
  EXPECT_TRUE(m.view().IsQuitOn);
  EXPECT_TRUE(Log::Contains("Quit"));
}

TEST(MainViewTest, EveryControlOperationPlaysTheClickOnce) {
  struct Case {
    const char* op;
    OpArg arg;
    int clicks;
  };
  const Case cases[] = {
      {"OnMainMenuPlayButtonClicked", {}, 1}, {"OnBackClicked", 1, 1},
      {"OnBackClicked", 2, 1},                {"OnBackClicked", 7, 1},
      {"OnExitYesNoClick", 0, 1},             {"OnRateUsButtonClicked", {}, 1},
      {"OnMoreFunButtonClicked", {}, 1},      {"OnPrivacyPolicyButtonClicked", {}, 1},
      {"OnAcceptClick", {}, 1},               {"OnFreeCashClicked", {}, 1},
      {"OnWatchAdNoClicked", {}, 1},          {"OnWatchAdClicked", {}, 1},
      {"OnRightArrowButtonClicked", {}, 1},   {"OnLeftArrowButtonClicked", {}, 1},
      {"OnBuyButtonYesClicked", {}, 1},       {"OnDogSelectionPlayClicked", {}, 1},
      {"OnLevelButtonClick", 1, 1},           {"OnLevelSelectionPlayClicked", {}, 1},
      {"OnSettingsButtonClicked", {}, 1},     {"OnNextGraphicsButtonClick", {}, 1},
      {"OnPreviousGraphicsButtonClick", {}, 1}, {"OnSaveSettingsButtonClick", {}, 1},
      {"OnExitClick", {}, 0},                 {"OnScrollRectClick", {}, 0},
  };
  // One world serves all cases, so each operation runs in whatever state the ones before it left.
  // The table's order is part of the test.
  MenuWorld m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // No frame is stepped between the two counts, so the click has to be requested by the
    // operation itself and not by a later update.
    const int before = m.Clicks();
    m.Call(c.op, c.arg);
    EXPECT_EQ(m.Clicks() - before, c.clicks);
  }
}

TEST(MainViewTest, EveryControlOfTheSceneReachesAnOperationOfTheMenu) {
  MenuWorld m;
  int controls = 0;
  for (UiButton* b : m.world->FindObjectsOfType<UiButton>(true)) {
    ++controls;
    // No listener would make a dead control, and two would run an operation twice for one press.
    EXPECT_EQ(b->listenerCount(), 1u) << b->gameObject()->name;
  }
  // Guards the loop above, which would pass without checking anything if the scene had no
  // controls.
  EXPECT_GE(controls, 40);
  // A press of a control runs its operation: the main menu's play control.
  m.Advance(1.0);
  ASSERT_TRUE(m.Tap("MainMenuPlayButton"));
  EXPECT_TRUE(m.view().IsDogSelectionOn);
  // Play leads to the dog panel and the grid is one step further, so the button exists but must
  // refuse the press.
  EXPECT_FALSE(m.Tap("LevelButton1")) << "the mission grid is not open";
}

TEST(MainViewTest, CurrencyLabelsShowTheBalanceAndFollowAChangeOnTheNextFrame) {
  // Seeded before the start, because the progress object takes its balance from the store when it
  // starts.
  MenuWorld m([](World& w) { w.prefs().SetInt(GameManager::CurrencyKey, 2000); });
  MainView& v = m.view();
  for (UiText* label : {v.CashTextMainMenu, v.CashTextBoatPanel, v.CashTextLevelsPanel})
    EXPECT_EQ(label->text, "2000 xp");
  // Adds to the balance and raises IsVideoRewardEarned. The menu answers that flag in its next
  // frame by rewriting the three labels, 2000 + 300 = 2300, and lowering it again.
  m.gm().UpdateCurrencyStatus(300);  // a rewarded ad pays
  EXPECT_TRUE(m.gm().IsVideoRewardEarned);
  m.world->Step(MenuWorld::kFrame);
  for (UiText* label : {v.CashTextMainMenu, v.CashTextBoatPanel, v.CashTextLevelsPanel})
    EXPECT_EQ(label->text, "2300 xp");
  EXPECT_FALSE(m.gm().IsVideoRewardEarned) << "the menu clears the flag";
}

TEST(MainViewTest, ANextMissionReturnOpensTheDogPanelWithTheNewestMissionPreselected) {
  MenuWorld m([](World& w) {
    for (int i = 1; i <= 5; ++i) w.prefs().SetInt(GameUtils::LockKey("Level" + std::to_string(i)), 0);
    w.prefs().SetInt(MainView::kPrivacyKey, 1);
  },
              [](GameManager& gm) { gm.IsNextLevelCicked = true; });
  MainView& v = m.view();
  EXPECT_FALSE(m.gm().IsNextLevelCicked) << "the flag is one-shot";
  EXPECT_TRUE(v.IsDogSelectionOn);
  EXPECT_TRUE(v.DogAndCamera->GetComponent<Animator>()->GetBool("DogCamera"));
  EXPECT_EQ(m.gm().SelectedLevel->Id, 5);
  EXPECT_EQ(v.MaxLevelUnlockedIndex, 4);
  EXPECT_TRUE(m.Shown(v.LevelButtonGlow[4]));
  // Hidden although the privacy notice is stored as accepted, so it is this way of entering the
  // menu that hides them. The next test, with the same stored notice, expects the first of them to
  // be shown.
  EXPECT_FALSE(m.Shown(v.PlayButtonAds));
  EXPECT_FALSE(m.Shown(v.Native));
  EXPECT_TRUE(Log::Contains("AdMob banner: Bottom"));
  // AdvanceTo stops at the first whole frame not earlier than the given moment. For 0.09 s that is
  // the sixth frame, at 0.1 s, so the panel must still be untouched just as its wait runs out.
  m.AdvanceTo(0.09);
  EXPECT_EQ(m.Y(v.DogPanel), MainView::kPanelOutY) << "the slide waits 0.1 s";
  // The wait, the length of the slide and 0.05 s of margin, about three frames, so that the exact
  // comparison with 0 sees a finished slide.
  m.AdvanceTo(0.1 + v.EaseTime + 0.05);
  EXPECT_EQ(m.Y(v.DogPanel), 0.0f);
  EXPECT_EQ(m.Y(v.MainMenuPanel), MainView::kPanelOutY) << "the main menu never came in";
}

TEST(MainViewTest, AnyOtherReturnSlidesTheMainMenuInAfterThreeTenths) {
  MenuWorld m([](World& w) { w.prefs().SetInt(MainView::kPrivacyKey, 1); });
  MainView& v = m.view();
  EXPECT_FALSE(v.IsDogSelectionOn);
  EXPECT_TRUE(m.Shown(v.PlayButtonAds)) << "the accepted notice keeps the ad objects";
  // Ends on the eighteenth frame, at 0.3 s, the last moment at which the panel may still stand at
  // its outer position.
  m.AdvanceTo(0.29);
  EXPECT_EQ(m.Y(v.MainMenuPanel), MainView::kPanelOutY);
  m.AdvanceTo(0.3 + v.EaseTime + 0.05);
  EXPECT_EQ(m.Y(v.MainMenuPanel), 0.0f);
  // The counterpart of the test above: on this path the dog panel is the one that never moves in.
  EXPECT_EQ(m.Y(v.DogPanel), MainView::kPanelOutY);
}

TEST(MainViewTest, PrivacyNoticeHidesTheAdObjectsUntilAcceptedAndTheNextStart) {
  // Nothing is stored under kPrivacyKey here, and a missing value counts as not accepted.
  MenuWorld m;
  MainView& v = m.view();
  EXPECT_FALSE(m.Shown(v.PlayButtonAds)) << "not accepted yet";
  EXPECT_TRUE(m.Shown(v.HandPng)) << "first menu visit of the run";
  m.Call("OnPrivacyPolicyButtonClicked");
  EXPECT_TRUE(m.Shown(v.PrivacyPanel));
  m.Call("OnAcceptClick");
  EXPECT_FALSE(m.Shown(v.PrivacyPanel));
  // The acceptance is in the store at once, but the ad objects depend on it only when a menu
  // starts.
  EXPECT_EQ(m.world->prefs().GetInt(MainView::kPrivacyKey, 0), 1);
  EXPECT_FALSE(m.Shown(v.PlayButtonAds)) << "nothing shows them again during this visit";
}

TEST(MainViewTest, TheFreeCashOfferAsksForTheAdOnlyWithANetwork) {
  for (bool reachable : {true, false}) {
    SCOPED_TRACE(reachable);
    // The setting is in place before the menu exists, and it is the only difference between the
    // two passes.
    MenuWorld m([reachable](World& w) { w.app().SetSetting("reachable", reachable ? "yes" : "no"); });
    m.Call("OnFreeCashClicked");
    EXPECT_TRUE(m.view().IsWatchAdOn);
    m.Call("OnWatchAdClicked");
    // The offer closes in both passes, with or without a network. Only the stored debt and the
    // message differ.
    EXPECT_FALSE(m.view().IsWatchAdOn);
    EXPECT_EQ(m.world->prefs().GetInt("FreeCash", 0), reachable ? 1 : 0) << "the free cash is owed only when asked";
    EXPECT_EQ(Toasts::Of(*m.world).texts(),
              reachable ? std::vector<std::string>{} : std::vector<std::string>{"No Internet Available"});
  }
}

TEST(MainViewTest, StoreLinksOpenTheConfiguredPages) {
  MenuWorld m([](World& w) {
    // A failed ASSERT inside this function leaves only the function and not the test, so the link
    // comparison at the end would still run.
    ASSERT_TRUE(w.app().SetSetting("StoreDetailsLink", "market://details?id=test.app"));
    ASSERT_TRUE(w.app().SetSetting("PublisherPageLink", "https://example.org/publisher"));
  });
  m.Call("OnRateUsButtonClicked");
  m.Call("OnMoreFunButtonClicked");
  // Comparing the whole list checks the order as well and rules out any additional link.
  EXPECT_EQ(m.world->app().openedLinks(),
            (std::vector<std::string>{"market://details?id=test.app", "https://example.org/publisher"}));
}

}  // namespace
}  // namespace hl
