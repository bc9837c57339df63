// A world with the game installed, the long-lived objects started and the
// menu scene loaded; helpers to step it, press the back key, count click
// sounds and read the menu's screens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "menu/MainView.h"
#include "sound/SoundManager.h"
#include "sound/SoundManagerRunner.h"
#include "platform/audio/AudioRecordingBackend.h"
#include "platform/storage/RemoteConfig.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "scenes/MainMenuScene.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

#include "tests/tools/TempDataFolder.h"

namespace hl::test {

class MenuWorld {
 public:
  // `beforeStart` runs before the progress object reads the store (to seed
  // stored progress); `beforeMenu` after it started, before the menu loads.
  explicit MenuWorld(const std::function<void(World&)>& beforeStart = {},
                     const std::function<void(GameManager&)>& beforeMenu = {}, WorldOptions options = {})
      : world(std::make_unique<World>(WithFolder(std::move(options)))) {
    Log::Clear();
    InstallGame(*world);
    // Banners on, so the menu's banner calls show in the log.
    RemoteConfig::Of(*world).Set("AdsAmount", "1");
    if (beforeStart) beforeStart(*world);
    CreateGameManagerObject(*world);
    CreateSoundManagerObject(*world);
    world->ApplyEndOfFrame();
    world->Step(kFrame);
    if (beforeMenu) beforeMenu(gm());
    world->scenes().LoadScene(kMainMenuSceneName);
    world->ApplyEndOfFrame();
    start = world->time().now();
    world->Step(kFrame);  // the menu's start
  }

  static constexpr double kFrame = 1.0 / 60.0;

  GameManager& gm() { return *GameManager::Instance(); }
  MainView& view() { return *MainView::Instance(); }

  // Steps whole frames until `seconds` more have passed.
  void Advance(double seconds) {
    long frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i) world->Step(kFrame);
  }
  // To a moment of the scaled clock counted from the scene load.
  void AdvanceTo(double sceneSeconds) {
    while (world->time().now() - start + 1e-6 < sceneSeconds) world->Step(kFrame);
  }
  void Back() {
    world->input().Push({InputEvent::Kind::BackKey, "back"});
    world->Step(kFrame);
  }
  void Call(const std::string& op, OpArg arg = {}) {
    ASSERT_EQ(view().CallOp(op, arg), OpStatus::Ok) << op;
  }
  // Presses a control as a finger would; false when it is not pressable.
  bool Tap(const std::string& name) {
    GameObject* o = world->FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
    return b && b->Press();
  }

  int Clicks() {
    auto* rec = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(*world).backend());
    if (!rec) return -1;
    int n = 0;
    for (const std::string& r : rec->requests())
      if (r.rfind("play ButtonClick", 0) == 0) ++n;
    return n;
  }

  float Y(GameObject* panel) { return panel->transform.localPosition.y; }
  float Scale(GameObject* o) { return o->transform.localScale.x; }
  bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
  bool Quit() { return world->app().quitRequested(); }

  // Every world has a real data folder (a temporary one unless given).
  WorldOptions WithFolder(WorldOptions options) {
    if (options.dataFolder.empty()) options.dataFolder = data_.path();
    return options;
  }

  TempDataFolder data_;
  std::unique_ptr<World> world;
  double start = 0;
};

}  // namespace hl::test
