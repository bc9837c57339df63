// The background loader between two small scenes: "Here" carries the
// loader and its window; "There" takes several frames to build, so the bar
// is seen growing.
#include "loading/LoadingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ads/AdsLoader.h"
#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "scenes/LoadingWindow.h"

namespace hl {
namespace {

// Stands in for the loading promotion: counts its plays.
class PromotionProbe : public Component {
  HL_COMPONENT(PromotionProbe)
 public:
  // Counts calls made through the bound operation. The promotion test reads it straight after one
  // LoadLevel and expects exactly 1.
  int plays = 0;
  void PlayLoadingCrossPromotion() { ++plays; }
  // The probe's type is local to this test, so the loader cannot name it. Binding the method under
  // its string name is what lets a caller that knows only a Component reach it.
  void Describe(OpBinder& b) override { b.Op("PlayLoadingCrossPromotion", &PromotionProbe::PlayLoadingCrossPromotion); }
};

const std::vector<std::string> kTips{"tip one", "tip two", "tip three"};

// The scene builders read `tips` and `withPromotion` when "Here" is built, not when SetUp
// registers it. A test must therefore change them before it calls Open, and a second Open picks up
// whatever they hold by then.
struct LoadingManagerTest : ::testing::Test {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::vector<std::string> tips = kTips;
  bool withPromotion = false;

  void SetUp() override {
    Log::Clear();
    world->scenes().Register("Here", 0, [this](SceneBuild& b) {
      b.Step([&b, this] {
        auto* lm = b.scene().CreateObject("LoadingManager")->AddComponent<LoadingManager>();
        // The loader has to exist first, because the window is built around a reference to it.
        BuildLoadingWindow(b.scene(), *lm, tips);
        if (withPromotion) lm->promotionHandler = b.scene().CreateObject("Promo")->AddComponent<PromotionProbe>();
      });
    });
    world->scenes().Register("There", 1, [](SceneBuild& b) {
      // One object per step splits the build, so the load spans several frames and a partly filled
      // bar can be seen. `i` is captured by value so that each step keeps its own number, giving
      // Part0 to Part5.
      for (int i = 0; i < 6; ++i) b.Step([&b, i] { b.scene().CreateObject("Part" + std::to_string(i)); });
    });
  }
  // Loads "Here", applies the change of scene and runs one frame, so the loader is ready when a
  // test first touches it. Calling it again replaces the scene with a fresh copy.
  void Open() {
    world->scenes().LoadScene("Here");
    world->ApplyEndOfFrame();
    world->Step(1.0 / 60.0);
  }
  // Valid only while "Here" is loaded. Once "There" has taken over, the instance is null and this
  // must not be called.
  LoadingManager& lm() { return *LoadingManager::instance(); }
  std::string Active() { return world->scenes().activeSceneName(); }
  float Fill() { return lm().loadingBar->fillAmount(); }
  bool Pressable() { return lm().LoadButton->IsPressable(); }
};

TEST_F(LoadingManagerTest, BarIsFullAtNinetyPercentInTheFrameTheContinueControlComes) {
  Open();
  lm().LoadLevel("There", "Here");
  EXPECT_TRUE(lm().LoadingWindow->activeInHierarchy());
  EXPECT_NE(std::find(kTips.begin(), kTips.end(), lm().TipText->text), kTips.end()) << lm().TipText->text;
  EXPECT_EQ(lm().loadingSceneName, "There");
  EXPECT_EQ(lm().unloadSceneName, "Here");
  bool sawPartial = false;
  int frames = 0;
  // The checks run before each step, so the loop ends in the first frame the button can be pressed
  // and the assertions below describe that same frame. The cap of 100 turns a stuck load into a
  // failed ASSERT instead of a hang.
  while (!Pressable() && frames < 100) {
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_EQ(lm().state(), LoadingManager::State::Loading);
    EXPECT_EQ(lm().TitleText->text, "LOADING");
    // Strictly between the ends: a bar that jumped from 0 to 1 would leave this false.
    sawPartial = sawPartial || (Fill() > 0.0f && Fill() < 1.0f);
    world->Step(1.0 / 60.0);
    ++frames;
  }
  EXPECT_TRUE(sawPartial) << "the bar grows with the load";
  ASSERT_TRUE(Pressable());
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  // The bar and the progress value use different scales: a progress of 0.9 already draws a full
  // bar.
  EXPECT_FLOAT_EQ(lm().progress(), 0.9f);
  EXPECT_EQ(lm().state(), LoadingManager::State::Ready);
  EXPECT_EQ(lm().TitleText->text, "READY") << "the title says the wait is over";
  // Without a press the loaded scene never comes in.
  for (int i = 0; i < 300; ++i) world->Step(1.0 / 60.0);
  // 300 frames at 1/60 s make five seconds of waiting, far longer than the load itself took.
  EXPECT_EQ(Active(), "Here");
  EXPECT_EQ(world->FindObject("Part0"), nullptr) << "the loaded scene's objects stay out of sight";
  // The press only gives permission. The scene change is looked for after the next step.
  ASSERT_TRUE(lm().LoadButton->Press());
  world->Step(1.0 / 60.0);
  EXPECT_EQ(Active(), "There");
  EXPECT_NE(world->FindObject("Part5"), nullptr);
  EXPECT_EQ(LoadingManager::instance(), nullptr) << "the loader went with its scene";
}

TEST_F(LoadingManagerTest, CancelReturnsToTheSceneLeft) {
  // Pass 0 cancels after 2 frames, while the six build steps are still under way; pass 1 cancels
  // after 20, when the load is waiting for the press. The ASSERT on Pressable proves each pass is
  // in the phase it means to test.
  for (int readyFirst : {0, 1}) {
    Open();
    // Kept for the address comparison only. The cancel replaces the scene, so this pointer must
    // not be followed afterwards.
    LoadingManager* before = &lm();
    lm().LoadLevel("There", "Here");
    for (int i = 0; i < (readyFirst ? 20 : 2); ++i) world->Step(1.0 / 60.0);
    ASSERT_EQ(Pressable(), readyFirst == 1);
    lm().CancelOperation();
    world->Step(1.0 / 60.0);
    // Gives a load that wrongly survived the cancel enough frames to finish and show itself in the
    // checks below.
    for (int i = 0; i < 20; ++i) world->Step(1.0 / 60.0);
    EXPECT_EQ(Active(), "Here");
    ASSERT_NE(LoadingManager::instance(), nullptr);
    EXPECT_NE(LoadingManager::instance(), before) << "a fresh copy of the scene left";
    EXPECT_FALSE(lm().LoadingWindow->activeInHierarchy());
    EXPECT_EQ(world->FindObject("Part0"), nullptr) << "nothing of the cancelled scene stays";
    for (Scene* s : world->loadedScenes()) EXPECT_NE(s->name(), "There");
  }
}

TEST_F(LoadingManagerTest, PromotionPlaysWhenAHandlerIsSet) {
  // Must come before Open, since the handler is attached while "Here" is being built.
  withPromotion = true;
  Open();
  auto* probe = world->FindObject("Promo")->GetComponent<PromotionProbe>();
  lm().LoadLevel("There", "Here");
  // No frame has run since LoadLevel, so the promotion has to start inside that call.
  EXPECT_EQ(probe->plays, 1);
}

TEST_F(LoadingManagerTest, BadInputIsALogLineAndTheNearestSafeBehaviour) {
  // A scene that does not exist: no window left up, the scene stays.
  Open();
  lm().LoadingWindow->SetActive(true);  // the HUD shows it before asking
  lm().LoadLevel("NoSuchScene", "Here");
  EXPECT_TRUE(Log::Contains("LoadingManager: no scene named \"NoSuchScene\""));
  EXPECT_FALSE(lm().LoadingWindow->activeInHierarchy());
  world->Step(1.0 / 60.0);
  EXPECT_EQ(Active(), "Here");
  EXPECT_EQ(lm().state(), LoadingManager::State::Idle);

  // No tips: the load goes on with an empty tip.
  tips.clear();
  // Rebuilds "Here" with the list that is now empty; the loader from the first half keeps the tips
  // it was built with.
  Open();
  lm().LoadLevel("There", "Here");
  EXPECT_TRUE(Log::Contains("LoadingManager: no tips to show"));
  EXPECT_EQ(lm().TipText->text, "");
  for (int i = 0; i < 20; ++i) world->Step(1.0 / 60.0);
  ASSERT_TRUE(lm().LoadButton->Press());
  world->Step(1.0 / 60.0);
  EXPECT_EQ(Active(), "There");
}

// The sample scenes as shipped: the loader and the ad placements between
// "FirstScene", "SecondScene" and "Pause".
TEST(SampleScenesTest, LoadThroughTheWindowAndPauseWithoutOne) {
  Log::Clear();
  World world;
  InstallGame(world);
  // Created outside any scene and before the first one loads. The `ads` pointer below is read
  // across several scene changes, so this object has to outlive them.
  world.CreateObject("AdsLoader")->AddComponent<AdsLoader>();
  world.scenes().LoadScene("FirstScene");
  world.ApplyEndOfFrame();
  world.Step(1.0 / 60.0);
  // Looks the button up by name on each call, because the buttons change with the scene. A name
  // that is absent would be a null dereference, not a failed check.
  auto press = [&](const char* name) { return world.FindObject(name)->GetComponent<UiButton>()->Press(); };
  AdsLoader* ads = AdsLoader::instance();
  ASSERT_NE(ads, nullptr);
  // The counter is compared for a change, not for a particular next value, so the test does not
  // depend on how it advances.
  int asked = ads->MainMenu_Ads_Counter;
  ASSERT_TRUE(press("LoadSecondSceneButton"));
  EXPECT_TRUE(Log::Contains("LoadingManager.LoadLevel(\"SecondScene\", \"FirstScene\")"));
  EXPECT_NE(ads->MainMenu_Ads_Counter, asked) << "the placement ran";
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
  // Half a second is enough to load, yet the first scene stays until LoadButton is pressed. The
  // way to "Pause" below runs the same 30 frames with no such press.
  EXPECT_EQ(world.scenes().activeSceneName(), "FirstScene");
  ASSERT_TRUE(press("LoadButton"));
  world.Step(1.0 / 60.0);
  EXPECT_EQ(world.scenes().activeSceneName(), "SecondScene");

  Log::Clear();
  asked = ads->MainMenu_Ads_Counter;
  ASSERT_TRUE(press("MainMenuPlayButton"));
  EXPECT_NE(ads->MainMenu_Ads_Counter, asked);
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
  EXPECT_EQ(world.scenes().activeSceneName(), "Pause") << "no continue control on the way to the pause scene";

  asked = ads->GameOver_HomeAds_Counter;
  // No frames follow this press, so only the placement is checked here, not the arrival in the
  // first scene.
  ASSERT_TRUE(press("LoadFirstSceneButton"));
  EXPECT_NE(ads->GameOver_HomeAds_Counter, asked);
}

}  // namespace
}  // namespace hl
