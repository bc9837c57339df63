// Scene list and runner hooks of the game. Each subsystem adds its scenes
// and runner extensions here as it lands.
#include "app/GameSetup.h"

#include "ads/AdNetworkAdapters.h"
#include "ads/AdsRunner.h"
#include "ads/NativeAdRunner.h"
#include "menu/SoundManagerRunner.h"
#include "mission/MissionRunner.h"
#include "notify/NotifyRunner.h"
#include "platform/ads/AdServer.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runner/AdsRunnerCommands.h"
#include "platform/runner/PhysicsRunnerCommands.h"
#include "platform/runner/Services.h"
#include "scenes/DemoScene.h"
#include "scenes/NativeAdBillboard.h"
#include "scenes/GamePlayScene.h"
#include "state/ProgressRunner.h"

namespace hl {

void InstallGame(World& world) {
  InstallServices(world);
  InstallNavigation(world);
  InstallAdServer(world);
  InstallAds(world);
  InstallNotifications(world);
  InstallAdNetworkAdapters(world);
  // Build position 0 is the scene the application opens first.
  RegisterDemoScene(world.scenes(), 0);
  RegisterBillboardPreviewScene(world.scenes(), 9);
  // After the start-up scene (0), the loading scene (1) and the menu (2).
  RegisterGamePlayScene(world, 3);
}

GameHooks MakeGameHooks() {
  GameHooks hooks;
  hooks.install = InstallGame;
  hooks.createLongLived = [](World& world) {
    CreateGameManagerObject(world);
    CreateSoundManagerObject(world);
    CreateAdsObjects(world);  // with the network adapters
    CreatePushNotificationsObject(world);
  };
  hooks.selectMission = SelectMissionForRun;
  hooks.selectDog = SelectDogForRun;
  hooks.extend = [](ScenarioRunner& runner) {
    AddServiceRunnerCommands(runner);
    ExtendRunnerWithProgress(runner);
    ExtendRunnerWithSound(runner);
    ExtendRunnerWithMission(runner);
    AddPhysicsRunnerCommands(runner);
    AddAdsRunnerCommands(runner);
    ExtendRunnerWithAds(runner);
    ExtendRunnerWithNotifications(runner);
    ExtendRunnerWithNativeAd(runner);
  };
  return hooks;
}

}  // namespace hl
