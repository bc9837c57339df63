// Scene list and runner hooks of the game. Each subsystem adds its scenes
// and runner extensions here as it lands.
#include "app/GameSetup.h"

#include "ads/AdNetworkAdapters.h"
#include "ads/AdsRunner.h"
#include "ads/NativeAdRunner.h"
#include "menu/MenuRunner.h"
#include "sound/SoundManagerRunner.h"
#include "startup/StartUpRunner.h"
#include "mission/MissionRunner.h"
#include "notify/NotifyRunner.h"
#include "platform/ads/AdServer.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runner/AdsRunnerCommands.h"
#include "platform/runner/PhysicsRunnerCommands.h"
#include "platform/runner/ServiceRunnerCommands.h"
#include "platform/services/Services.h"
#include "promo/PromoRunner.h"
#include "scenes/DemoScene.h"
#include "scenes/NativeAdBillboard.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PromoPreviewScene.h"
#include "scenes/SampleScenes.h"
#include "scenes/StartUpScene.h"
#include "state/ProgressRunner.h"

namespace hl {

// Fills a new world with the game's subsystems and scenes, and hands the scenario runner the
// callbacks it needs to do so. InstallGame sets up services, navigation, ads and notifications
// before it registers any scene. MakeGameHooks packs it together with the creation of the
// long-lived objects, the mission and dog choice, and the runner extensions. The hooks keep no
// world of their own; each callback works on what it is passed.
void InstallGame(World& world) {
  InstallServices(world);
  InstallNavigation(world);
  InstallAdServer(world);
  InstallAds(world);
  InstallNotifications(world);
  InstallAdNetworkAdapters(world);
  // Build position 0 is the scene the application opens first; the one at
  // position 1 leads on to the menu (2).
  RegisterStartUpScene(world, 0);
  // Scenes can be loaded by these positions, so a new scene needs a number not yet taken. The
  // sample scenes start at 5 and the next number used is 8.
  RegisterLoadingScene(world, 1);
  RegisterMainMenuScene(world, 2);
  RegisterGamePlayScene(world, 3);
  RegisterDemoScene(world.scenes(), 4);
  RegisterSampleScenes(world, 5);
  RegisterBillboardPreviewScene(world.scenes(), 8);
  RegisterPanelsScene(world, 9);
  PromoRunner::Install(world);
  RegisterPromoPreviewScene(world, 20);
}

GameHooks MakeGameHooks() {
  GameHooks hooks;
  hooks.install = InstallGame;
  // Kept apart from install because not every run wants it: MissionAutopilot::Run calls it, while
  // RunFromStart goes through the start-up scene instead.
  hooks.createLongLived = [](World& world) {
    CreateLongLivedObjects(world);
  };
  hooks.selectMission = SelectMissionForRun;
  hooks.selectDog = SelectDogForRun;
  hooks.extend = [](ScenarioRunner& runner) {
    AddServiceRunnerCommands(runner);
    ExtendRunnerWithProgress(runner);
    ExtendRunnerWithSound(runner);
    ExtendRunnerWithStartUp(runner);
    ExtendRunnerWithMission(runner);
    ExtendRunnerWithMenu(runner);
    AddPhysicsRunnerCommands(runner);
    AddAdsRunnerCommands(runner);
    ExtendRunnerWithAds(runner);
    ExtendRunnerWithNotifications(runner);
    ExtendRunnerWithNativeAd(runner);
    PromoRunner::Extend(runner);
  };
  return hooks;
}

}  // namespace hl
