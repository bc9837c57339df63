// Scene list and runner hooks of the game. Each subsystem adds its scenes
// and runner extensions here as it lands.
#include "app/GameSetup.h"

#include "menu/SoundManagerRunner.h"
#include "mission/MissionRunner.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runner/PhysicsRunnerCommands.h"
#include "platform/runner/Services.h"
#include "promo/PromoRunner.h"
#include "scenes/DemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/PromoPreviewScene.h"
#include "state/ProgressRunner.h"

namespace hl {

void InstallGame(World& world) {
  InstallServices(world);
  InstallNavigation(world);
  // Build position 0 is the scene the application opens first.
  RegisterDemoScene(world.scenes(), 0);
  // After the start-up scene (0), the loading scene (1) and the menu (2).
  RegisterGamePlayScene(world, 3);
  PromoRunner::Install(world);
  RegisterPromoPreviewScene(world, 20);
}

GameHooks MakeGameHooks() {
  GameHooks hooks;
  hooks.install = InstallGame;
  hooks.createLongLived = [](World& world) {
    CreateGameManagerObject(world);
    CreateSoundManagerObject(world);
  };
  hooks.selectMission = SelectMissionForRun;
  hooks.selectDog = SelectDogForRun;
  hooks.extend = [](ScenarioRunner& runner) {
    AddServiceRunnerCommands(runner);
    ExtendRunnerWithProgress(runner);
    ExtendRunnerWithSound(runner);
    ExtendRunnerWithMission(runner);
    AddPhysicsRunnerCommands(runner);
    PromoRunner::Extend(runner);
  };
  return hooks;
}

}  // namespace hl
