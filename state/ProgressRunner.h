// How the progress store plugs into the application and the scenario
// runner: the long-lived object, the mission and dog choice of `start`,
// and the `progress` command that prints the whole progress state.
#pragma once

namespace hl {

class GameManager;
class ScenarioRunner;
class World;

// Makes the progress object in the scene being built (or the active one);
// it moves itself to the surviving objects when created.
GameManager* CreateGameManagerObject(World& world);

// Choice by 1-based Id through the registered instance; false when there is
// no instance or no such record.
bool SelectMissionForRun(World& world, int id);
bool SelectDogForRun(World& world, int id);

// Adds the `progress` command, which prints every progress field; single
// fields and record locks read as targets (GameManager.Currency,
// GameManager.Level2.IsLocked).
void ExtendRunnerWithProgress(ScenarioRunner& runner);

}  // namespace hl
