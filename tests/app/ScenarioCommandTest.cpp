// `houndline run` end to end: the common options where users type them,
// and the exit status of refused lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DataFolder.h"
#include "tests/app/RunCommand.h"

namespace hl {
namespace {

class ScenarioCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("houndline-cmd-"); }
  void TearDown() override { RemoveFolder(folder_); }

  std::string Script(const std::string& name, const std::string& text) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  std::string Run(const std::string& args, int& status) {
    return test::RunCommand(std::string(HOUNDLINE_BIN) + " " + args + " 2>&1", status);
  }

  std::string folder_;
};

TEST_F(ScenarioCommandTest, CommonOptionsAlsoFollowTheSubcommand) {
  std::string data = folder_ + "/data";
  std::string save = Script("save.scenario", "start EngineDemo\nadvance 1.5\npref set Runs int 3\npref save\n");
  std::string check = Script("check.scenario", "expect pref Runs = 3\nget pref Runs\n");
  int status = -1;
  // Options after the subcommand: the data folder is kept and the log echo is
  // off (the output is only what the script prints).
  EXPECT_EQ(Run("run --data " + data + " --seed 7 --quiet " + save, status), "");
  EXPECT_EQ(status, 0);
  std::string out = Run("run " + check + " -q --data " + data, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "pref Runs = 3\n") << "the expect passed, and nothing but the query printed";
  // Before the subcommand, as ever.
  out = Run("--data " + data + " -q run " + check, status);
  EXPECT_EQ(status, 0) << out;
}

TEST_F(ScenarioCommandTest, ARefusedLineExitsWithTwoAndNamesTheLine) {
  std::string script = Script("bad.scenario", "start EngineDemo\nframes 99999999999\nget frame\n");
  int status = -1;
  std::string out = Run("run -q " + script, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out, "line 2: frames N: 99999999999 is out of range (0 to 5184000)\n");
  // A scenario that cannot be read is not a passing one.
  Run("run -q " + folder_, status);
  EXPECT_EQ(status, 2) << "a folder";
  Run("run -q " + folder_ + "/none.scenario", status);
  EXPECT_EQ(status, 2) << "a missing file";
}

// Values a lenient parse would clamp or read as 0 are refused with a line
// naming the option; the edges of the range are taken.
TEST_F(ScenarioCommandTest, OutOfRangeOrEmptyNumbersOnTheCommandLineAreRefused) {
  const std::string script = Script("ok.scenario", "start EngineDemo\n");
  struct Case {
    std::string args;
    const char* line;  // empty: accepted
  };
  const Case cases[] = {
      {"--seed -1 run " + script, "--seed"},
      {"--seed 18446744073709551616 run " + script, "--seed"},
      {"--seed 100000000000000000000000000 run " + script, "--seed"},
      {"--seed '' run " + script, "--seed"},
      {"--seed +5 run " + script, "--seed"},
      {"run --seed 0x10 " + script, "--seed"},
      {"--seed 18446744073709551615 run " + script, ""},
      {"--seed 0 run " + script, ""},
      {"play --width -5 --frames 1", "--width"},
      {"play --height 0 --frames 1", "--height"},
      {"play --frames -1", "--frames"},
      {"play --frames 0", "--frames"},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::string out = Run("-q " + c.args, status);
    if (*c.line == '\0') {
      EXPECT_EQ(status, 0) << c.args << ": " << out;
      continue;
    }
    EXPECT_NE(status, 0) << c.args;
    EXPECT_NE(out.find(c.line), std::string::npos) << c.args << ": " << out;
  }
}

// Quiet hides the chatter but never an error: a store that cannot save says so.
TEST_F(ScenarioCommandTest, QuietKeepsErrorLines) {
  const std::string blocker = Script("a-file", "");
  const std::string script = Script("save.scenario", "pref set a int 1\npref save\n");
  int status = -1;
  const std::string out = Run("-q --data " + blocker + "/data run " + script, status);
  EXPECT_NE(out.find("[error] PreferenceStore"), std::string::npos) << out;
  EXPECT_EQ(out.find("[info]"), std::string::npos) << out;
}

// Past a file-size limit a write fails like one on a full disk: a line,
// the save refused, the run goes on (it used to die of SIGXFSZ, silently).
TEST_F(ScenarioCommandTest, AFileSizeLimitFailsTheSaveWithALineInsteadOfKillingTheGame) {
  const std::string script = Script("save.scenario", "pref set a int 1\npref save\nget pref a\n");
  int status = -1;
  const std::string out = test::RunCommand("ulimit -f 1; " + std::string(HOUNDLINE_BIN) + " -q --data " + folder_ +
                                               "/data run " + script + " 2>&1",
                                           status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("(ulimit -f)"), std::string::npos) << out;
  EXPECT_NE(out.find("pref save failed"), std::string::npos) << out;
  EXPECT_NE(out.find("pref a = 1"), std::string::npos) << "the run went on: " << out;
}

// A line that never ends (a device, a binary file) is refused once it passes
// the limit, with its number, and the run ends at once.
TEST_F(ScenarioCommandTest, ALineLongerThanTheLimitIsRefusedWithItsNumber) {
  int status = -1;
  std::string out = Run("-q run /dev/zero", status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out, "line 1: longer than 1048576 bytes; a scenario line must end before that\n");
  const std::string script = Script("long.scenario", "start EngineDemo\nget frame\n" + std::string(1 << 21, 'x'));
  out = Run("-q run " + script, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out, "frame = 0\nline 3: longer than 1048576 bytes; a scenario line must end before that\n");
}

// The calendar clock covers the years 1970 to 9999; a reading or a step
// outside them is refused with a line and the clock stays where it was.
TEST_F(ScenarioCommandTest, ClockValuesOutsideTheCalendarAreRefused) {
  struct Case {
    const char* line;
    const char* refusal;
  };
  const Case cases[] = {
      {"clock set 253402300800", "line 2: clock set 253402300800: outside the calendar"},
      {"clock set -1", "line 2: clock set -1: outside the calendar"},
      {"clock advance 9223372036854775807", "line 2: clock advance 9223372036854775807: would leave the calendar"},
      {"clock advance -9223372036854775808", "line 2: clock advance -9223372036854775808: would leave the calendar"},
      {"clock advance 2562047788015215h", "line 2: clock advance 2562047788015215h: would leave the calendar"},
      {"clock advance 2562047788015216h", "line 2: clock set SECONDS"},
      {"setting clock.now 9223372036854775807", "line 2: bad value 9223372036854775807 for setting clock.now"},
  };
  for (const Case& c : cases) {
    const std::string script = Script("clock.scenario", "clock set 1000\n" + std::string(c.line) + "\n");
    int status = -1;
    const std::string out = Run("-q run " + script, status);
    EXPECT_EQ(status, 2) << c.line << ": " << out;
    EXPECT_NE(out.find(c.refusal), std::string::npos) << c.line << ": " << out;
  }
  const std::string edge = Script("edge.scenario",
                                  "clock set 253402300799\nget ads.clock.today\nclock advance -253402300799\n"
                                  "get ads.clock.today\n");
  int status = -1;
  EXPECT_EQ(Run("-q run " + edge, status), "ads.clock.today = 2932896\nads.clock.today = 0\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace hl
