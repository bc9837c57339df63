// The reminder batch over the real notification store: each "start" is a
// fresh World over the same data folder, as the next launch would be.
#include "notify/PushNotifications.h"

#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsLoader.h"
#include "ads/TestCalling.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "app/GameSetup.h"
#include "notify/NotifyRunner.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/storage/PreferenceBackendSqlite.h"

namespace hl {
namespace {

constexpr int64_t kStartClock = 1'800'000'000;  // a fixed calendar moment

int CountLog(std::string_view text) {
  int n = 0;
  for (auto& l : Log::Lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

// Lines of the ad object's on-screen debug log that hold `text`.
int CountAdsLog(World& world, std::string_view text) {
  TestCalling* panel = world.FindObjectOfType<TestCalling>();
  if (!panel || !panel->DebugText) return -1;
  int n = 0;
  const std::string& all = panel->DebugText->text;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
  return n;
}

struct PushNotificationsTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-notify-");
  std::unique_ptr<World> world;

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    world.reset();
    RemoveFolder(folder);
  }
  // One start of the game: the long-lived objects with the given switch and
  // texts, the clock fixed, the first frame run.
  void Start(const std::string& enabled = "1", const char* texts = nullptr) {
    world.reset();
    world = std::make_unique<World>(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    GameHooks hooks = MakeGameHooks();
    hooks.install(*world);
    world->app().SetSetting("notifications", enabled);
    world->app().SetSetting("ads.debug", "1");
    if (texts) world->app().SetSetting("notification.texts", texts);
    WallClock::Of(*world).SetFixed(kStartClock);
    hooks.createLongLived(*world);
    world->ApplyEndOfFrame();
    world->Step(1.0 / 60.0);
  }
  void Advance(double seconds) { world->StepFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
  NotificationCenter& Center() { return NotificationCenter::Of(*world); }
  int Sent() { return world->prefs().GetInt("NotificationsSent", 0); }
};

TEST_F(PushNotificationsTest, FirstStartRunsTheWholeBatchOnItsTimeline) {
  Start();
  Advance(2.8);
  EXPECT_EQ(CountAdsLog(*world, "Creating Channels...."), 0);
  Advance(0.3);  // 3 s after start
  EXPECT_EQ(CountLog("Make sure you have entered strings in AdsLoader NotificationStrings"), 1);
  EXPECT_EQ(CountAdsLog(*world, "Make sure you have entered strings in AdsLoader NotificationStrings"), 1);
  EXPECT_EQ(CountAdsLog(*world, "Creating Channels...."), 1);
  EXPECT_EQ(CountAdsLog(*world, "Channels0 - channel_0 created."), 1);
  EXPECT_EQ(CountAdsLog(*world, "Channels6 - channel_6 created."), 1);
  EXPECT_TRUE(Center().channels().empty());
  Advance(2.0);  // 5 s: registered
  ASSERT_EQ(Center().channels().size(), 7u);
  EXPECT_EQ(Center().channels()[3].id, "channel_3");
  EXPECT_EQ(Center().channels()[3].name, "Default Channel");
  EXPECT_EQ(Center().channels()[3].importance, NotificationImportance::High);
  EXPECT_EQ(Center().channels()[3].description, "Generic notifications");
  EXPECT_EQ(CountAdsLog(*world, "Registering Channels "), 1);
  EXPECT_EQ(CountAdsLog(*world, "Registered Channel channel_6"), 1);
  EXPECT_TRUE(Center().scheduled().empty());
  for (int i = 0; i < 7; ++i) {
    Advance(1.0);
    ASSERT_EQ(Center().scheduled().size(), static_cast<std::size_t>(i + 1)) << "one a second";
    EXPECT_EQ(CountAdsLog(*world, "Notification sent: " + std::to_string(i)), 1);
    EXPECT_EQ(Sent(), i == 6 ? 1 : 0);
  }
  AdsLoader* ads = AdsLoader::instance();
  for (int i = 0; i < 7; ++i) {
    const ScheduledNotification& n = Center().scheduled()[static_cast<std::size_t>(i)];
    EXPECT_EQ(n.channelId, "channel_" + std::to_string(i));
    EXPECT_EQ(n.notification.title, world->app().productName());
    EXPECT_EQ(n.notification.text, ads->NotificationStrings[static_cast<std::size_t>(i)]);
    EXPECT_EQ(n.notification.largeIcon, "icon_0");
    EXPECT_EQ(n.notification.smallIcon, "icon_1");
    const int64_t ahead = n.notification.fireTime - kStartClock;
    EXPECT_EQ(ahead % 3600, 0) << "a whole number of hours";
    EXPECT_GE(ahead / 3600, 36);
    EXPECT_LE(ahead / 3600, 47);
  }
  // The next start schedules nothing more.
  Log::Clear();
  Start();
  Advance(20);
  EXPECT_EQ(CountLog("Make sure you have entered strings"), 1);
  EXPECT_EQ(CountAdsLog(*world, "Creating Channels"), 0);
  EXPECT_EQ(Center().scheduled().size(), 7u);
}

TEST_F(PushNotificationsTest, FeatureOffLogsAndSchedulesNothing) {
  Start("0");
  Advance(20);
  EXPECT_EQ(CountLog("Local Notification"), 0);
  EXPECT_TRUE(Center().channels().empty());
  EXPECT_FALSE(world->prefs().HasKey("NotificationsSent"));
}

TEST_F(PushNotificationsTest, FewerThanSevenTextsStopAtTheFirstMissingOne) {
  Start("1", "one|two||four");
  Advance(20);
  ASSERT_EQ(Center().scheduled().size(), 4u);
  EXPECT_EQ(Center().scheduled()[2].notification.text, "") << "an empty slot is an empty text";
  EXPECT_EQ(CountLog("no text for notification 4"), 1);
  EXPECT_EQ(Sent(), 0);
}

// A start that ends mid-batch leaves some scheduled; the next start
// schedules the whole batch again, replacing them, so seven remain.
TEST_F(PushNotificationsTest, BatchCutShortIsScheduledAgainWithoutDuplicates) {
  Start();
  Advance(8.5);  // three of the seven
  EXPECT_EQ(Center().scheduled().size(), 3u);
  world.reset();  // no quit: the process ended
  Start();
  EXPECT_EQ(Center().scheduled().size(), 3u) << "kept from the start before";
  Advance(20);
  EXPECT_EQ(Center().scheduled().size(), 7u);
  EXPECT_EQ(Sent(), 1);
}

TEST_F(PushNotificationsTest, DueNotificationsAreShownOnceAcrossRestarts) {
  Start();
  Advance(15);
  ASSERT_EQ(Center().scheduled().size(), 7u);
  world.reset();
  Log::Clear();
  // The next launch is two days later: every reminder came due meanwhile.
  Start();
  WallClock::Of(*world).SetFixed(kStartClock + 48 * 3600);
  Advance(1);
  EXPECT_EQ(CountLog("notification on channel_"), 7);
  for (const ScheduledNotification& n : Center().scheduled()) EXPECT_EQ(n.state, NotificationState::Delivered);
  Log::Clear();
  Start();
  WallClock::Of(*world).SetFixed(kStartClock + 72 * 3600);
  Advance(1);
  EXPECT_EQ(CountLog("notification on channel_"), 0);
}

// The application's own start: the first scene makes the ad object and the
// reminder object in one build, before either is alive, and the batch still
// follows the settings (on by default) once the player has accepted.
TEST_F(PushNotificationsTest, TheApplicationsOwnStartSchedulesTheBatch) {
  for (const char* enabled : {"1", "0"}) {
    SCOPED_TRACE(std::string("notifications ") + enabled);
    world.reset();
    RemoveFolder(folder);
    folder = MakeTempFolder("hl-notify-");
    world = std::make_unique<World>(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    MakeGameHooks().install(*world);
    world->app().SetSetting("notifications", enabled);
    WallClock::Of(*world).SetFixed(kStartClock);
    world->scenes().LoadScene(*world->scenes().NameAt(0));
    world->ApplyEndOfFrame();
    Advance(0.5);
    ASSERT_EQ(UiSystem::Of(*world).PressByName(*world, "AcceptButton"), "");
    Advance(20.0);
    const bool on = std::string(enabled) == "1";
    EXPECT_EQ(Sent(), on ? 1 : 0);
    EXPECT_EQ(NotificationCenter::Of(*world).scheduled().size(), on ? 7u : 0u);
  }
}

}  // namespace
}  // namespace hl
