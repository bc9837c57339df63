// The mission's runner targets: names they do not know are refused, an
// actor the level does not have reads as null.
#include "mission/MissionRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSetup.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {
namespace {

// Feeds short scripts to a ScenarioRunner built with the game's hooks and checks the exit status
// and both output streams. RunMission4 starts mission 4, appends the caller's commands and returns
// copies of the streams together with the status. A refused target must give status 2, one error
// line and empty output. A known target whose actor is absent must print null and leave the status
// at 0.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult RunMission4(const std::string& line) {
  ScenarioRunner runner(MakeGameHooks(), {});
  std::istringstream in("start GamePlay mission 4 dog 1\n" + line + "\n");
  std::ostringstream out, err;
  int status = runner.Run(in, out, err);
  return {status, out.str(), err.str()};
}

TEST(MissionRunnerTest, UnknownNamesAreRefusedAndMissingActorsReadAsNull) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case refused[] = {
      {"get mission.position.cat",
       "unknown mission.position.cat: want one of dog, criminal, policeman, bag, officer, arrow"},
      {"get mission.anim.cat.Run", "unknown mission.anim.cat.Run: want one of dog, criminal, policeman, bag, officer, arrow"},
      {"get mission.anim.dog", "unknown mission.anim.dog: want mission.anim.WHO.PARAM"},
      {"get mission.Garage.Level",
       "unknown mission.Garage.Level: mission.CLASS.FIELD reads LevelManager, LevelsData, Player, PlayUI, Patrol, "
       "PolicemanMovement or ArrowFollowTarget"},
      {"get mission.LevelManager.Nothing", "mission.LevelManager.Nothing: LevelManager has no field Nothing"},
      {"get mission.clock", "unknown target mission.clock (the mission's targets are listed in mission/MissionRunner.h)"},
      {"mission now", "mission takes no argument"},
  };
  for (const Case& c : refused) {
    RunResult r = RunMission4(c.line);
    EXPECT_EQ(r.status, 2) << c.line;
    // Compares the whole stream, so a second message would fail here too.
    EXPECT_EQ(r.err, std::string("line 2: ") + c.message + "\n") << c.line;
    EXPECT_EQ(r.out, "") << c.line;
  }
  // Mission 4 is a chase: no bag to find.
  RunResult r = RunMission4("get mission.position.bag\nget mission.anim.bag.Run\nget mission.LevelManager.Level");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "mission.position.bag = null\nmission.anim.bag.Run = null\nmission.LevelManager.Level = 4\n");
}

}  // namespace
}  // namespace hl
