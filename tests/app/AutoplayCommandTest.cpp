// `houndline autoplay` end to end: the lines it prints and its exit status.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/app/RunCommand.h"

namespace hl {
namespace {

std::string RunAutoplay(const std::string& args, int& status) {
  return test::RunCommand(std::string(HOUNDLINE_BIN) + " -q autoplay " + args + " 2>/dev/null", status);
}

TEST(AutoplayCommandTest, PrintsOneLinePerMissionAndTheCount) {
  int status = 0;
  std::string out = RunAutoplay("--mission 4", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(std::regex_match(
      out, std::regex("mission 4: complete in [0-9]+ s, reward 300 xp, balance 300 xp\n1 of 1 missions complete\n")))
      << out;
}

TEST(AutoplayCommandTest, ExitsWithFailureUnlessEveryMissionWasCompleted) {
  int status = 0;
  std::string out = RunAutoplay("--mission 8 --idle", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "mission 8: failed in 120 s, reward 0 xp, balance 0 xp\n0 of 1 missions complete\n");
  RunAutoplay("", status);
  EXPECT_EQ(status, 2) << "neither --mission nor --all";
  RunAutoplay("--mission 16", status);
  EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace hl
