// How the mission plugs into the scenario runner: the `mission` command and
// the mission.* readouts (`houndline run --list` describes each). Panel
// scales read as @NAME.scale (DogControls, MissionFailPanel, ...).
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithMission(ScenarioRunner& runner);

}  // namespace hl
