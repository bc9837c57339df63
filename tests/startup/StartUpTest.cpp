// A start of the game as the application makes it: the start-up scene at
// build position 0 on the real preference file, the loading scene after
// it and an empty stand-in for the menu.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSetup.h"
#include "startup/PrivacyWork.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "state/GameManager.h"

namespace hl {
namespace {

struct StartUpTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-startup-");
  std::unique_ptr<World> world;

  void SetUp() override { Log::Clear(); }
  void TearDown() override {
    world.reset();
    RemoveFolder(folder);
  }

  // Opens the start-up scene of a new run on the same data folder; the
  // first frame has not run yet.
  void Launch() {
    world.reset();
    world = std::make_unique<World>(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    InstallGame(*world);
    world->scenes().Register("MainMenu", 2, [](SceneBuild& b) { b.Step([&b] { b.scene().CreateObject("Menu"); }); });
    world->scenes().LoadScene(0);
    world->ApplyEndOfFrame();
  }
  void Advance(double seconds) {
    for (long i = 0, n = static_cast<long>(seconds * 60.0 + 0.5); i < n; ++i) world->Step(1.0 / 60.0);
  }
  std::string Scene() { return world->scenes().activeSceneName(); }
  GameObject* Panel() { return world->FindObject("PrivacyPanel"); }
  bool Press(const char* name) {
    GameObject* o = world->FindObject(name);
    return o && o->GetComponent<UiButton>() && o->GetComponent<UiButton>()->Press();
  }
  float Bar() {
    GameObject* o = world->FindObject("SplashBar");
    return o && o->GetComponent<UiImage>() ? o->GetComponent<UiImage>()->fillAmount() : -1.0f;
  }
  bool ConsentStored() { return world->prefs().GetInt("PrivacyPanel", 0) == 1; }
};

TEST_F(StartUpTest, FirstRunHoldsTheClockUntilAcceptedThenLeadsToTheMenu) {
  Launch();
  ASSERT_EQ(Scene(), "StartUp");
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->activeInHierarchy());
  EXPECT_NE(GameManager::Instance(), nullptr) << "the start-up scene brings the long-lived objects";
  Advance(10.0);
  EXPECT_EQ(world->time().now(), 0.0);
  EXPECT_EQ(Scene(), "StartUp") << "nothing time-based moves before consent";
  EXPECT_FALSE(ConsentStored());

  ASSERT_TRUE(Press("AcceptButton"));
  EXPECT_EQ(world->time().scale(), 1.0f);
  EXPECT_TRUE(ConsentStored());
  EXPECT_FALSE(Panel() && Panel()->activeInHierarchy());
  Advance(2.9);
  EXPECT_EQ(Scene(), "StartUp");
  Advance(0.2);
  EXPECT_EQ(Scene(), "Loading") << "build position 1, 3 s after accepting";
  Advance(2.9);
  EXPECT_EQ(Scene(), "Loading");
  Advance(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_NE(GameManager::Instance(), nullptr) << "the progress object survives both loads";
}

TEST_F(StartUpTest, ConsentGivenOnceSkipsThePanelOnLaterRuns) {
  Launch();
  ASSERT_TRUE(Press("AcceptButton"));
  // The run ends without a quit: consent must already be on file.
  Launch();
  world->Step(1.0 / 60.0);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->activeInHierarchy());
  EXPECT_EQ(world->time().scale(), 1.0f);
  Advance(2.9);
  EXPECT_EQ(Scene(), "StartUp");
  Advance(0.2);
  EXPECT_EQ(Scene(), "Loading");
}

// The two fixed 3 s waits show a bar filling with them: empty while the
// consent holds the clock, half way at 1.5 s, then the loading scene's own.
TEST_F(StartUpTest, SplashBarsFillWithTheFixedWaits) {
  Launch();
  Advance(2.0);
  EXPECT_FLOAT_EQ(Bar(), 0.0f) << "no wait runs before consent";
  ASSERT_TRUE(Press("AcceptButton"));
  Advance(1.5);
  EXPECT_NEAR(Bar(), 0.5f, 0.02f);
  Advance(1.4);
  EXPECT_NEAR(Bar(), 0.97f, 0.02f);
  Advance(0.2);
  ASSERT_EQ(Scene(), "Loading");
  Advance(0.05);
  EXPECT_LT(Bar(), 0.05f) << "the loading scene's wait starts over";
  Advance(1.5);
  EXPECT_NEAR(Bar(), 0.53f, 0.03f);  // it started a few frames into the last step
}

TEST_F(StartUpTest, ThePrivacyLinkOpensTheAccountsDocumentAndLeavesConsentUngiven) {
  Launch();
  world->Step(1.0 / 60.0);
  ASSERT_TRUE(Press("PrivacyPolicyButton"));
  ASSERT_EQ(world->app().openedLinks().size(), 1u);
  EXPECT_EQ(world->app().openedLinks()[0], PrivacyWork::DefaultDocumentLinks()[1]) << "Tern_Hollow's document";
  EXPECT_TRUE(Panel()->activeInHierarchy());
  EXPECT_FALSE(ConsentStored());
  EXPECT_EQ(world->time().scale(), 0.0f);
  Advance(5.0);
  EXPECT_EQ(Scene(), "StartUp");
}

TEST_F(StartUpTest, TheDocumentFollowsTheSettingAndTheChosenAccount) {
  std::string links = "https://a.example/0 https://a.example/1 https://a.example/2 https://a.example/3 "
                      "https://a.example/4 https://a.example/5";
  struct Case {
    int account;
    std::string wanted;
  };
  for (const Case& c : {Case{0, "https://a.example/0"}, Case{5, "https://a.example/5"},
                        Case{6, "https://before.example"}, Case{-1, "https://before.example"}}) {
    Launch();
    ASSERT_TRUE(world->app().SetSetting("PrivacyDocumentLinks", links));
    auto* privacy = Panel()->GetComponent<PrivacyWork>();
    privacy->SelectedAccountName = static_cast<PrivacyWork::AccountName>(c.account);
    privacy->PrivacyURL = "https://before.example";
    world->Step(1.0 / 60.0);  // the panel starts
    EXPECT_EQ(privacy->PrivacyURL, c.wanted) << "account " << c.account;
  }
  EXPECT_FALSE(world->app().SetSetting("PrivacyDocumentLinks", "https://only.example/one"));
  EXPECT_FALSE(world->app().SetSetting("PrivacyDocumentLinks", "file:///a b c d e f"));
}

}  // namespace
}  // namespace hl
