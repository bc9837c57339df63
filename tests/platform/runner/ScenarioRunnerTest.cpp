// The scenario runner as a tester uses it: scripts over the demo scene,
// printed values, failed expectations and refused lines.
#include "platform/runner/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSetup.h"
#include "platform/core/Value.h"

namespace hl {
namespace {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult RunScript(const std::string& script, uint64_t seed = 1) {
  ScenarioRunner runner(MakeGameHooks(), {.dataFolder = "", .seed = seed});
  std::istringstream in(script);
  std::ostringstream out, err;
  int status = runner.Run(in, out, err);
  return {status, out.str(), err.str()};
}

TEST(ScenarioRunnerTest, ValuesPrintByTheFormattingRules) {
  struct Case {
    Value value;
    const char* printed;
  };
  const Case cases[] = {
      {Value(3), "3"},
      {Value(-12), "-12"},
      {Value(0.1f), "0.1"},
      {Value(2.5f), "2.5"},
      {Value(1.0f), "1"},
      {Value(true), "true"},
      {Value("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\""},
      {Value(nullptr), "null"},
      {Value(glm::vec3(1.0f, 0.5f, -2.0f)), "(1, 0.5, -2)"},
      {Value(std::vector<std::string>{"a", "b\"c"}), "[\"a\", \"b\\\"c\"]"},
      {Value(std::vector<std::string>{}), "[]"},
      {Value::Object("Dog1"), "Dog1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.printed);
}

TEST(ScenarioRunnerTest, TokenizerKeepsQuotedArgumentsWhole) {
  EXPECT_EQ(ScenarioRunner::Tokenize("pref set Name string \"two words\""),
            (std::vector<std::string>{"pref", "set", "Name", "string", "two words"}));
  EXPECT_EQ(ScenarioRunner::Tokenize("  call   A.B   7 "), (std::vector<std::string>{"call", "A.B", "7"}));
  EXPECT_EQ(ScenarioRunner::Tokenize("log \"a \\\"q\\\" b\""), (std::vector<std::string>{"log", "a \"q\" b"}));
}

TEST(ScenarioRunnerTest, DemoScriptQueriesTheWorldItSteps) {
  RunResult r = RunScript(R"(# a comment, then a blank line

start EngineDemo
expect scene = "EngineDemo"
advance 2.5
expect DemoBeacon.Ticks = 2
expect DemoBeacon.PhysicsSteps = 125
expect time.now ~ ^2\.5
call DemoBeacon.Stop
advance 3
get DemoBeacon.Ticks
expect log "DemoBeacon: tick 2"
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("DemoBeacon.Ticks = 2\n"), std::string::npos) << r.out;
}

TEST(ScenarioRunnerTest, FailedExpectationPrintsItsLineAndEndsWithStatusOne) {
  RunResult r = RunScript("start EngineDemo\nadvance 1.5\nexpect DemoBeacon.Ticks = 5\nexpect DemoBeacon.Ticks = 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("expect failed: line 3: DemoBeacon.Ticks = 1, wanted 5"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("line 4"), std::string::npos) << "a passing expectation prints nothing";
}

TEST(ScenarioRunnerTest, RefusedLinesEndTheRunWithStatusTwo) {
  const char* refused[] = {
      "jump 3",                        // unknown command
      "get Nobody.Field",              // no such component
      "get DemoBeacon.NoSuchField",    // no such field
      "advance soon",                  // bad argument
      "call DemoBeacon.NoSuchOp",      // no such operation
      "start NoSuchScene",             // no such scene
      "pref set K int notanumber",     // bad value
      "expect DemoBeacon.Ticks",       // no comparison
  };
  for (const char* line : refused) {
    RunResult r = RunScript(std::string("start EngineDemo\nadvance 0.1\n") + line + "\nexpect scene = \"x\"\n");
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_NE(r.err.find("line 3:"), std::string::npos) << line << ": " << r.err;
    EXPECT_EQ(r.out.find("expect failed"), std::string::npos) << "the run stops at the refused line: " << line;
  }
}

TEST(ScenarioRunnerTest, PreferencesSurviveARelaunchThroughTheStore) {
  RunResult r = RunScript(R"(pref set Coins int 250
pref set Volume float 0.75
pref set Name string "Rex the dog"
relaunch
expect pref Coins = 250
expect pref Volume = 0.75
expect pref Name = "Rex the dog"
pref delete Coins
relaunch
expect pref Coins = absent
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(ScenarioRunnerTest, SameSeedGivesTheSameRun) {
  const char* script = "start EngineDemo\nadvance 4\nget frame\nget DemoBeacon.Blinks\nget @Lamp.active\n";
  EXPECT_EQ(RunScript(script, 7).out, RunScript(script, 7).out);
}

}  // namespace
}  // namespace hl
