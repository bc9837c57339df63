// Each readout is read from the live objects when the page asks, so it is
// as fresh as the last frame; a readout whose object is not there (no
// progress object yet, no mission running) reads as null or "none".
#include "app/PageReadouts.h"

#include "menu/MainView.h"
#include "mission/PlayUI.h"
#include "mission/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/PageBridge.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/UiSystem.h"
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
  // The stick's pad while a thumb can take it (it is an image, not a
  // button): null while anything that catches taps covers it, as for the
  // input itself, so a page does not press on a pad that ignores it.
  bridge.AddReadout("joystick", [](World& world) -> Json {
    if (world.scenes().activeSceneName() != kGamePlaySceneName) return nullptr;
    UiSystem* ui = world.GetSystem<UiSystem>();
    if (!ui) return nullptr;
    const std::optional<RenderRect> pad = DesktopInput::ReachablePad(world, ui->screenSize().y);
    if (!pad) return nullptr;
    return {{"x", pad->x}, {"y", pad->y}, {"w", pad->w}, {"h", pad->h}};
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
  // The reminders kept for this player: still to come, and already shown.
  bridge.AddReadout("reminders", [](World& world) -> Json {
    int waiting = 0, shown = 0;
    for (const ScheduledNotification& n : NotificationCenter::Of(world).scheduled())
      ++(n.state == NotificationState::Delivered ? shown : waiting);
    return {{"waiting", waiting}, {"shown", shown}};
  });
}

}  // namespace hl
