// Progress object creation and its runner command.
#include "state/ProgressRunner.h"

#include "platform/core/World.h"
#include "platform/runner/ScenarioRunner.h"
#include "state/FieldReadout.h"
#include "state/GameManager.h"

namespace hl {

// Links the progress object to the world and the scenario runner. Both choices go through the
// registered instance, not the world passed in.
GameManager* CreateGameManagerObject(World& world) {
  return world.CreateObject("GameManager")->AddComponent<GameManager>();
}

bool SelectMissionForRun(World&, int id) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  // Start-up is forced before the choice, so the selection meets a started object even if no frame
  // has run.
  gm->EnsureStartedUp();
  return gm->SelectLevelById(id);
}

bool SelectDogForRun(World&, int id) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  gm->EnsureStartedUp();
  return gm->SelectDogById(id);
}

void ExtendRunnerWithProgress(ScenarioRunner& runner) {
  AddReadoutCommand<GameManager>(
      runner, "progress", "prints every progress field (balance, flags, choices, locks) as \"GameManager.FIELD = VALUE\"");
}

}  // namespace hl
