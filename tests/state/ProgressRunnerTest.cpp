// The progress hooks of the runner: choices refused when out of range and
// the full progress readout.
#include "state/ProgressRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSetup.h"

namespace hl {
namespace {

// Runs short scripts through a ScenarioRunner with the game's hooks and checks the returned status
// and the printed progress. RunScript feeds the script from a string and hands back the output
// only when asked; error text is dropped. The tests expect 0 for a script that passes and 2 for
// one that is refused.
int RunScript(const std::string& script, std::string* out = nullptr) {
  ScenarioRunner runner(MakeGameHooks(), {});
  std::istringstream in(script);
  std::ostringstream o, e;
  int status = runner.Run(in, o, e);
  if (out) *out = o.str();
  return status;
}

TEST(ProgressRunnerTest, ChoicesOutsideTheCataloguesAreRefused) {
  // With 15 missions and 4 dogs, these are the nearest values outside; the script after the loop
  // takes the last of each.
  for (const char* line : {"start EngineDemo mission 16", "start EngineDemo mission 0", "start EngineDemo dog 5"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RunScript(line), 2);
  }
  EXPECT_EQ(RunScript("start EngineDemo mission 15 dog 4\nexpect GameManager.SelectedDog = \"Dog4\""), 0);
}

TEST(ProgressRunnerTest, ProgressPrintsBalanceChoiceAndLocks) {
  std::string out;
  ASSERT_EQ(RunScript("start EngineDemo mission 2\nframes 1\ncall GameManager.UpdateCurrencyStatus 70\nprogress", &out), 0);
  EXPECT_NE(out.find("GameManager.Currency = 70\n"), std::string::npos) << out;
  EXPECT_NE(out.find("GameManager.SelectedLevel = \"Level2\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("GameManager.SelectedDog = null\n"), std::string::npos) << out;
  // Level2 is selected yet missing here: choosing a mission in a script does not unlock it.
  EXPECT_NE(out.find("GameManager.UnlockedLevels = [\"Level1\"]\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(".IsLocked"), std::string::npos) << out;
  EXPECT_EQ(RunScript("start EngineDemo\nprogress now"), 2);
  EXPECT_EQ(RunScript("progress"), 2);  // no world content yet: no manager
}

}  // namespace
}  // namespace hl
