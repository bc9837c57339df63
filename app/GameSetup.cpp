// Scene list and runner hooks of the game. Each subsystem adds its scenes
// and runner extensions here as it lands.
#include "app/GameSetup.h"

#include "platform/Services.h"
#include "scenes/DemoScene.h"

namespace hl {

void InstallGame(World& world) {
  InstallServices(world);
  // Build position 0 is the scene the application opens first.
  RegisterDemoScene(world.scenes(), 0);
}

GameHooks MakeGameHooks() {
  GameHooks hooks;
  hooks.install = InstallGame;
  hooks.extend = [](ScenarioRunner& runner) { AddServiceRunnerCommands(runner); };
  return hooks;
}

}  // namespace hl
