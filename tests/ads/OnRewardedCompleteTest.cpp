// Paying completed rewarded videos from the reward flags: each request paid
// exactly once, across duplicate reports, restarts and kills.
#include "ads/OnRewardedComplete.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <vector>

#include "platform/ads/AdServer.h"
#include "platform/core/DataFolder.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "state/PreferenceKeys.h"
#include "tests/ads/AdsFixture.h"

namespace hl {
namespace {

using test::AdsWorld;

struct RewardTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-reward-");
  void SetUp() override { Log::Clear(); }
  void TearDown() override { RemoveFolder(folder); }
  WorldOptions Stored() { return WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()}; }
};

TEST_F(RewardTest, EachCompletionPaysAtMostOneOwedRewardAndCommitsItsFlag) {
  struct Case {
    const char* name;
    int freeCash, doubleDaily;
    std::optional<int> gotDaily;
    std::vector<int> paidPerCompletion;  // the last one shows a completion that pays nothing
  };
  const Case cases[] = {
      {"free cash", 1, 0, std::nullopt, {100, 0}},
      {"a doubling (its request sets both flags) pays once", 1, 1, 40, {40, 0}},
      {"nothing owed", 0, 0, 40, {0}},
      {"doubling alone", 0, 1, 40, {40, 0}},
      {"doubling with no prize claimed", 0, 1, std::nullopt, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      World seed(Stored());
      seed.prefs().DeleteAll();
      seed.prefs().SetInt("FreeCash", c.freeCash);
      seed.prefs().SetInt("DoubleDailyReward", c.doubleDaily);
      if (c.gotDaily) seed.prefs().SetInt("GotDaily", *c.gotDaily);
      ASSERT_TRUE(seed.prefs().Save());
    }
    for (std::size_t i = 0; i < c.paidPerCompletion.size(); ++i) {
      // Every completion in a run of its own: what one paid is on disk,
      // with its flag cleared, before any later save.
      AdsWorld w([](World&) {}, Stored());
      const int before = w.gm().Currency;
      OnRewardedComplete::instance()->GiveReward();
      const int balance = w.gm().Currency;
      EXPECT_EQ(balance - before, c.paidPerCompletion[i]) << "completion " << i;
      const int freeCash = w.prefs().GetInt("FreeCash"), doubling = w.prefs().GetInt("DoubleDailyReward");
      World reopened(Stored());  // (the game's accessors now reach this world)
      EXPECT_EQ(reopened.prefs().GetInt(PreferenceKeys::Currency.name), balance) << "completion " << i;
      EXPECT_EQ(reopened.prefs().GetInt("FreeCash"), freeCash) << "completion " << i;
      EXPECT_EQ(reopened.prefs().GetInt("DoubleDailyReward"), doubling) << "completion " << i;
    }
    World after(Stored());
    EXPECT_EQ(after.prefs().GetInt("FreeCash"), 0);
    EXPECT_EQ(after.prefs().GetInt("DoubleDailyReward"), 0);
  }
}

TEST_F(RewardTest, AReportedCompletionTwiceInOneFramePaysOnce) {
  struct Case {
    const char* name;
    bool doubling;
    int paid;
  };
  for (const Case c : {Case{"free cash", false, OnRewardedComplete::kFreeCashReward}, Case{"a doubling", true, 50}}) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.prefs().SetInt("GotDaily", 50);
    // The doubling button asks through the free-cash request, as the daily
    // prize panel does.
    w.ads().FreeCash();
    if (c.doubling) w.ads().DoubleDailyReward();
    const int before = w.gm().Currency;
    OnRewardedComplete::instance()->GiveReward();
    OnRewardedComplete::instance()->GiveReward();
    EXPECT_EQ(w.gm().Currency - before, c.paid);
    EXPECT_EQ(w.prefs().GetInt("FreeCash"), 0);
    EXPECT_EQ(w.prefs().GetInt("DoubleDailyReward"), 0);
    EXPECT_TRUE(w.gm().IsVideoRewardEarned);
  }
}

TEST_F(RewardTest, ASkippedDoublingIsPaidByTheNextCompletedVideoOnce) {
  AdsWorld w;
  w.prefs().SetInt("GotDaily", 40);
  w.ads().DoubleDailyReward();  // the video is skipped: no completion
  w.ads().FreeCash();
  const int before = w.gm().Currency;
  OnRewardedComplete::instance()->GiveReward();
  OnRewardedComplete::instance()->GiveReward();
  EXPECT_EQ(w.gm().Currency - before, 40);
  EXPECT_EQ(w.prefs().GetInt("FreeCash"), 0);
  EXPECT_EQ(w.prefs().GetInt("DoubleDailyReward"), 0);
}

// The whole road: the free-cash request shows a network's rewarded video;
// watched to the end it pays 100 once, closed early or failed it pays
// nothing and the reward stays owed.
TEST_F(RewardTest, AFreeCashVideoPaysWhenWatchedToTheEndOnEveryNetwork) {
  struct Case {
    const char* network;
    bool (AdServer::*end)();
    int paid;
  };
  const Case cases[] = {
      {"admob", &AdServer::Finish, 100},     {"applovin", &AdServer::Finish, 100},
      {"tessel", &AdServer::Finish, 100},    {"ironsource", &AdServer::Finish, 100},
      {"admob", &AdServer::Close, 0},        {"tessel", &AdServer::Close, 0},
      {"ironsource", &AdServer::Fail, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network + std::string(c.paid ? " watched" : " not watched"));
    AdsWorld w([&](World& world) {
      world.app().SetSetting("reachable", "yes");
      world.app().SetSetting("ads.id.TesselAdId", "1234567");
      world.app().SetSetting(std::string("ads.fill.") + c.network + ".rewarded", "yes");
    });
    w.Frames(120);
    const int before = w.gm().Currency;
    w.ads().FreeCash();
    AdServer& server = AdServer::Of(*w.world);
    ASSERT_EQ(server.ShowingText(), c.network + std::string(" rewarded"));
    ASSERT_TRUE((server.*c.end)());
    w.Frames(30);
    EXPECT_EQ(w.gm().Currency - before, c.paid);
    EXPECT_EQ(w.prefs().GetInt("FreeCash"), c.paid ? 0 : 1);
    EXPECT_EQ(server.ShowingText(), "");
  }
}

struct KilledRun {
  bool killed = false;
  int reports = 0;
};

// Starts the reward writer, lets it run for `delay` after its first report,
// then kills it outright.
KilledRun RunRewardWriterAndKill(const std::string& folder, std::chrono::microseconds delay) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const char* argv[] = {"reward_writer", folder.c_str(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    execv(HOUNDLINE_TOOL_reward_writer, const_cast<char* const*>(argv));
    _exit(127);
  }
  close(fds[1]);
  KilledRun run;
  char buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool first = true;
  for (bool open = pid > 0; open;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) break;
    pollfd readable{fds[0], POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0 && first) {
      first = false;
      deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay);
    }
    for (ssize_t i = 0; i < n; ++i) run.reports += buffer[i] == '\n';
    open = n > 0;
  }
  if (pid > 0) {
    int status = 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  close(fds[0]);
  return run;
}

// Whatever moment the kill hits (between a completion and its save, or
// between two saves), the stored balance plus what is still owed is what
// was asked for: no reward is lost and none is paid twice.
TEST_F(RewardTest, AKillAtAnyMomentNeitherLosesNorRepeatsAReward) {
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int reports = 0;
  for (int run = 0; run < 15; ++run) {
    const int delay = delayUs(rng);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " us");
    const KilledRun writer = RunRewardWriterAndKill(folder, std::chrono::microseconds(delay));
    ASSERT_TRUE(writer.killed);
    reports += writer.reports;
    World stored(Stored());
    PreferenceStore& p = stored.prefs();
    const int paid = p.GetInt(PreferenceKeys::Currency.name) - p.GetInt("LedgerStart");
    // A pending doubling owes its prize only; the free-cash flag it set goes with it.
    const int owed = p.GetInt("DoubleDailyReward") == 1 ? 40 : 100 * p.GetInt("FreeCash");
    const int asked = 100 * p.GetInt("Ledger100") + 40 * p.GetInt("Ledger40");
    EXPECT_EQ(paid + owed, asked) << "paid " << paid << ", owed " << owed;
  }
  EXPECT_GT(reports, 15) << "the writer hardly ran";
}

}  // namespace
}  // namespace hl
