// What the game installs on a world (services, systems, settings and its
// scenes) and the runner extensions of its subsystems.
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
#include "scenes/SceneTable.h"
#include "scenes/StartUpScene.h"
#include "state/ProgressRunner.h"

namespace hl {

void InstallGame(World& world) {
  InstallServices(world);
  InstallNavigation(world);
  InstallAdServer(world);
  InstallAds(world);
  InstallNotifications(world);
  InstallAdNetworkAdapters(world);
  PromoRunner::Install(world);
  RegisterGameScenes(world);
}

GameHooks MakeGameHooks() {
  GameHooks hooks;
  hooks.install = InstallGame;
  hooks.createLongLived = [](World& world) {
    CreateLongLivedObjects(world);
  };
  hooks.selectMission = SelectMissionForRun;
  hooks.selectDog = SelectDogForRun;
  // Each subsystem's commands and readouts, in the order `--list` shows them.
  hooks.extensions = {
      ExtendRunnerWithServices, ExtendRunnerWithProgress,   ExtendRunnerWithSound,      ExtendRunnerWithStartUp,
      ExtendRunnerWithMission,  ExtendRunnerWithMenu,       ExtendRunnerWithPhysics,    ExtendRunnerWithAdNetworks,
      ExtendRunnerWithAds,      ExtendRunnerWithNotifications, ExtendRunnerWithNativeAd, ExtendRunnerWithPromo,
  };
  return hooks;
}

}  // namespace hl
