// The stand-alone pause menu and game-over screen as the sample scene
// "Pause" carries them: which placement each control asks for, which scene
// it loads, the clock while paused and the back key.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ads/AdsLoader.h"
#include "ads/AdsRunner.h"
#include "app/GameSetup.h"
#include "menu/GameOverScreen.h"
#include "menu/MenuFixture.h"
#include "menu/PauseMenu.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class PauseWorld {
 public:
  PauseWorld() {
    Log::Clear();
    InstallGame(world);
    CreateSoundManagerObject(world);
    CreateAdsObjects(world);
    world.ApplyEndOfFrame();
    world.Step(kFrame);
    world.scenes().LoadScene("Pause");
    world.ApplyEndOfFrame();
    world.Step(kFrame);
  }

  bool Tap(const std::string& name) { return UiSystem::Of(world).PressByName(world, name).empty(); }
  void Back() {
    world.input().Push({InputEvent::Kind::BackKey, "back"});
    world.Step(kFrame);
  }
  int Clicks() {
    auto* rec = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(world).backend());
    int n = 0;
    for (const std::string& r : rec->requests()) n += r.rfind("play ButtonClick", 0) == 0;
    return n;
  }
  // The six pause and game-over placements' counters, in the order
  // PauseMenu, Pause_Restart, Pause_Home, GameOver_Restart, GameOver_Home,
  // GameOver_Next.
  std::array<int, 6> Counters() {
    AdsLoader& a = *AdsLoader::instance();
    return {a.PauseMenuAds_Counter,        a.Pause_RestartAds_Counter, a.Pause_HomeAds_Counter,
            a.GameOver_RestartAds_Counter, a.GameOver_HomeAds_Counter, a.GameOver_NextAds_Counter};
  }
  PauseMenu& pause() { return *world.FindObjectOfType<PauseMenu>(); }
  std::string Scene() { return world.scenes().activeSceneName(); }
  // What a finger on the centre of the named object would press.
  std::string FingerOn(const std::string& name) {
    UiSystem& ui = UiSystem::Of(world);
    for (const UiDrawItem& item : ui.DrawList(world)) {
      if (item.object->name != name) continue;
      UiButton* hit = ui.HitTest(world, (item.screenBox.min + item.screenBox.max) * 0.5f);
      return hit ? hit->gameObject()->name : "nothing";
    }
    return "not drawn";
  }

  World world;
};

TEST(PauseScreensTest, EachControlAsksForItsPlacementAndLoadsItsScene) {
  struct Case {
    const char* opens;  // the sample control that shows the screen
    const char* control;
    std::array<int, 6> placements;  // asked by opening and the control
    const char* scene;              // loaded by the control
  };
  const Case cases[] = {
      {"PauseButton", "PauseResumeButton", {1, 0, 0, 0, 0, 0}, "Pause"},
      {"PauseButton", "PauseRestartButton", {1, 1, 0, 0, 0, 0}, "Pause"},
      {"PauseButton", "PauseHomeButton", {1, 0, 1, 0, 0, 0}, "MainMenu"},
      {"GameOverButton", "GameOverRestartButton", {0, 0, 0, 1, 0, 0}, "Pause"},
      {"GameOverButton", "GameOverHomeButton", {0, 0, 0, 0, 1, 0}, "MainMenu"},
      {"GameOverButton", "GameOverNextButton", {0, 0, 0, 0, 0, 1}, "FirstScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    PauseWorld p;
    const uint64_t before = p.pause().gameObject()->id();
    ASSERT_TRUE(p.Tap(c.opens));
    const int clicks = p.Clicks();
    ASSERT_TRUE(p.Tap(c.control));
    EXPECT_EQ(p.Clicks() - clicks, 1);
    EXPECT_EQ(p.Counters(), c.placements);
    p.world.Step(kFrame);
    EXPECT_EQ(p.Scene(), c.scene);
    EXPECT_EQ(p.world.time().scale(), 1.0f) << "no scene is left with a stopped clock";
    const bool reloaded = std::string(c.control) != "PauseResumeButton";
    if (std::string(c.scene) == "Pause")
      EXPECT_EQ(p.pause().gameObject()->id() != before, reloaded) << "restart builds the scene anew";
  }
}

TEST(PauseScreensTest, PauseStopsTheScaledClockAndResumeGivesBackTheScaleItFound) {
  PauseWorld p;
  ASSERT_EQ(p.FingerOn("GameOverButton"), "GameOverButton");
  p.world.time().SetScale(0.5f);
  ASSERT_TRUE(p.Tap("PauseButton"));
  EXPECT_TRUE(p.pause().IsPaused);
  EXPECT_TRUE(p.world.FindObject("PauseMenuPanel")->activeInHierarchy());
  EXPECT_EQ(p.world.time().scale(), 0.0f);
  // The paused screen takes the taps meant for the scene below.
  for (const char* below : {"PauseButton", "GameOverButton", "LoadFirstSceneButton"})
    EXPECT_NE(p.FingerOn(below), below);
  EXPECT_EQ(p.FingerOn("PauseResumeButton"), "PauseResumeButton");
  const double now = p.world.time().now();
  for (int i = 0; i < 30; ++i) p.world.Step(kFrame);
  EXPECT_EQ(p.world.time().now(), now);
  // A second press while paused asks for no second ad and keeps the scale.
  ASSERT_TRUE(p.Tap("PauseButton"));
  EXPECT_EQ(p.Counters()[0], 1);
  ASSERT_TRUE(p.Tap("PauseResumeButton"));
  EXPECT_FALSE(p.pause().IsPaused);
  EXPECT_FALSE(p.world.FindObject("PauseMenuPanel")->activeInHierarchy());
  EXPECT_EQ(p.world.time().scale(), 0.5f);
}

TEST(PauseScreensTest, TheBackKeyClosesPauseAndOtherwiseLeavesTheScreenAlone) {
  PauseWorld p;
  p.Back();
  EXPECT_FALSE(p.pause().IsPaused);
  EXPECT_EQ(p.world.time().scale(), 1.0f);
  ASSERT_TRUE(p.Tap("PauseButton"));
  const int clicks = p.Clicks();
  p.Back();
  EXPECT_FALSE(p.pause().IsPaused);
  EXPECT_EQ(p.world.time().scale(), 1.0f);
  EXPECT_EQ(p.Clicks() - clicks, 1);
  EXPECT_EQ(p.Counters(), (std::array<int, 6>{1, 0, 0, 0, 0, 0})) << "closing by back asks for nothing";
  EXPECT_EQ(p.Scene(), "Pause");
}

}  // namespace
}  // namespace hl
