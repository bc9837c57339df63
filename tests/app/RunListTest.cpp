// `houndline run --list`: every form it lists is one the runner takes.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/runner/ScenarioRunner.h"
#include "tests/app/RunCommand.h"

namespace hl {
namespace {

// A word of a form that a tester writes as it stands (no placeholder such
// as SCENE, NETWORK or a|b choice).
bool Literal(const std::string& form) {
  for (char c : form)
    if (std::isupper(static_cast<unsigned char>(c)) || c == '|' || c == '[' || c == ' ') return false;
  return true;
}

TEST(RunListTest, EveryListedCommandAndReadoutIsKnownToTheRunner) {
  Log::SetEcho(false);
  ScenarioRunner runner(MakeGameHooks(), {});
  std::ostringstream out;
  runner.RunLine("start", 1, out);
  int literalReadouts = 0;
  for (const RunnerCatalogueEntry& e : runner.Catalogue()) {
    const std::string& form = e.help.form;
    SCOPED_TRACE(form);
    if (e.kind == RunnerCatalogueEntry::Kind::Command) {
      // Its first word alone is a command (perhaps refused for its
      // arguments), never an unknown one.
      std::string verb = form.substr(0, form.find(' '));
      try {
        runner.RunLine(verb + " __probe__ __probe__", 2, out);
      } catch (const ScenarioError& err) {
        EXPECT_EQ(err.message.find("unknown command"), std::string::npos) << err.message;
      }
    } else if (e.kind == RunnerCatalogueEntry::Kind::Readout && Literal(form)) {
      ++literalReadouts;
      try {
        runner.Query(form);
      } catch (const ScenarioError& err) {
        // Some readouts need their subsystem's object ("no ad object"), but
        // none is unknown.
        EXPECT_EQ(err.message.find("unknown target"), std::string::npos) << err.message;
        EXPECT_EQ(err.message.find("no live component of class"), std::string::npos) << err.message;
      }
    }
  }
  EXPECT_GT(literalReadouts, 40);
}

TEST(RunListTest, PrintsEachSectionAndRefusesAFileWithIt) {
  int status = 0;
  std::string listed = test::RunCommand(std::string(HOUNDLINE_BIN) + " --quiet run --list", status);
  EXPECT_EQ(status, 0);
  for (const char* line : {"Commands:\n", "\n  ads fill NETWORK FORMAT yes|no|RATE  ", "Readouts (get TARGET",
                           "\n  mission.timer  ", "Object properties (get @PATH.PROPERTY):\n", "\n  velocity  ",
                           "Settings (setting NAME VALUE):\n", "\n  promo.log  "})
    EXPECT_NE(listed.find(line), std::string::npos) << line;
  test::RunCommand(std::string(HOUNDLINE_BIN) + " run --list x.scenario 2>/dev/null", status);
  EXPECT_NE(status, 0);
  test::RunCommand(std::string(HOUNDLINE_BIN) + " run 2>/dev/null", status);
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace hl
