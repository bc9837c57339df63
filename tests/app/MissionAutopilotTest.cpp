// The proof that the levels are playable: the bot wins every mission from a
// fresh store within its limit, and a player who does nothing loses every
// mission whose timer runs.
#include "app/MissionAutopilot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>

#include "state/DataProvider.h"
#include "state/GameUtils.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

TEST(MissionAutopilotTest, WinsEveryMissionInOrderFromAFreshStore) {
  MissionWorld m;
  MissionAutopilot bot(*m.world);
  std::vector<AutopilotReport> reports = bot.PlayAll();
  std::vector<LevelItem> catalogue = DataProvider::GetLevelsDataList();
  ASSERT_EQ(reports.size(), 15u);
  int balance = 0;
  for (const AutopilotReport& r : reports) {
    const LevelItem& item = catalogue[static_cast<std::size_t>(r.mission - 1)];
    SCOPED_TRACE(r.Line());
    EXPECT_TRUE(r.played);
    EXPECT_TRUE(r.complete);
    EXPECT_GT(r.seconds, 0);
    EXPECT_LT(r.seconds, item.TimeSeconds);
    EXPECT_EQ(r.reward, item.MaxReward);
    balance += item.MaxReward;
    EXPECT_EQ(r.balance, balance);
    if (r.mission < 15) {
      EXPECT_EQ(m.world->prefs().GetInt(GameUtils::LockKey(catalogue[static_cast<std::size_t>(r.mission)].Name), 1),
                0);
    }
  }
  EXPECT_EQ(m.world->prefs().GetInt("FreeCash1"), 5500);

  // The missions ask for effort, more as they go on: the bot's share of
  // each mission's time, its median, and the later missions against the
  // first ones. (Game time, so the figures replay exactly.)
  std::vector<double> shares;
  for (const AutopilotReport& r : reports) shares.push_back(double(r.seconds) / r.limit);
  for (std::size_t i = 4; i < shares.size(); ++i)
    EXPECT_GE(shares[i], 0.25) << "mission " << i + 1 << " gives in at once";
  std::vector<double> sorted = shares;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_GE(sorted[sorted.size() / 2], 0.30) << "median share";
  auto mean = [&](std::size_t from) { return (shares[from] + shares[from + 1] + shares[from + 2] + shares[from + 3] + shares[from + 4]) / 5; };
  EXPECT_GT(mean(10), mean(0) + 0.05) << "missions 11 to 15 take a larger share than 1 to 5";
  EXPECT_GT(mean(5), mean(0)) << "missions 6 to 10 take a larger share than 1 to 5";
  EXPECT_GT(mean(10), mean(5) + 0.05) << "missions 11 to 15 take a larger share than 6 to 10";
}

TEST(MissionAutopilotTest, WalkingStraightAtTheTargetFailsAtLeastFiveMissions) {
  MissionWorld m;
  MissionAutopilot::Options naive;
  naive.naive = true;
  MissionAutopilot bot(*m.world, naive);
  int failed = 0;
  for (int mission = 1; mission <= 15; ++mission) {
    AutopilotReport r = bot.Play(mission);
    EXPECT_TRUE(r.played) << mission;
    failed += r.complete ? 0 : 1;
  }
  EXPECT_GE(failed, 5);
}

TEST(MissionAutopilotTest, AnIdlePlayerLosesEveryTimedMission) {
  MissionWorld m;
  MissionAutopilot::Options idle;
  idle.idle = true;
  idle.frameSeconds = 1.0 / 30.0;
  idle.graceSeconds = 5.0;
  MissionAutopilot bot(*m.world, idle);
  for (int mission = 2; mission <= 15; ++mission) {
    AutopilotReport r = bot.Play(mission);
    EXPECT_TRUE(r.played) << mission;
    EXPECT_FALSE(r.complete) << r.Line();
    EXPECT_EQ(PlayUI::Instance()->outcome(), "failed") << r.Line();
    EXPECT_EQ(r.balance, 0);
  }
  // The tutorial mission has no running timer until the player skips.
  AutopilotReport first = bot.Play(1);
  EXPECT_EQ(PlayUI::Instance()->outcome(), "none");
  EXPECT_EQ(PlayUI::Instance()->MissionTime, 150);
  EXPECT_FALSE(first.complete);
  EXPECT_FALSE(first.decided);
}

TEST(MissionAutopilotTest, ReportLinesReadAsTheCommandPrintsThem) {
  AutopilotReport r;
  r.mission = 4;
  r.played = true;
  r.decided = true;
  r.complete = true;
  r.seconds = 37;
  r.reward = 300;
  r.balance = 900;
  EXPECT_EQ(r.Line(), "mission 4: complete in 37 s, reward 300 xp, balance 900 xp");
  r.complete = false;
  r.seconds = 150;
  r.reward = 0;
  r.balance = 600;
  EXPECT_EQ(r.Line(), "mission 4: failed in 150 s, reward 0 xp, balance 600 xp");
  r.decided = false;
  r.seconds = 0;
  EXPECT_EQ(r.Line(), "mission 4: unfinished in 0 s, reward 0 xp, balance 600 xp");
}

}  // namespace
}  // namespace hl
