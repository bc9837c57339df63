// The daily-reward pop-up driven through its buttons as a player would.
#include "scenes/DailyRewardPanel.h"

#include <gtest/gtest.h>

#include "rewards/DailyRewardCalendar.h"
#include "platform/core/WallClock.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "tests/ads/AdsFixture.h"

namespace hl {
namespace {

// Walks one calendar through a whole visit: opening, claiming, asking for the doubling, letting
// the offer lapse, closing and reopening. The steps build on one another in that order: the double
// button is pressed after a claim, and the last check, that reopening hides the result panel,
// means something only once a prize has been claimed.
TEST(DailyRewardPanelTest, ClaimThenDoubleThroughTheButtonsThenClose) {
  test::AdsWorld w([](World& world) {
    WallClock::Of(world).SetFixed(20000 * WallClock::kSecondsPerDay);
    world.app().SetSetting("reachable", "yes");
  });
  World& world = *w.world;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  DailyRewardCalendar* calendar = BuildDailyRewardPanel(*world.scenes().activeScene(), canvas);
  // Gives an empty string when the press went through and some other text when it did not, hence
  // the comparisons with "".
  auto press = [&](const char* name) { return UiSystem::Of(world).PressByName(world, name); };

  EXPECT_NE(press("DailyClaimButton"), "");  // hidden until opened
  calendar->Open();
  EXPECT_EQ(world.FindObject("DailyPrizeText")->GetComponent<UiText>()->text, "50 xp");
  const int before = w.gm().Currency;
  ASSERT_EQ(press("DailyClaimButton"), "");
  EXPECT_EQ(w.gm().Currency - before, 50);
  EXPECT_FALSE(world.FindObject("DailyClaimButton")->activeSelf());
  EXPECT_EQ(world.FindObject("DailyPrizeText")->GetComponent<UiText>()->text, "+50 xp") << "what was won";

  ASSERT_EQ(press("DailyDoubleButton"), "");
  EXPECT_EQ(w.prefs().GetInt("DoubleDailyReward"), 1);
  EXPECT_EQ(w.prefs().GetInt("FreeCash"), 1);
  // Six seconds, one more than the offer's five-second countdown.
  w.Frames(6 * 60);
  EXPECT_NE(press("DailyDoubleButton"), "");  // the offer has run out

  ASSERT_EQ(press("DailyCloseButton"), "");
  EXPECT_FALSE(world.FindObject("DailyRewardPanel")->activeSelf());
  calendar->Open();
  EXPECT_FALSE(world.FindObject("DailyResultPanel")->activeSelf());
}

}  // namespace
}  // namespace hl
