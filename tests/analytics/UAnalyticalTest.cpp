// Analytics: the time format and every event text of the analytics object
// and of the ad object, each timed by its own play-time counter.
#include "analytics/UAnalytical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/storage/AnalyticsEvents.h"
#include "tests/ads/AdsFixture.h"

namespace hl {
namespace {

using test::AdsWorld;

TEST(UAnalyticalTest, ConvertToTimeTruncatesEachPartWithoutLeadingZeros) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0:0:0"},       {125.9f, "0:2:5"},       {59.0f, "0:0:59"},
      {3600.0f, "1:0:0"},    {3599.9f, "0:59:59"},    {65.0f, "0:1:5"},
      {90061.5f, "25:1:1"},  {std::numeric_limits<float>::infinity(), "0:0:0"},
      {std::nanf(""), "0:0:0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UAnalytical::ConvertToTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(AdsLoader::ConvertToTime(c.seconds), c.text) << c.seconds;
  }
}

// Both objects have run 65 s when the events go out; the ad object's clock
// started a frame later, which the whole seconds do not show.
TEST(UAnalyticalTest, EveryEventSendsItsComposedTextAsOneCustomEvent) {
  AdsWorld w;
  w.Frames(65 * 60);
  UAnalytical& u = *w.ads().Analyticals;
  AdsLoader& a = w.ads();
  struct Case {
    std::function<void()> send;
    const char* text;
  };
  const Case cases[] = {
      {[&] { u.GameQuitLogEvent(); }, "GameQuit_GameplayTime: 0:1:5"},
      {[&] { u.OpenGarageEventLog(); }, "GarageOpened_GamePlayTime:0:1:5"},
      {[&] { u.OpenShopEventLog(); }, "ShopOpened_GameTime:0:1:5"},
      {[&] { u.MissionOrLevelStartedEventLog(3); }, "MissionStarted_MissionNumber:3_GameTime0:1:5"},
      {[&] { u.MissionResultEventLog(250, true); }, "MissionComplete_Score:250Mission Status: Successfull"},
      {[&] { u.MissionResultEventLog(0, false); }, "MissionComplete_Score:0Mission Status: Failed"},
      {[&] { u.ItemPurchaseEventLog("Dog3", 1500); }, "ItemPurchased_Name:Dog3_ItemPrice:1500"},
      {[&] { u.PauseEventLog(); }, "GamePaused_AtGameTime:0:1:5"},
      {[&] { u.BackToMenuFromPauseEventLog(); }, "BackToMenuFromPause_GameTime:0:1:5"},
      {[&] { u.BackToMenuFromMissionResultEventLog(); }, "BackToMenuFromMission_GameTime:0:1:5"},
      {[&] { u.NextFromMissionResultEventLog(); }, "NextMissionFromGameOver_GameTime0:1:5"},
      {[&] { a.GameQuitLogEvent(); }, "GameQuit_GameplayTime: 0:1:5"},
      {[&] { a.OpenGarageEventLog(); }, "GarageOpened0:1:5"},
      {[&] { a.OpenShopEventLog(); }, "ShopOpened:0:1:5"},
      {[&] { a.MissionOrLevelStartedEventLog(3); }, "MissionStarted0:1:5"},
      {[&] { a.MissionResultEventLog(250, true); }, "MissionComplete_Score:250Mission Status: Successfull"},
      {[&] { a.MissionResultEventLog(-5, false); }, "MissionComplete_Score:-5Mission Status: Failed"},
      {[&] { a.ItemPurchaseEventLog("Dog3", 1500); }, "ItemPurchased_Name:Dog3_ItemPrice:1500"},
      {[&] { a.PauseEventLog(); }, "GamePaused_AtGameTime:0:1:5"},
      {[&] { a.BackToMenuFromPauseEventLog(); }, "BackToMenuFromPause_GameTime:0:1:5"},
      {[&] { a.BackToMenuFromMissionResultEventLog(); }, "BackToMenuFromMission_GameTime:0:1:5"},
      {[&] { a.NextFromMissionResultEventLog(); }, "NextMissionFromGameOver_GameTime0:1:5"},
  };
  const auto& events = AnalyticsEvents::Of(*w.world).events();
  ASSERT_EQ(events, std::vector<std::string>{AnalyticsEvents::kGameStart});
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ(events.back(), c.text);
  }
  EXPECT_EQ(events.size(), 1 + std::size(cases));
}

TEST(UAnalyticalTest, GameStartIsSentOnceAndTheQuitEventAtQuit) {
  AdsWorld w;
  w.Frames(2 * 60);
  // A later scene's ad objects find the run's ones alive; a stray copy that
  // goes away with its object counts no second start.
  CreateAdsObjects(*w.world);
  GameObject* copy = w.world->CreateObject("AdsLoaderCopy");
  copy->SetActive(false);  // both components in place before either is created, as a scene builds them
  copy->AddComponent<AdsLoader>();
  copy->AddComponent<UAnalytical>();
  copy->SetActive(true);
  w.Frames(1);
  w.world->Quit();
  EXPECT_EQ(AnalyticsEvents::Of(*w.world).events(),
            (std::vector<std::string>{AnalyticsEvents::kGameStart, "GameQuit_GameplayTime: 0:0:2"}));
}

}  // namespace
}  // namespace hl
