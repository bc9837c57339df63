// The simulated ad networks: events from the delivery thread reach the
// SDK listeners on the main thread in a fixed frame, fills and the seeded
// rate, back-off after failures, how shown ads end per network, the
// paused game while an ad is up, and the banner.
#include "platform/ads/AdServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace hl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One event as the listener got it. Frame, real time and thread are read inside the callback,
// since by the time a test looks at them the world has stepped on.
struct Delivered {
  AdEvent event;
  uint64_t frame;
  double real;
  std::thread::id thread;
};

struct AdServerTest : ::testing::Test {
  explicit AdServerTest(uint64_t seed = 1) : world(WorldOptions{.seed = seed}), server(AdServer::Of(world)) {}

  void Listen(AdNetwork n) {
    server.Sdk(n).SetListener([this](const AdEvent& e) {
      got.push_back({e, world.time().frameCount(), world.time().real(), std::this_thread::get_id()});
    });
  }
  // Adding 0.5 rounds to the nearest frame, because a division by 1/60 can land just under a whole
  // number and the cast would drop a frame. Seconds(0.1) steps 6 frames.
  void Seconds(double s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    for (auto& d : got) out.push_back(AdEventArgs(d.event));
    return out;
  }

  // Must stay above server: members are built in declaration order, and AdServer::Of needs a
  // finished World.
  World world;
  AdServer& server;
  std::vector<Delivered> got;
};

TEST_F(AdServerTest, WorkerEventsRunOnTheMainThreadInAFixedFrame) {
  // Many events from the delivery thread while the main thread steps: each
  // one lands on the main thread, in the frame after its due time.
  const auto main = std::this_thread::get_id();
  server.SetFillRate(AdNetwork::AdMob, AdFormat::Interstitial, 1);
  server.SetLatency(AdNetwork::AdMob, 0.25);
  Listen(AdNetwork::AdMob);
  int counted = 0;
  // The delays run from 0 to 0.995 s, so the 1.5 s below cover the whole set. A callback on
  // another thread would add 0 and leave the count short of 200.
  for (int i = 0; i < 200; ++i) server.Send([&counted, main] { counted += std::this_thread::get_id() == main; }, i * 0.005);
  server.Sdk(AdNetwork::AdMob).Initialize("app");
  server.Sdk(AdNetwork::AdMob).Load(AdFormat::Interstitial);
  Seconds(1.5);
  EXPECT_EQ(counted, 200);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].thread, main);
  EXPECT_EQ(got[0].event.kind, AdEventKind::Loaded);
  // Due at 0.25 s: handed over in frame 15 (0.25 s), run at the start of frame 16.
  EXPECT_EQ(got[0].frame, 16u);
}

TEST(AdServerDesktop, WorkerEventsRunOnTheMainThreadWithoutAJoin) {
  // The desktop does not wait for the worker: events are handed over while
  // the main thread goes on, and still run only on it (the thread
  // sanitizer build checks that nothing else touches the listener's state).
  World world(WorldOptions{.headless = false});
  AdServer& server = AdServer::Of(world);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AppLovin);
  const auto main = std::this_thread::get_id();
  int onMain = 0, elsewhere = 0;
  sdk.SetListener([&](const AdEvent&) { ++(std::this_thread::get_id() == main ? onMain : elsewhere); });
  AdEvent e;
  e.network = AdNetwork::AppLovin;
  e.kind = AdEventKind::Text;
  for (int i = 0; i < 100; ++i) server.Send(e, i * 0.001);
  // Ends once 100 events are in, or after 5000 frames. The short sleep gives the worker real time
  // to hand events over, and the frame limit turns a lost event into a failed check instead of a
  // hang.
  for (int frame = 0; frame < 5000 && onMain + elsewhere < 100; ++frame) {
    world.Step(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(onMain, 100);
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(AdServerTest, FillDecidesTheAnswerAndTheMessage) {
  struct Case {
    const char* fill;
    AdEventKind kind;
    const char* message;
  } cases[] = {{"yes", AdEventKind::Loaded, ""}, {"no", AdEventKind::FailedToLoad, "No fill"}};
  for (const Case& c : cases) {
    // A fresh World for each case, so no loaded ad, back-off or listener carries over from the
    // case before.
    World w;
    AdServer& s = AdServer::Of(w);
    ASSERT_TRUE(s.SetFill(AdNetwork::IronSource, AdFormat::Interstitial, c.fill));
    std::vector<AdEvent> events;
    s.Sdk(AdNetwork::IronSource).SetListener([&](const AdEvent& e) { events.push_back(e); });
    s.Sdk(AdNetwork::IronSource).Initialize("key", {AdFormat::Interstitial});
    s.Sdk(AdNetwork::IronSource).Load(AdFormat::Interstitial);
    w.StepFrames(60, kFrame);
    ASSERT_EQ(events.size(), 1u) << c.fill;
    EXPECT_EQ(events[0].kind, c.kind) << c.fill;
    EXPECT_EQ(events[0].message, c.message) << c.fill;
    EXPECT_EQ(s.Sdk(AdNetwork::IronSource).IsReady(AdFormat::Interstitial), c.kind == AdEventKind::Loaded);
  }
  // A fill is given as "yes", "no" or a rate from 0 to 1 such as "0.5". Other words, numbers
  // outside that range and empty text are refused through the return value.
  for (const char* bad : {"maybe", "1.5", "-0.1", ""})
    EXPECT_FALSE(server.SetFill(AdNetwork::AdMob, AdFormat::Banner, bad)) << bad;
}

// Runs loads on a World with the given seed and notes each event the listener hears, true for
// Loaded and false for another kind. A filled ad is shown and finished at once from inside the
// listener, which frees the slot for the next load.
std::vector<bool> RateOutcomes(uint64_t seed) {
  World w(WorldOptions{.seed = seed});
  AdServer& s = AdServer::Of(w);
  s.SetFill(AdNetwork::AdMob, AdFormat::Rewarded, "0.5");
  s.SetLatency(AdNetwork::AdMob, 0);
  std::vector<bool> out;
  AdNetworkSdk& sdk = s.Sdk(AdNetwork::AdMob);
  sdk.Initialize("app");
  sdk.SetListener([&](const AdEvent& e) {
    out.push_back(e.kind == AdEventKind::Loaded);
    if (e.kind == AdEventKind::Loaded) {
      sdk.Show(AdFormat::Rewarded);
      s.Finish();
    }
  });
  // At most 400 steps of 0.5 s, so 200 s, which leaves room for the waits after failed loads. The
  // size is looked at between steps, so the list may end longer than 12; the caller therefore asks
  // for at least 12.
  for (int i = 0; i < 400 && out.size() < 12; ++i) {
    if (s.slot(AdNetwork::AdMob, AdFormat::Rewarded).state == AdServer::Slot::State::Empty) sdk.Load(AdFormat::Rewarded);
    w.Step(0.5);
  }
  return out;
}

TEST(AdServerRate, ARateDrawsOnTheSeededGenerator) {
  // Two worlds with the same seed must give the same list. With a generator shared between worlds,
  // the second run would go on where the first stopped and differ.
  std::vector<bool> a = RateOutcomes(7), b = RateOutcomes(7);
  ASSERT_GE(a.size(), 12u);
  EXPECT_EQ(a, b);
  int fills = 0;
  for (bool f : a) fills += f;
  EXPECT_GT(fills, 0);
  EXPECT_LT(fills, static_cast<int>(a.size()));
}

TEST_F(AdServerTest, FailedLoadsBackOffDoublingUpToTheCap) {
  // The adapter asks again at once after every failure; the server spaces
  // the requests out: 2, 4, 8, ... s, never more than the cap.
  server.SetLatency(AdNetwork::AppLovin, 0);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AppLovin);
  sdk.Initialize("");
  std::vector<double> answers;
  sdk.SetListener([&](const AdEvent& e) {
    answers.push_back(world.time().real());
    // This network reports through text, so a failure is known by its prefix; rfind from position
    // 0 matches at the start alone. The new load is asked for while the failure is still being
    // delivered, and the server has to hold it back.
    if (e.text.rfind("LOADFAILED", 0) == 0) sdk.Load(AdFormat::Interstitial);
  });
  sdk.Load(AdFormat::Interstitial);
  while (answers.size() < 9 && world.time().real() < 400) world.Step(0.1);
  ASSERT_EQ(answers.size(), 9u);
  // Nine answers give eight gaps. The wait doubles from 2 s to 32 s, and the next doubling, 64, is
  // cut to 60. Together they take 242 s, inside the 400 s limit of the loop.
  const double expected[] = {2, 4, 8, 16, 32, 60, 60, 60};
  // The world moves in steps of 0.1 s and an answer is seen on a step, so a gap may be off by
  // about two steps.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(answers[i + 1] - answers[i], expected[i], 0.21) << i;

  // A fill resets the back-off: the next request after it goes out at once.
  server.SetFillRate(AdNetwork::AppLovin, AdFormat::Interstitial, 1);
  answers.clear();
  // 61 * 60 / 6 is 610 steps of 0.1 s, so 61 s: just longer than the 60 s cap, which is the
  // longest the retry asked for by the listener can still have to wait.
  world.StepFrames(61 * 60 / 6, 0.1);  // the pending retry is answered with a fill
  ASSERT_FALSE(answers.empty());
  // The loaded ad has to be shown and ended first, because a load while the slot still holds an ad
  // is not sent.
  ASSERT_TRUE(sdk.Show(AdFormat::Interstitial));
  server.Finish();
  double shown = world.time().real();
  answers.clear();
  sdk.Load(AdFormat::Interstitial);
  world.StepFrames(5, 0.1);
  ASSERT_FALSE(answers.empty());
  EXPECT_LT(answers.back() - shown, 0.35);
}

TEST_F(AdServerTest, ALoadWhileLoadingOrLoadedIsNotSentAgain) {
  server.SetFillRate(AdNetwork::AdMob, AdFormat::Interstitial, 1);
  Listen(AdNetwork::AdMob);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AdMob);
  sdk.Initialize("app");
  // The first call sends a request and the next four find it under way. The sixth call, a second
  // later, finds the ad already loaded, so six calls bring one event.
  for (int i = 0; i < 5; ++i) sdk.Load(AdFormat::Interstitial);
  Seconds(1);
  sdk.Load(AdFormat::Interstitial);
  Seconds(1);
  EXPECT_EQ(got.size(), 1u);
}

// How a shown ad ends, per network and format, in the events each speaks.
TEST_F(AdServerTest, EndingsSpeakEachNetworksEvents) {
  struct Case {
    AdNetwork network;
    AdFormat format;
    // "finish", "close" or "fail": how the ad is made to end once it is up.
    std::string how;
    std::vector<std::string> events;
  } cases[] = {
      {AdNetwork::AdMob, AdFormat::Rewarded, "finish",
       {"admob rewarded opening", "admob rewarded started", "admob rewarded rewarded: 10 coins", "admob rewarded closed"}},
      {AdNetwork::AdMob, AdFormat::Rewarded, "close",
       {"admob rewarded opening", "admob rewarded started", "admob rewarded closed"}},
      {AdNetwork::AdMob, AdFormat::Interstitial, "finish",
       {"admob interstitial opening", "admob interstitial closed"}},
      {AdNetwork::AppLovin, AdFormat::Rewarded, "finish",
       {"applovin rewarded text: DISPLAYEDREWARDED", "applovin rewarded text: VIDEOBEGAN",
        "applovin rewarded text: VIDEOSTOPPED", "applovin rewarded text: REWARDAPPROVEDINFO|10|coins",
        "applovin rewarded text: HIDDENREWARDED"}},
      {AdNetwork::AppLovin, AdFormat::Rewarded, "close",
       {"applovin rewarded text: DISPLAYEDREWARDED", "applovin rewarded text: VIDEOBEGAN",
        "applovin rewarded text: VIDEOSTOPPED", "applovin rewarded text: USERCLOSEDEARLY",
        "applovin rewarded text: HIDDENREWARDED"}},
      {AdNetwork::AppLovin, AdFormat::Interstitial, "fail",
       {"applovin interstitial text: DISPLAYEDINTER", "applovin interstitial text: DISPLAYFAILEDINTER|No fill"}},
      {AdNetwork::IronSource, AdFormat::Interstitial, "finish",
       {"ironsource interstitial opening", "ironsource interstitial show succeeded", "ironsource interstitial closed"}},
      {AdNetwork::IronSource, AdFormat::Rewarded, "finish",
       {"ironsource rewarded opening", "ironsource rewarded started", "ironsource rewarded availability changed",
        "ironsource rewarded ended", "ironsource rewarded rewarded", "ironsource rewarded closed"}},
      {AdNetwork::IronSource, AdFormat::Rewarded, "fail",
       {"ironsource rewarded opening", "ironsource rewarded started", "ironsource rewarded availability changed",
        "ironsource rewarded show failed: No fill"}},
  };
  for (const Case& c : cases) {
    World w;
    AdServer& s = AdServer::Of(w);
    s.SetFillRate(c.network, c.format, 1);
    AdNetworkSdk& sdk = s.Sdk(c.network);
    sdk.Initialize("id");
    sdk.Load(c.format);
    w.StepFrames(60, kFrame);
    std::vector<std::string> events;
    // The listener is set after the load has been answered, so the Loaded event stays out of the
    // list and it begins with the show.
    sdk.SetListener([&](const AdEvent& e) {
      // Of the availability reports, just the one saying that the ad is gone belongs to the
      // expected events; one saying that an ad is available is dropped.
      if (e.kind != AdEventKind::AvailabilityChanged || !e.available) events.push_back(AdEventArgs(e));
    });
    ASSERT_TRUE(sdk.Show(c.format)) << AdEventArgs({c.network, c.format});
    // Two frames, because an event is handed over in one frame and run at the start of the next.
    // The opening events are thus in the list before the ending adds its own.
    w.StepFrames(2, kFrame);
    EXPECT_EQ(s.ShowingText(), std::string(AdNetworkName(c.network)) + " " + AdFormatName(c.format));
    // A value of how other than "finish" or "close" ends in Fail. Each ending returns true when
    // there was an ad to end.
    ASSERT_TRUE(c.how == "finish" ? s.Finish() : c.how == "close" ? s.Close() : s.Fail());
    w.StepFrames(2, kFrame);
    EXPECT_EQ(events, c.events) << c.how << " " << AdNetworkName(c.network) << " " << AdFormatName(c.format);
    EXPECT_FALSE(s.showing());
  }
}

TEST_F(AdServerTest, ZoneResultsAndUnknownZones) {
  server.SetFillRate(AdNetwork::Tessel, AdFormat::Rewarded, 1);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::Tessel);
  sdk.Initialize("game", false);
  EXPECT_FALSE(sdk.IsInitialized());  // one round trip first
  Seconds(2);
  EXPECT_TRUE(sdk.IsInitialized());
  // No Load call was made: this network's zones start filling once it is initialised, and
  // readiness is kept per zone name.
  EXPECT_TRUE(sdk.IsReady(kRewardedZone));
  EXPECT_FALSE(sdk.IsReady(kInterstitialZone));  // no fill
  EXPECT_FALSE(sdk.IsReady("banner"));
  EXPECT_FALSE(sdk.Show("banner", [](AdShowResult) {}));
  std::vector<AdShowResult> results;
  // In the order of the results checked below: a finished ad gives Finished, one closed early
  // gives Skipped and one that breaks gives Failed.
  const std::function<bool()> ends[] = {[&] { return server.Finish(); }, [&] { return server.Close(); },
                                        [&] { return server.Fail(); }};
  for (const auto& end : ends) {
    Seconds(2);  // the zone refills by itself
    ASSERT_TRUE(sdk.Show(kRewardedZone, [&](AdShowResult r) { results.push_back(r); }));
    EXPECT_TRUE(sdk.IsShowing());
    EXPECT_TRUE(end());
    // Six frames, enough for the result to reach its callback before the next ad is shown.
    Seconds(0.1);
  }
  EXPECT_EQ(results, (std::vector<AdShowResult>{AdShowResult::Finished, AdShowResult::Skipped, AdShowResult::Failed}));

  // A zone whose refill found no fill keeps asking, and fills once the
  // network has ads again.
  server.SetFillRate(AdNetwork::Tessel, AdFormat::Rewarded, 0);  // the refill after the last show fails
  Seconds(10);
  EXPECT_FALSE(sdk.IsReady(kRewardedZone));
  server.SetFillRate(AdNetwork::Tessel, AdFormat::Rewarded, 1);
  // Just time passes between the new rate and the check, with no call to load, so the fill has to
  // come from the zone's own retry.
  Seconds(20);
  EXPECT_TRUE(sdk.IsReady(kRewardedZone));
}

TEST_F(AdServerTest, AFullScreenAdHoldsTheGameClockAndSound) {
  server.SetFillRate(AdNetwork::AdMob, AdFormat::Interstitial, 1);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AdMob);
  sdk.Initialize("app");
  sdk.Load(AdFormat::Interstitial);
  Seconds(1);
  // A scale other than 1, so that putting back a plain 1 instead of the game's own value would
  // show in the checks after the close.
  world.time().SetScale(0.5f);
  ASSERT_TRUE(sdk.Show(AdFormat::Interstitial));
  double before = world.time().now();
  Seconds(2);
  EXPECT_DOUBLE_EQ(world.time().now(), before);
  EXPECT_TRUE(AudioSystem::Of(world).muted());
  server.Close();
  Seconds(1);
  EXPECT_FLOAT_EQ(world.time().scale(), 0.5f);
  EXPECT_FALSE(AudioSystem::Of(world).muted());
  // One real second at scale 0.5 moves the game clock by 0.5 s. The tolerance leaves about two
  // frames for the close to take effect.
  EXPECT_NEAR(world.time().now() - before, 0.5, 0.02);
}

// The game may change its scale while the ad is up (a restart sets 1 after
// a failure's freeze, a pause sets 0): the clock stands still until the ad
// closes, then runs at the scale asked for last.
TEST_F(AdServerTest, AScaleAskedForUnderAnAdAppliesWhenItCloses) {
  struct Case {
    float before;
    std::vector<float> asked;  // under the ad, in order
    float after;
  };
  // The second case is a pause asked for under the ad, which must outlast it. The third asks twice
  // and the last value, 1, wins. The fourth asks for nothing, so the 0.5 from before the ad comes
  // back.
  const Case cases[] = {{0.0f, {1.0f}, 1.0f}, {1.0f, {0.0f}, 0.0f}, {1.0f, {0.0f, 1.0f}, 1.0f}, {0.5f, {}, 0.5f}};
  server.SetFillRate(AdNetwork::AdMob, AdFormat::Interstitial, 1);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AdMob);
  sdk.Initialize("app");
  for (const Case& c : cases) {
    // The second case leaves the scale at 0, so the third loads its ad while the game clock stands
    // still: loading has to run on real time.
    sdk.Load(AdFormat::Interstitial);
    Seconds(1);
    world.time().SetScale(c.before);
    ASSERT_TRUE(sdk.Show(AdFormat::Interstitial));
    double before = world.time().now();
    for (float s : c.asked) {
      world.time().SetScale(s);
      Seconds(0.5);
    }
    EXPECT_DOUBLE_EQ(world.time().now(), before) << "the clock stands still under the ad";
    EXPECT_EQ(world.time().effectiveScale(), 0.0f);
    server.Close();
    Seconds(1);
    EXPECT_FLOAT_EQ(world.time().scale(), c.after);
    EXPECT_FLOAT_EQ(world.time().effectiveScale(), c.after);
    // After exactly one real second the distance moved equals the scale itself: 0 for a pause, 0.5
    // for half speed. The tolerance is a little more than one frame at full speed.
    EXPECT_NEAR(world.time().now() - before, c.after, 0.02);
  }
}

TEST_F(AdServerTest, ShownAdsEndByThemselvesUnlessTheyWait) {
  server.SetFillRate(AdNetwork::IronSource, AdFormat::Rewarded, 1);
  ASSERT_TRUE(world.app().SetSetting("ads.ending", "finish"));
  ASSERT_TRUE(world.app().SetSetting("ads.video.seconds", "3"));
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::IronSource);
  sdk.Initialize("key", {AdFormat::Rewarded});
  Seconds(1);
  ASSERT_TRUE(sdk.Show(AdFormat::Rewarded));
  Seconds(1);
  // One of the three seconds is gone. The countdown runs on real time, since the game clock is
  // stopped while the ad is up.
  EXPECT_NEAR(server.RemainingSeconds(), 2, 0.05);
  // 3.1 s after the show, just past the set length, the ad has ended without a call to Finish.
  Seconds(2.1);
  EXPECT_FALSE(server.showing());
  // An unknown ending is refused by the setting itself, which returns false.
  EXPECT_FALSE(world.app().SetSetting("ads.ending", "later"));
}

TEST_F(AdServerTest, TheBannerIsMovedShownHiddenAndDestroyed) {
  server.SetFillRate(AdNetwork::AdMob, AdFormat::Banner, 1);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AdMob);
  sdk.CreateBanner("unit", BannerPosition::Bottom);
  sdk.LoadBanner();
  // Hidden before the load is answered: the ad that arrives during the next second must not bring
  // the banner up.
  sdk.HideBanner();
  Seconds(1);
  EXPECT_TRUE(server.banners().empty());
  // The position is changed once while hidden and once while visible. The second move must alter
  // the banner already on screen, so the list still holds one, at the bottom.
  sdk.SetBannerPosition(BannerPosition::TopLeft);
  sdk.ShowBanner();
  sdk.SetBannerPosition(BannerPosition::Bottom);
  ASSERT_EQ(server.banners().size(), 1u);
  EXPECT_EQ(server.banners()[0].position, BannerPosition::Bottom);
  sdk.DestroyBanner();
  // Showing after a destroy has no banner to bring back, so the list stays empty.
  sdk.ShowBanner();
  EXPECT_TRUE(server.banners().empty());
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST(AdServerNative, NativeAdsCarryTheirPartsAndARatingOrNone) {
  struct Case {
    const char* fill;
    const char* rating;
    AdEventKind kind;
    // Empty for an ad without a rating. The "no" case has no ad to compare it with, so its value
    // is not read.
    std::optional<double> stars;
  } cases[] = {
      {"yes", "4", AdEventKind::Loaded, 4.0},
      {"yes", "none", AdEventKind::Loaded, std::nullopt},
      {"no", "4", AdEventKind::FailedToLoad, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fill) + " " + c.rating);
    World w;
    AdServer& s = AdServer::Of(w);
    ASSERT_TRUE(w.app().SetSetting("ads.fill.admob.native", c.fill));
    ASSERT_TRUE(w.app().SetSetting("ads.native.rating", c.rating));
    ASSERT_TRUE(w.app().SetSetting("ads.native.headline", "Find the bag"));
    AdNetworkSdk& sdk = s.Sdk(AdNetwork::AdMob);
    std::vector<AdEvent> got;
    // A native load takes its own callback with the call instead of going through SetListener.
    sdk.LoadNativeAd("unit", {}, [&](const AdEvent& e) { got.push_back(e); });
    w.StepFrames(60);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, c.kind);
    // The native part is there exactly when the event is Loaded, so a listener must check for it
    // before reading the ad's fields.
    ASSERT_EQ(got[0].native.has_value(), c.kind == AdEventKind::Loaded);
    if (got[0].native) {
      EXPECT_EQ(got[0].native->headline, "Find the bag");
      EXPECT_EQ(got[0].native->starRating, c.stars);
      EXPECT_FALSE(got[0].native->images.empty());
      EXPECT_FALSE(got[0].native->callToAction.empty());
      EXPECT_FALSE(got[0].native->store.empty());
    } else {
      EXPECT_EQ(got[0].message, "No fill");
    }
    // Each load answers with one ad; the next load is sent again.
    sdk.LoadNativeAd("unit", {}, [&](const AdEvent& e) { got.push_back(e); });
    // Three times the frames of the first load, because in the "no" case this request follows a
    // failure and has its back-off to wait out before it is answered.
    w.StepFrames(60 * 3);
    EXPECT_EQ(got.size(), 2u);
  }
  World w;
  // A rating is a number in range or "none". 6 is too high and "lots" is neither, so both are
  // refused.
  EXPECT_FALSE(w.app().SetSetting("ads.native.rating", "6"));
  EXPECT_FALSE(w.app().SetSetting("ads.native.rating", "lots"));
}

}  // namespace
}  // namespace hl
