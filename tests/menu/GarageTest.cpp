// The garage in the real menu scene: the ring of dogs, the arrows' lock
// while dogs walk, the panel for owned and locked dogs, and buying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MainView.h"
#include "menu/MenuFixture.h"
#include "platform/core/DataFolder.h"
#include "platform/navigation/TargetWalker.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/ui/UiImage.h"
#include "state/GameUtils.h"
#include "state/PreferenceKeys.h"
#include "tests/state/PowerCutStorage.h"

namespace hl {
namespace {

using test::MenuWorld;

struct GarageTest : ::testing::Test {
  // The dogs shown, by index.
  static std::vector<int> ShownDogs(MenuWorld& m) {
    // Collects each visible dog instead of stopping at the first, so comparing with a one-element
    // list catches both a dog left behind and a missing one.
    std::vector<int> shown;
    for (std::size_t i = 0; i < m.view().Dogs.size(); ++i)
      if (m.Shown(m.view().Dogs[i])) shown.push_back(static_cast<int>(i));
    return shown;
  }
};

TEST_F(GarageTest, ArrowsBrowseTheDogsInARingBothWays) {
  struct Case {
    const char* arrow;
    std::vector<int> indices;
  };
  // Four presses from index 0 cross the seam of the ring in either direction: next gives 0, 1, 2,
  // 3, 0 and previous gives 0, 3, 2, 1, 0.
  for (const Case& c : {Case{"NextDogButton", {1, 2, 3, 0}}, Case{"PreviousDogButton", {3, 2, 1, 0}}}) {
    SCOPED_TRACE(c.arrow);
    MenuWorld m;
    m.Call("OnMainMenuPlayButtonClicked");
    m.Advance(1.0);
    for (int expected : c.indices) {
      ASSERT_TRUE(m.Tap(c.arrow));
      EXPECT_EQ(m.view().SelectedIndex, expected);
      // Compares addresses: the selection points at the list's own element, not at a copy, so a
      // change to the entry is seen through both.
      EXPECT_EQ(m.gm().SelectedDog, &m.gm().DogsDataList[static_cast<std::size_t>(expected)]);
      // Waits out the arrow lock; without it the next Tap would be refused and the ASSERT would
      // stop the test.
      m.Advance(2.5);
      EXPECT_EQ(ShownDogs(m), std::vector<int>{expected}) << "the dog that walked off is hidden";
    }
  }
}

TEST_F(GarageTest, ArrowsStayOffForTwoAndAHalfSecondsWhileTheDogsWalk) {
  MenuWorld m;
  m.Call("OnMainMenuPlayButtonClicked");
  m.Advance(1.0);
  MainView& v = m.view();
  GameObject* first = v.Dogs[0];
  // Taken before the tap, so the later check can tell a real walk of more than 3 units from a dog
  // that was already near the exit.
  const float startX = first->transform.position().x;
  ASSERT_TRUE(m.Tap("NextDogButton"));
  EXPECT_EQ(first->GetComponent<TargetWalker>()->target(), v.Left) << "the right arrow sends the dog left";
  EXPECT_EQ(v.Dogs[1]->GetComponent<TargetWalker>()->target(), v.Middle);
  // The index of the outgoing dog, which stays visible until the walk ends and is then hidden.
  EXPECT_EQ(v.DisableDogIndex, 0);
  // 2.4 s here and 0.1 s further down bracket the 2.5 s lock from both sides: still locked at the
  // first stop, open at the second.
  m.Advance(2.4);
  for (GameObject* arrow : {v.NextDogButtonClick, v.PreviousDogButtonClick})
    EXPECT_FALSE(arrow->GetComponent<UiButton>()->IsPressable()) << "switched off (and drawn so) while they walk";
  EXPECT_TRUE(m.Shown(first));
  EXPECT_NEAR(first->transform.position().x, v.Left->transform.position().x, 0.3f) << "walked to the exit point";
  EXPECT_GT(std::abs(first->transform.position().x - startX), 3.0f);
  m.Advance(0.1);
  EXPECT_FALSE(m.Shown(first));
  EXPECT_TRUE(m.Tap("PreviousDogButton")) << "back on after 2.5 s";
  // Dog 1 is now the one leaving, and the previous arrow sends it to the opposite side from the
  // next arrow.
  EXPECT_EQ(v.Dogs[1]->GetComponent<TargetWalker>()->target(), v.Right);
}

// A press while the dogs walk is not lost: the last one runs when the
// arrows come back on; leaving the garage forgets it.
TEST_F(GarageTest, TheLastArrowPressedWhileTheDogsWalkRunsWhenTheyStop) {
  struct Case {
    std::vector<const char*> during;  // pressed while walking
    int after;                        // the dog shown once they stop
  };
  // Each case starts with one accepted step to dog 1. A next pressed during the walk then leads to
  // 2. Next followed by previous keeps only the last press, so 1 goes back to 0. With nothing
  // pressed the index stays at 1.
  for (const Case& c : {Case{{"NextDogButton"}, 2}, Case{{"NextDogButton", "PreviousDogButton"}, 0}, Case{{}, 1}}) {
    MenuWorld m;
    MainView& v = m.view();
    m.Call("OnMainMenuPlayButtonClicked");
    m.Advance(1.0);
    ASSERT_TRUE(m.Tap("NextDogButton"));
    m.Advance(1.0);
    // Tap reports false because the button is switched off, even though the press is remembered.
    for (const char* arrow : c.during) EXPECT_FALSE(m.Tap(arrow));
    EXPECT_EQ(v.SelectedIndex, 1);
    // 1.0 + 1.6 = 2.6 s, just past the end of the lock, when the kept press runs.
    m.Advance(1.6);
    EXPECT_EQ(v.SelectedIndex, c.after);
    // Zero means no press is waiting: running the kept one also clears it, so it cannot run twice.
    EXPECT_EQ(v.queuedArrow(), 0);
  }
  MenuWorld m;
  m.Call("OnMainMenuPlayButtonClicked");
  m.Advance(1.0);
  ASSERT_TRUE(m.Tap("NextDogButton"));
  EXPECT_FALSE(m.Tap("NextDogButton"));
  m.Back();  // to the main menu
  m.Advance(2.6);
  // Index 1 comes from the first, accepted press. Had the kept one survived leaving the garage, it
  // would be 2.
  EXPECT_EQ(m.view().SelectedIndex, 1) << "a press kept for a garage that was left is dropped";
}

TEST_F(GarageTest, ThePanelShowsBarsAndOwnedOrPriceForEachDog) {
  MenuWorld m;
  MainView& v = m.view();
  m.Call("OnMainMenuPlayButtonClicked");
  for (int i = 0; i < 4; ++i) {
    const DogItem& dog = m.gm().DogsDataList[static_cast<std::size_t>(i)];
    SCOPED_TRACE(dog.Name);
    EXPECT_FLOAT_EQ(v.SpeedFillBar->fillAmount(), dog.SpeedPower);
    EXPECT_FLOAT_EQ(v.AttackFillBar->fillAmount(), dog.AttackPower);
    EXPECT_FLOAT_EQ(v.StaminaFillBar->fillAmount(), dog.StaminaPower);
    EXPECT_EQ(m.Shown(v.OwnedText), !dog.IsLocked);
    EXPECT_EQ(m.Shown(v.DogPlayButton), !dog.IsLocked);
    EXPECT_EQ(m.Shown(v.PriceObject), dog.IsLocked);
    EXPECT_EQ(m.Shown(v.BuyButton), dog.IsLocked);
    if (dog.IsLocked) EXPECT_EQ(v.VehiclePriceText->text, std::to_string(dog.Price) + " xp");
    m.Call("OnRightArrowButtonClicked");
    // Longer than the 2.5 s lock, so the next arrow call does not fall into a walk.
    m.Advance(2.6);
  }
  // The last pass has already moved round the ring to index 0, so this reads the text left over
  // from the fourth dog.
  EXPECT_EQ(v.VehiclePriceText->text, "5000 xp") << "the fourth dog's price";
}

TEST_F(GarageTest, LeavingWithALockedDogAndComingBackShowsItStillForSale) {
  MenuWorld m;
  MainView& v = m.view();
  m.Call("OnMainMenuPlayButtonClicked");
  m.Call("OnRightArrowButtonClicked");
  m.Advance(2.6);
  m.Back();
  m.Advance(1.0);
  m.Call("OnMainMenuPlayButtonClicked");
  // The selection survives a trip to the main menu, so the panel has to be filled for a locked dog
  // on entry, not only after an arrow.
  EXPECT_EQ(v.SelectedIndex, 1);
  EXPECT_TRUE(m.Shown(v.BuyButton));
  EXPECT_FALSE(m.Shown(v.DogPlayButton));
  EXPECT_FALSE(m.Tap("DogPlayButton")) << "no mission with a dog that is not owned";
}

TEST_F(GarageTest, ABalanceEqualToThePriceBuysTheDogAndOneLessDoesNot) {
  struct Case {
    int balance;
    bool bought;
  };
  // The second dog costs 2000, so these two balances sit on either side of the comparison: 2000
  // leaves 0, and 1999 is refused and stays untouched.
  for (Case c : {Case{2000, true}, Case{1999, false}}) {
    SCOPED_TRACE(c.balance);
    // The balance is stored in the setup callback so that the menu finds it when it starts.
    MenuWorld m([&c](World& w) { w.prefs().SetInt(PreferenceKeys::Currency.name, c.balance); });
    MainView& v = m.view();
    m.Call("OnMainMenuPlayButtonClicked");
    m.Call("OnRightArrowButtonClicked");
    m.Advance(2.6);
    // The tap succeeds in both cases: the button stays pressable with too little money, and the
    // refusal comes from the purchase itself.
    ASSERT_TRUE(m.Tap("BuyButton"));
    DogItem& dog = m.gm().DogsDataList[1];
    EXPECT_EQ(dog.IsLocked, !c.bought);
    EXPECT_EQ(m.gm().Currency, c.bought ? 0 : c.balance);
    // A stored 0 means owned. The default of 1 stands for a key that was never written, which
    // counts as locked.
    EXPECT_EQ(m.world->prefs().GetInt(GameUtils::LockKey("Dog2"), 1), c.bought ? 0 : 1);
    EXPECT_EQ(m.world->prefs().GetInt(GameUtils::UPDATED_VEHICLE, -1), c.bought ? 1 : -1);
    EXPECT_EQ(m.Shown(v.DogPlayButton), c.bought) << "at once";
    EXPECT_EQ(m.Shown(v.BuyButton), !c.bought);
    EXPECT_TRUE(m.Shown(v.PriceObject)) << "the price group stays until the panel is filled again";
    // The cash label follows the balance on the next frame, unlike the buttons above, which switch
    // within the tap.
    m.world->Step(MenuWorld::kFrame);
    EXPECT_EQ(v.CashTextBoatPanel->text, std::to_string(c.bought ? 0 : c.balance) + " xp");
    m.Advance(0.6);
    EXPECT_FLOAT_EQ(m.Scale(v.NewVehicleUnlockedMsg), c.bought ? 0.5f : 0.0f);
    m.Advance(2.0);
    EXPECT_FLOAT_EQ(m.Scale(v.NewVehicleUnlockedMsg), 0.0f) << "shrunk away 2 s later";
  }
}

// A kill after the purchase's first commit keeps neither the dog without
// its price nor the money without the dog.
TEST_F(GarageTest, AKillAfterThePurchasesFirstCommitKeepsTheUnlockAndTheDebitTogether) {
  const std::string folder = MakeTempFolder("hl-purchase-");
  // Shared between the two worlds, so what was committed outlives the first one and can be read by
  // the second.
  auto disk = std::make_shared<test::CutDisk>();
  disk->values.insert_or_assign(std::string(PreferenceKeys::Currency.name), PrefValue(2500));
  {
    MenuWorld m({}, {}, test::OnCutDisk(disk, folder));
    m.Call("OnRightArrowButtonClicked");
    m.Advance(2.6);
    // Set just before the purchase, so that commits made while the menu started do not use up the
    // allowance. If the unlock and the debit went out in separate commits, the second would be
    // lost and one of the checks below would fail.
    disk->commitsLeft = 1;
    m.Call("OnBuyButtonYesClicked");
    ASSERT_FALSE(m.gm().DogsDataList[1].IsLocked);
    m.Advance(0.1);
  }
  // A bare world without the menu: it reads what the disk kept, with no game code in between to
  // repair a half-saved purchase.
  World reopened(test::OnCutDisk(disk, folder));
  EXPECT_EQ(reopened.prefs().GetInt(GameUtils::LockKey("Dog2"), 1), 0);
  // 2500 - 2000 = 500, so the debit is on disk along with the unlock.
  EXPECT_EQ(reopened.prefs().GetInt(PreferenceKeys::Currency.name), 500);
  EXPECT_EQ(reopened.prefs().GetInt(GameUtils::UPDATED_VEHICLE), 1);
  RemoveFolder(folder);
}

// Too little xp: the message says how much is missing, and the free-xp
// offer opens beside it (clear of the message) so the player can earn it.
TEST_F(GarageTest, BuyingWithTooLittleXpSaysWhatIsMissingAndOffersFreeXp) {
  MenuWorld m([](World& w) { w.prefs().SetInt(PreferenceKeys::Currency.name, 1500); });
  MainView& v = m.view();
  m.Call("OnMainMenuPlayButtonClicked");
  m.Call("OnRightArrowButtonClicked");
  m.Advance(2.6);
  ASSERT_TRUE(m.Tap("BuyButton"));
  m.Advance(0.6);
  EXPECT_FLOAT_EQ(m.Scale(v.NoCashAvailableMsg), 0.5f);
  // The price less the balance: 2000 - 1500 = 500.
  EXPECT_EQ(v.NoCashAmountText->text, "You need 500 xp more");
  EXPECT_TRUE(v.IsWatchAdOn);
  EXPECT_GT(m.Scale(v.WatchAdPopUp), 0.9f);
  // A refused purchase takes nothing, not even part of the price.
  EXPECT_EQ(m.gm().Currency, 1500);
  m.Advance(2.0);
  EXPECT_FLOAT_EQ(m.Scale(v.NoCashAvailableMsg), 0.0f) << "shrunk away 2 s later";
  m.Back();
  EXPECT_FALSE(v.IsWatchAdOn) << "the back key closes the offer";
}

TEST_F(GarageTest, APurchasedDogIsOwnedAfterARestartAndBuyingItAgainDoesNothing) {
  const std::string folder = MakeTempFolder("hl-garage-");
  // Builds fresh options for each world over the same folder, so the file on disk is what links
  // the two runs.
  auto onDisk = [&folder] { return WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()}; };
  {
    // The inner block closes this world before the next one opens the same folder, as a restart
    // would.
    MenuWorld m([](World& w) { w.prefs().SetInt(PreferenceKeys::Currency.name, 2500); }, {}, onDisk());
    m.Call("OnRightArrowButtonClicked");
    m.Advance(2.6);
    m.Call("OnBuyButtonYesClicked");
    ASSERT_FALSE(m.gm().DogsDataList[1].IsLocked);
    const int clicks = m.Clicks();
    m.Call("OnBuyButtonYesClicked");
    EXPECT_EQ(m.gm().Currency, 500);
    // The second call still counts its click, which shows that it ran and left the balance at 500
    // rather than never being reached.
    EXPECT_EQ(m.Clicks(), clicks + 1);
  }
  {
    MenuWorld m({}, {}, onDisk());
    // Ownership is kept across a restart but the selection is not, so the arrow is needed to reach
    // the bought dog.
    EXPECT_EQ(m.view().SelectedIndex, 0) << "the garage opens on the first dog";
    m.Call("OnRightArrowButtonClicked");
    // No time has passed since the arrow call: the panel is filled at once, while the dogs are
    // still walking.
    EXPECT_TRUE(m.Shown(m.view().OwnedText));
    EXPECT_TRUE(m.Shown(m.view().DogPlayButton));
    EXPECT_EQ(m.gm().Currency, 500);
  }
  // Runs after both worlds have closed, so neither still has the database open when its folder
  // goes.
  RemoveFolder(folder);
}

}  // namespace
}  // namespace hl
