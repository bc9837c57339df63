// Each readout is read from the live objects when the page asks, so it is
// as fresh as the last frame; a readout whose object is not there (no
// progress object yet, no mission running) reads as null or "none".
#include "app/PageReadouts.h"

#include "menu/MainView.h"
#include "mission/PlayUI.h"
#include "mission/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/PageBridge.h"
#include "platform/video/VideoPlayback.h"
#include "scenes/GamePlayScene.h"
#include "state/GameManager.h"
#include "state/PreferenceKeys.h"

namespace hl {

void AddGameReadouts(PageBridge& bridge) {
  bridge.AddReadout("balance", [](World&) -> Json {
    GameManager* gm = GameManager::Instance();
    return gm ? Json(gm->Currency) : Json(nullptr);
  });
  bridge.AddReadout("unlocked", [](World&) {
    Json ids = Json::array();
    if (GameManager* gm = GameManager::Instance())
      for (const LevelItem& level : gm->LevelsDataList)
        if (!level.IsLocked) ids.push_back(level.Id);
    return ids;
  });
  bridge.AddReadout("mission", [](World&) -> Json {
    GameManager* gm = GameManager::Instance();
    return gm && gm->SelectedLevel ? Json(gm->SelectedLevel->Id) : Json(nullptr);
  });
  bridge.AddReadout("outcome", [](World& world) -> Json {
    PlayUI* ui = world.scenes().activeSceneName() == kGamePlaySceneName ? PlayUI::Instance() : nullptr;
    return ui ? ui->outcome() : "none";
  });
  bridge.AddReadout("dog", [](World& world) -> Json {
    Player* dog = world.scenes().activeSceneName() == kGamePlaySceneName ? Player::Instance() : nullptr;
    if (!dog) return nullptr;
    return {{"barking", dog->IsBarking}, {"attacking", dog->IsAttacking}, {"pickingBag", dog->IsPickingBag}};
  });
  // The stick's pad while the HUD shows it (it is an image, not a button).
  bridge.AddReadout("joystick", [](World& world) -> Json {
    if (world.scenes().activeSceneName() != kGamePlaySceneName) return nullptr;
    GameObject* pad = world.FindObject("Joystick");
    return pad && pad->activeInHierarchy() ? PageBridge::ScreenBox(world, pad) : Json(nullptr);
  });
  bridge.AddReadout("consent", [](World& world) -> Json {
    return PreferenceKeys::StartUpConsent.Read(world.prefs()) == 1;
  });
  // The players on screen: what each plays, how far it got, and why it
  // could not, so the page's test can tell a clip that plays from a still.
  bridge.AddReadout("videos", [](World& world) {
    Json players = Json::array();
    world.ForEachComponentOfType<VideoPlayback>([&](VideoPlayback& p) {
      players.push_back({{"name", p.gameObject()->name},
                         {"source", p.SourceName()},
                         {"playing", p.isPlaying()},
                         {"frame", p.frame()},
                         {"error", p.lastError()},
                         {"box", PageBridge::ScreenBox(world, p.gameObject())}});
    });
    return players;
  });
  bridge.AddReadout("settingsOpen", [](World&) -> Json {
    MainView* menu = MainView::Instance();
    return menu && menu->IsSettingsOn;
  });
}

}  // namespace hl
