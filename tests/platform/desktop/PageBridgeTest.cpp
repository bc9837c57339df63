// The page's calls into the game: the back gesture reaches the frame as the
// back key, hiding the page pauses and saves before the files are flushed
// to the browser, and the state reads what the game holds.
#include "platform/desktop/PageBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/tools/TempDataFolder.h"

namespace hl {
namespace {

class Probe : public Component {
  HL_COMPONENT(Probe)
 public:
  std::vector<bool> pauses;
  int backKeys = 0;
  void OnUpdate() override {
    if (world().input().BackKeyDown()) ++backKeys;
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// A second world on a held folder gives up at once instead of waiting.
PreferenceBackendFactory ImpatientStorage() {
  return [](const std::string& folder) {
    return MakeSqlitePreferenceBackend(folder + "/preferences.sqlite", {.lockWait = std::chrono::milliseconds(0)});
  };
}

struct Page {
  test::TempDataFolder folder;
  std::unique_ptr<World> world;
  Probe* probe = nullptr;
  Page() {
    world = std::make_unique<World>(WorldOptions{.dataFolder = folder.path(), .storage = SqlitePreferenceStorage()});
    probe = world->CreateObject("Probe")->AddComponent<Probe>();
    world->Step(1.0 / 60);
  }
};

TEST(PageBridgeTest, TheBackGestureIsTheBackKeyOfTheNextFrameOnly) {
  Page p;
  PageBridge bridge(*p.world);
  bridge.Back();
  EXPECT_EQ(p.probe->backKeys, 0) << "nothing happens between frames";
  p.world->Step(1.0 / 60);
  p.world->Step(1.0 / 60);
  EXPECT_EQ(p.probe->backKeys, 1);
}

TEST(PageBridgeTest, HidingPausesOnceAndSavesBeforeTheFilesAreFlushed) {
  Page p;
  PageBridge bridge(*p.world);
  bool savedAtFlush = false;
  int flushes = 0;
  bridge.SetFlushHandler([&] {
    ++flushes;
    savedAtFlush = !p.world->prefs().Dirty();
  });
  p.world->prefs().SetInt("FreeCash1", 300);
  p.world->prefs().SaveInBackground();  // still on its worker, maybe
  p.world->prefs().SetInt("Level2_isLocked", 0);
  bridge.SetHidden(true);
  bridge.SetHidden(true);
  EXPECT_EQ(p.probe->pauses, std::vector<bool>{true}) << "a repeated hide is not a second pause";
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(savedAtFlush) << "the flush must see every change committed";
  EXPECT_TRUE(bridge.State()["hidden"].get<bool>());
  bridge.SetHidden(false);
  EXPECT_EQ(p.probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(flushes, 1) << "coming back writes nothing";

  // What was saved is what a reload (a new world on the same folder) reads,
  // even when the tab is then killed without a quit.
  World reloaded(WorldOptions{.dataFolder = p.folder.path(), .storage = ImpatientStorage()});
  EXPECT_FALSE(reloaded.prefs().WhyNotSaving().empty()) << "the first world still holds the folder";
  EXPECT_EQ(reloaded.prefs().GetInt("FreeCash1"), 300);
  EXPECT_EQ(reloaded.prefs().GetInt("Level2_isLocked", 1), 0);
}

TEST(PageBridgeTest, HidingAStoreThatSavesNothingStillFlushesAndDoesNotNag) {
  Page p;
  PageBridge bridge(*p.world);
  World second(WorldOptions{.dataFolder = p.folder.path(), .storage = ImpatientStorage()});
  ASSERT_FALSE(second.prefs().WhyNotSaving().empty());
  int notices = 0, flushes = 0;
  second.prefs().SetNotSavedHandler([&] { ++notices; });
  PageBridge secondBridge(second);
  secondBridge.SetFlushHandler([&] { ++flushes; });
  second.prefs().SetInt("FreeCash1", 9);
  secondBridge.SetHidden(true);
  EXPECT_EQ(notices, 0) << "a hidden page tells no one";
  EXPECT_EQ(flushes, 1);
  EXPECT_FALSE(secondBridge.State()["saving"].get<bool>());
}

TEST(PageBridgeTest, StateHasTheSceneAndEveryReadoutAndSurvivesABrokenOne) {
  Page p;
  PageBridge bridge(*p.world);
  bridge.AddReadout("balance", [](World&) { return Json(1200); });
  bridge.AddReadout("broken", [](World&) -> Json { throw std::runtime_error("no progress object"); });
  bridge.AddReadout("label", [](World&) { return Json(std::string("bad \xff byte")); });
  Json state;
  std::string error;
  ASSERT_TRUE(ParseJson(bridge.StateText(), state, error)) << error;
  EXPECT_EQ(state["balance"], 1200);
  EXPECT_TRUE(state["broken"].is_null());
  EXPECT_TRUE(state["label"].is_string()) << "text that is not UTF-8 still gives the page a state";
  EXPECT_TRUE(state["saving"].get<bool>());
  EXPECT_FALSE(state["hidden"].get<bool>());
  EXPECT_TRUE(state.contains("scene"));
  EXPECT_GE(state["frame"].get<int>(), 1);
}

// The controls a finger can press, where the canvas shows them: not a
// switched-off one, one off the screen or one under a cover.
TEST(PageBridgeTest, ControlsListOnlyWhatAFingerCanPressWithTopLeftBoxes) {
  Page p;
  UiSystem::Of(*p.world).SetScreenSize({1920, 1080});  // the layout's own size: one unit a pixel
  GameObject* canvas = p.world->CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  auto button = [&](const char* name, glm::vec2 at, glm::vec2 size) {
    GameObject* b = p.world->CreateObject(name, canvas);
    b->AddComponent<UiRect>()->SetSize(size).SetPosition(at);
    b->AddComponent<UiImage>();
    return b->AddComponent<UiButton>();
  };
  button("Play", {100, 100}, {120, 60});  // centre of the screen is (0, 0)
  button("Off", {-200, 0}, {80, 80})->interactable = false;
  button("Away", {3000, 0}, {80, 80});
  button("Under", {-300, -100}, {80, 80});
  GameObject* cover = p.world->CreateObject("Cover", canvas);
  cover->AddComponent<UiRect>()->SetSize({200, 200}).SetPosition({-300, -100});
  cover->AddComponent<UiImage>();
  p.world->Step(1.0 / 60);
  Json controls = PageBridge(*p.world).State()["controls"];
  ASSERT_EQ(controls.size(), 1u) << controls.dump();
  EXPECT_EQ(controls[0]["name"], "Play");
  EXPECT_FLOAT_EQ(controls[0]["x"].get<float>(), 960 + 100 - 60);
  EXPECT_FLOAT_EQ(controls[0]["y"].get<float>(), 540 - 100 - 30);
  EXPECT_FLOAT_EQ(controls[0]["w"].get<float>(), 120);
  EXPECT_FLOAT_EQ(controls[0]["h"].get<float>(), 60);
}

TEST(PageBridgeTest, ThePageTalksToTheNewestLiveBridge) {
  Page p;
  EXPECT_EQ(PageBridge::Current(), nullptr);
  PageBridge outer(*p.world);
  {
    PageBridge inner(*p.world);
    EXPECT_EQ(PageBridge::Current(), &inner);
  }
  EXPECT_EQ(PageBridge::Current(), &outer);
}

}  // namespace
}  // namespace hl
