// The reward controls: the daily-reward calendar on the calendar clock, the
// doubling offer's countdown and the free-cash button, online and offline.
#include "rewards/DailyRewardCalendar.h"

#include <gtest/gtest.h>

#include "rewards/DailyRewardDoubleWork.h"
#include "rewards/FreeCashScript.h"
#include "platform/core/DataFolder.h"
#include "platform/core/WallClock.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "tests/ads/AdsFixture.h"
#include "tests/state/PowerCutStorage.h"

namespace hl {
namespace {

using test::AdsWorld;

// Drives the daily prize, its doubling offer and the free-cash button in an AdsWorld, then reads
// the outcome from the preferences, the Currency balance and the toasts. Tests that claim a prize
// pin the wall clock first, because a claim is judged by the day it falls on. Asking for a
// doubling records a request; the prize is paid again when OnRewardedComplete gives the reward.
// Two tests build a second world on the first one's storage to see what was kept.
constexpr int64_t kDay = WallClock::kSecondsPerDay;
// Noon leaves room to move by hours within one day: 11 h 59 min 59 s later it is 23:59:59, and one
// second more starts the next day.
constexpr int64_t kNoonOfSomeDay = 20000 * kDay + 12 * 3600;

DailyRewardCalendar* MakeCalendar(World& world) {
  return world.CreateObject("DailyReward")->AddComponent<DailyRewardCalendar>();
}

TEST(DailyRewardTest, OnePrizeACalendarDayGrowingAlongConsecutiveDays) {
  AdsWorld w;
  WallClock& clock = WallClock::Of(*w.world);
  clock.SetFixed(kNoonOfSomeDay);
  DailyRewardCalendar& cal = *MakeCalendar(*w.world);
  struct Step {
    int64_t advance;  // seconds on from the previous claim attempt
    bool pays;
    int prize;
  };
  // Advances add up, so a row depends on those above it. With the first claim on day 0, the paid
  // claims fall on days 0, 1, 2, 4 and then 5 to 11. The step back lands on day 1 and the next one
  // on day 5, right after the claim of day 4, so the streak goes on at 100.
  const Step steps[] = {
      {0, true, 50},             // first claim
      {0, false, 0},             // the same moment again
      {11 * 3600 + 3599, false, 0},  // 23:59:59 the same day
      {1, true, 100},            // just after midnight: day two of the streak
      {kDay, true, 150},
      {2 * kDay, true, 50},      // a missed day starts over
      {-3 * kDay, false, 0},     // the clock set back pays nothing
      {4 * kDay, true, 100},     // the day after the last claim
      {kDay, true, 150}, {kDay, true, 200}, {kDay, true, 250}, {kDay, true, 300}, {kDay, true, 500},
      {kDay, true, 50},          // after the week's last prize
  };
  int step = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(step++));
    clock.Advance(s.advance);
    const int before = w.gm().Currency;
    // Read before Claim, because a successful claim uses up the day's prize and TodayPrize then
    // answers 0, as the second row shows.
    EXPECT_EQ(cal.TodayPrize(), s.prize);
    EXPECT_EQ(cal.Claim(), s.pays);
    EXPECT_EQ(w.gm().Currency - before, s.prize);
    if (s.pays) {
      EXPECT_EQ(w.prefs().GetInt("GotDaily"), s.prize);
    }
  }
}

TEST(DailyRewardTest, AClaimIsStoredWithTheBalanceAndHoldsAcrossARestart) {
  const std::string folder = MakeTempFolder("hl-daily-");
  auto options = [&] { return WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()}; };
  int balance = 0;
  {
    AdsWorld w([](World& world) { WallClock::Of(world).SetFixed(kNoonOfSomeDay); }, options());
    ASSERT_TRUE(MakeCalendar(*w.world)->Claim());
    balance = w.gm().Currency;
  }
  {
    // An hour later is still the same day, so the refusal below has to come from the claim read
    // back from storage. The first world is destroyed before this one opens the folder.
    AdsWorld w([](World& world) { WallClock::Of(world).SetFixed(kNoonOfSomeDay + 3600); }, options());
    EXPECT_EQ(w.gm().Currency, balance);
    EXPECT_EQ(w.prefs().GetInt("GotDaily"), 50);
    EXPECT_FALSE(MakeCalendar(*w.world)->Claim());
  }
  RemoveFolder(folder);
}

TEST(DailyRewardTest, TheCalendarsDoubleControlPaysTheLastPrizeOnceMore) {
  AdsWorld w([](World& world) { WallClock::Of(world).SetFixed(kNoonOfSomeDay); });
  DailyRewardCalendar& cal = *MakeCalendar(*w.world);
  ASSERT_TRUE(cal.Claim());
  cal.OnDoubleClick();
  EXPECT_EQ(w.prefs().GetInt("DoubleDailyReward"), 1);
  const int before = w.gm().Currency;
  // The first call pays 50 and uses up the request; the second finds nothing owed. The balance was
  // taken after the claim, so paying the prize twice would show as 100.
  OnRewardedComplete::instance()->GiveReward();
  OnRewardedComplete::instance()->GiveReward();
  EXPECT_EQ(w.gm().Currency - before, 50);
}

struct DoublingPanel {
  GameObject* panel;
  DailyRewardDoubleWork* work;
  GameObject* button;
  UiImage* bar;
  UiText* text;
};

DoublingPanel MakeDoublingPanel(World& world) {
  DoublingPanel p;
  p.panel = world.CreateObject("DailyPanel");
  // The panel is off while the component is added and its references are filled, because opening
  // it is what starts the countdown, which needs the button, bar and label.
  p.panel->SetActive(false);
  p.button = world.CreateObject("DoubleButton", p.panel);
  p.bar = world.CreateObject("Bar", p.panel)->AddComponent<UiImage>();
  p.text = world.CreateObject("Counter", p.panel)->AddComponent<UiText>();
  p.work = p.panel->AddComponent<DailyRewardDoubleWork>();
  p.work->doubleButton = p.button;
  p.work->barimage = p.bar;
  p.work->counterText = p.text;
  return p;
}

TEST(DailyRewardTest, TheDoublingOfferCountsDownFiveSecondsAndRestartsWhenReopened) {
  AdsWorld w;
  DoublingPanel p = MakeDoublingPanel(*w.world);
  p.button->SetActive(false);
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE("opening " + std::to_string(open));
    p.panel->SetActive(true);
    EXPECT_EQ(p.work->counter, 5);
    EXPECT_TRUE(p.button->activeSelf());
    EXPECT_FLOAT_EQ(p.bar->fillAmount(), 1.0f);
    w.Frames(60);
    EXPECT_EQ(p.work->counter, 4);
    w.Frames(1);  // the label follows at the next physics step
    EXPECT_EQ(p.text->text, "4");
    EXPECT_NEAR(p.bar->fillAmount(), 1.0f - 50 * DailyRewardDoubleWork::kBarStepPerPhysicsStep, 0.01f);
    // This makes 270 frames, or 4.5 seconds, since opening, and the button must still be there.
    // The next 40 bring it to 310, past the 300 that make five seconds.
    w.Frames(3 * 60 + 29);
    EXPECT_TRUE(p.button->activeSelf());
    w.Frames(40);
    EXPECT_FALSE(p.button->activeSelf());
    EXPECT_FALSE(p.text->gameObject()->activeSelf());
    EXPECT_EQ(p.work->counter, 0);
    w.Frames(120);
    EXPECT_EQ(p.work->counter, 0);
    p.panel->SetActive(false);
    EXPECT_FALSE(p.work->IsScheduled("DecrementCounter"));
  }
}

TEST(DailyRewardTest, RewardButtonsAskForVideosOnlineAndShowTheirToastOffline) {
  struct Case {
    const char* name;
    bool online;
    std::function<void(World&)> press;
    const char* toast;      // offline
    int doubleDailyReward;  // online
  };
  const Case cases[] = {
      {"free cash", true, [](World& w) { w.CreateObject("B")->AddComponent<FreeCashScript>()->FreeCashVideoShow(); },
       nullptr, 0},
      {"free cash offline", false,
       [](World& w) { w.CreateObject("B")->AddComponent<FreeCashScript>()->FreeCashVideoShow(); },
       "No Internet Available..", 0},
      {"doubling", true, [](World& w) { MakeDoublingPanel(w).work->DailyRewardDouble(); }, nullptr, 1},
      {"doubling offline", false, [](World& w) { MakeDoublingPanel(w).work->DailyRewardDouble(); },
       "No Internet Connection", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w([&](World& world) { world.app().SetSetting("reachable", c.online ? "yes" : "no"); });
    c.press(*w.world);
    const auto toasts = Toasts::Of(*w.world).texts();
    // A null toast stands for an empty list, and comparing whole lists also catches a toast shown
    // twice. A fresh world per case keeps toasts and preferences from carrying over.
    EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
    EXPECT_EQ(w.prefs().GetInt("FreeCash"), c.online ? 1 : 0);
    EXPECT_EQ(w.prefs().GetString("IsFreeCash"), c.online ? "Yes" : "");
    EXPECT_EQ(w.prefs().GetInt("DoubleDailyReward"), c.doubleDailyReward);
    EXPECT_EQ(w.ads().FreeCash_Counter, c.online ? 1 : 0);
  }
}

// The doubling button's request leaves both flags or neither: a kill
// between two saves would leave 100 xp owed for a doubling of the prize.
TEST(DailyRewardTest, ADoublingRequestCommitsItsFlagsTogether) {
  const std::string folder = MakeTempFolder("hl-doubling-");
  auto disk = std::make_shared<test::CutDisk>();
  {
    AdsWorld w([](World&) {}, test::OnCutDisk(disk, folder));
    // Set after the world is built, so that saves made during start-up do not use up the one
    // commit allowed. If the flags were saved separately, the second save would be lost and the
    // reopened world would find one flag without the other.
    disk->commitsLeft = 1;
    MakeDoublingPanel(*w.world).work->DailyRewardDouble();
  }
  World reopened(test::OnCutDisk(disk, folder));
  EXPECT_EQ(reopened.prefs().GetInt("FreeCash"), 1);
  EXPECT_EQ(reopened.prefs().GetInt("DoubleDailyReward"), 1);
  RemoveFolder(folder);
}

}  // namespace
}  // namespace hl
