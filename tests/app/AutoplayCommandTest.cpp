// `houndline autoplay` end to end: the lines it prints and its exit status.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/app/RunCommand.h"

namespace hl {
namespace {

// Runs the built executable's autoplay command through a shell and checks its exit status and the
// text it prints. The helper drops stderr, so the tests compare standard output alone, and it
// hands the exit status back through a reference. The tests cover a single mission, a whole
// playthrough from a first start, and runs that must not succeed.
std::string RunAutoplay(const std::string& args, int& status) {
  return test::RunCommand(std::string(HOUNDLINE_BIN) + " -q autoplay " + args + " 2>/dev/null", status);
}

TEST(AutoplayCommandTest, PrintsOneLinePerMissionAndTheCount) {
  int status = 0;
  std::string out = RunAutoplay("--mission 4", status);
  EXPECT_EQ(status, 0) << out;
  // The match must consume the whole output, so an extra line fails it; only the seconds may vary.
  EXPECT_TRUE(std::regex_match(
      out, std::regex("mission 4: complete in [0-9]+ s, reward 300 xp, balance 300 xp\n1 of 1 missions complete\n")))
      << out;
}

// From a first start through consent, the menus and the loading window:
// every mission in order, the second dog bought on the way.
TEST(AutoplayCommandTest, FromAFirstStartThroughTheMenusAllFifteenAreCompleted) {
  int status = 0;
  std::string out = RunAutoplay("--all --from-start", status);
  EXPECT_EQ(status, 0) << out;
  std::regex line("mission ([0-9]+): complete in [0-9]+ s, reward ([0-9]+) xp, balance ([0-9]+) xp");
  int mission = 0, earned = 0, balance = -1;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
    // The pattern matches completed missions only, so a failed one leaves a gap: were mission 3 to
    // fail, the next match would read 4 against an expected 3.
    EXPECT_EQ(std::stoi((*it)[1]), ++mission) << out;
    earned += std::stoi((*it)[2]);
    balance = std::stoi((*it)[3]);
  }
  EXPECT_EQ(mission, 15) << out;
  // Balance holds the last mission's figure: rewards adding up to 5500 must leave 3500.
  EXPECT_EQ(balance, earned - 2000) << "the second dog (2000 xp) was bought\n" << out;
  EXPECT_NE(out.find("\n15 of 15 missions complete\n"), std::string::npos) << out;

  out = RunAutoplay("--mission 2 --from-start", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(std::regex_match(out, std::regex("mission 1: complete in [0-9]+ s, reward 200 xp, balance 200 xp\n"
                                               "mission 2: complete in [0-9]+ s, reward 200 xp, balance 400 xp\n"
                                               "2 of 2 missions complete\n")))
      << out;
}

TEST(AutoplayCommandTest, ExitsWithFailureUnlessEveryMissionWasCompleted) {
  int status = 0;
  std::string out = RunAutoplay("--mission 8 --idle", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "mission 8: failed in 120 s, reward 0 xp, balance 0 xp\n0 of 1 missions complete\n");
  RunAutoplay("", status);
  EXPECT_EQ(status, 2) << "neither --mission nor --all";
  // Missions end at 15; any non-zero status will do here.
  RunAutoplay("--mission 16", status);
  EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace hl
