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

}  // namespace
}  // namespace hl
