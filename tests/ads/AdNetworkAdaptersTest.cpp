// The four network adapters over the simulated networks, started as the
// game starts them: empty and filled networks with their debug lines and
// reloads, the AppLovin event texts (malformed ones included), the zones
// and `isNative`, the IronSource events, the banner, and the identifiers
// and key kept out of the logs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>
#include <string>

#include "ads/ApplovinController.h"
#include "ads/FilesAdsManager.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "ads/TesselAdsHelper.h"
#include "ads/TestCalling.h"
#include "app/GameSetup.h"
#include "platform/ads/AdServer.h"
#include "platform/core/Log.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Drives the four ad adapters through a scenario runner, mixing command lines, which set fills,
// end ads and move time on, with direct calls on the adapters. The fixture's constructor writes
// the settings, Start sets the fills and starts the scene, and the adapters' instances are used
// after that. Results come back from the debug panel's text, the global log, the simulated
// server's slots and runner queries. The cases of a table share one running game, so each has to
// leave the slots and the FreeCash flag ready for the next.
const std::string kSdkKey(86, 'k');

// The settings are written at construction and the scene starts later, in Start, so a test can
// still override a setting between the two. The log and isNative are shared by the whole process,
// so they are reset here or one test would see what another left.
struct AdaptersTest : ::testing::Test {
  explicit AdaptersTest(bool headless = true) : runner(MakeGameHooks(), {.headless = headless}) {
    Log::Clear();
    TesselAdsHelper::isNative = false;
    for (const char* line : {"setting ads.debug 1", "setting ads.id.AdmobAppId admob-app-secret",
                             "setting ads.id.TesselAdId tessel-game-secret", "setting ads.id.IronSourceAdId iron-secret",
                             "setting reachable 1"})
      Line(line);
    // The key is registered as a setting like the identifiers above, because the last log test
    // searches all output for these same values.
    Line("setting ads.applovin.key " + kSdkKey);
  }
  // Starts the game's objects; the networks answer as `fills` says first.
  void Start(const std::string& fill) {
    // Twelve lines, four networks by three formats, go in before the start, so the first loads are
    // already answered with this fill.
    for (const char* net : {"admob", "applovin", "tessel", "ironsource"})
      for (const char* format : {"interstitial", "rewarded", "banner"})
        Line(std::string("ads fill ") + net + " " + format + " " + fill);
    Line("start EngineDemo");
    Line("advance 2");  // start-up and the first loads are answered
  }
  void Line(const std::string& line) { runner.RunLine(line, 0, out); }
  std::string AdsLog() {
    // The panel is looked up on every call, because it does not exist before the start and a scene
    // load may replace it. Without a panel the text reads as empty.
    TestCalling* panel = runner.world().FindObjectOfType<TestCalling>();
    return panel && panel->DebugText ? panel->DebugText->text : std::string();
  }
  // Searches everything the panel has gathered so far, so a line from an earlier step matches too.
  // Where a line must be new, the tests take the text's length beforehand and look past it.
  bool Shows(const std::string& line) { return AdsLog().find(line) != std::string::npos; }
  int Balance() { return std::stoi(runner.Query("GameManager.Currency")); }
  AdServer& server() { return AdServer::Of(runner.world()); }
  // Asks the simulated server's slot, not the adapter, so it shows whether a load was really
  // requested.
  bool Loading(AdNetwork n, AdFormat f) { return server().slot(n, f).state == AdServer::Slot::State::Loading; }

  ScenarioRunner runner;
  std::ostringstream out;
};

// Checks that a request with no ad returns false, writes its exact debug line or none, and starts
// a new load where the adapter is meant to do so itself.
TEST_F(AdaptersTest, EmptyNetworksRefuseWithTheirLinesAndReload) {
  Start("no");
  struct Case {
    const char* name;
    std::function<bool()> request;
    const char* line;  // nullptr: no line
    AdNetwork network;
    AdFormat format;
    bool reloads;
  } cases[] = {
      {"admob interstitial", [] { return GoogleMobileAdsDemoScript::instance()->_ShowInterstitial(); },
       "Admob interstitial not available yet.", AdNetwork::AdMob, AdFormat::Interstitial, true},
      {"admob rewarded", [] { return GoogleMobileAdsDemoScript::instance()->_ShowRewardBasedVideo(); }, nullptr,
       AdNetwork::AdMob, AdFormat::Rewarded, true},
      {"applovin interstitial", [] { return ApplovinController::instance()->_ShowInterstitial(); },
       "AppLovin interstitial not available yet.", AdNetwork::AppLovin, AdFormat::Interstitial, true},
      {"applovin rewarded", [] { return ApplovinController::instance()->_ShowRewardedInterstitial(); }, nullptr,
       AdNetwork::AppLovin, AdFormat::Rewarded, true},
      {"tessel video", [] { return TesselAdsHelper::_ShowAd("video"); },
       "Tessel zoneID = video interstitial not available yet.", AdNetwork::Tessel, AdFormat::Interstitial, false},
      {"tessel rewardedVideo", [] { return TesselAdsHelper::_ShowAd("rewardedVideo"); },
       "Tessel zoneID != video interstitial not available yet.", AdNetwork::Tessel, AdFormat::Rewarded, false},
      {"ironsource interstitial", [] { return FilesAdsManager::instance()->_showInterstitialAd(); },
       "IronSource interstitial not available yet.", AdNetwork::IronSource, AdFormat::Interstitial, true},
      {"ironsource rewarded", [] { return FilesAdsManager::instance()->_showRewardedVideoAd(); }, nullptr,
       AdNetwork::IronSource, AdFormat::Rewarded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line("advance 70");  // past any back-off: nothing is loading
    // The zone network and IronSource's rewarded video look after themselves.
    if (c.reloads) {
      // The slot must be idle here, or the check after the request could be met by a load that was
      // already under way.
      ASSERT_FALSE(Loading(c.network, c.format));
    }
    std::string before = AdsLog();
    EXPECT_FALSE(c.request());
    // The panel's text grows at its end, so cutting off the old length leaves just what this
    // request wrote.
    std::string added = AdsLog().substr(before.size());
    // Compares for equality, so an extra line fails as well as a missing one. The panel puts a
    // line break before each entry, hence the leading "\n"; a nullptr line expects no new text at
    // all.
    EXPECT_EQ(added, c.line ? std::string("\n") + c.line : std::string());
    if (c.reloads) {
      // No frame runs between the request and this check, so the reload has to be asked for inside
      // the request.
      EXPECT_TRUE(Loading(c.network, c.format));
    }
  }
  // These lines come from the failed loads, not from the refusals above. Some handlers write to
  // the log and others to the panel, so both are searched.
  EXPECT_TRUE(Log::Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
  EXPECT_TRUE(Shows("Google Mobile Rewarded Ad Failed To Load Event Received: admob rewarded failed to load: No fill"));
  EXPECT_TRUE(Log::Contains("FilesAdsManager --> Callback: InterstitialAdLoadFailedEvent() - Error: No fill"));
  EXPECT_TRUE(Shows("IronSource Rewarded Ad Availability Changed False Event Received."));
  EXPECT_TRUE(Shows("AppLoving Ads Event - LOADFAILEDINTER|No fill"));
}

// Walks ads from request to end and checks that money arrives for a rewarded video that finished,
// and not for an interstitial or for a video closed early, skipped or failed.
TEST_F(AdaptersTest, FilledNetworksShowAndPayOnlyForAWatchedRewardedVideo) {
  Start("yes");
  struct Case {
    const char* name;
    std::function<bool()> request;
    const char* showing;
    // The word given to the runner's "ads" command to end the showing ad: finish, close or fail.
    const char* end;
    bool pays;
    const char* line;  // a debug line the ad's events leave
  } cases[] = {
      {"admob interstitial", [] { return GoogleMobileAdsDemoScript::instance()->_ShowInterstitial(); },
       "admob interstitial", "finish", false, "Google Mobile Interstitial Ad Close Event Received: "},
      {"admob rewarded", [] { return GoogleMobileAdsDemoScript::instance()->_ShowRewardBasedVideo(); },
       "admob rewarded", "finish", true, "Google Mobile Rewarded Ad Give Reward Event Received: "},
      {"admob rewarded closed early", [] { return GoogleMobileAdsDemoScript::instance()->_ShowRewardBasedVideo(); },
       "admob rewarded", "close", false, "Google Mobile Rewarded Ad Closed Event Received: "},
      {"applovin interstitial", [] { return ApplovinController::instance()->_ShowInterstitial(); },
       "applovin interstitial", "finish", false, "AppLoving Ads Event - HIDDENINTER"},
      {"applovin rewarded", [] { return ApplovinController::instance()->_ShowRewardedInterstitial(); },
       "applovin rewarded", "finish", true, "AppLovin Event Received: REWARDAPPROVEDINFO|10|coins"},
      {"tessel video", [] { return TesselAdsHelper::_ShowAd("video"); }, "tessel interstitial", "finish", false,
       "Tessel Ad Shown Successfully."},
      {"tessel rewardedVideo", [] { return TesselAdsHelper::_ShowAd("rewardedVideo"); }, "tessel rewarded", "finish",
       true, "Tessel Ad Shown Successfully."},
      {"tessel rewardedVideo skipped", [] { return TesselAdsHelper::_ShowAd("rewardedVideo"); }, "tessel rewarded",
       "close", false, "Tessel Ad Skipped - No Reward."},
      {"tessel rewardedVideo failed", [] { return TesselAdsHelper::_ShowAd("rewardedVideo"); }, "tessel rewarded",
       "fail", false, "Tessel Ad Failed To Show."},
      {"ironsource interstitial", [] { return FilesAdsManager::instance()->_showInterstitialAd(); },
       "ironsource interstitial", "finish", false, "IronSource Interstitial Ad Close Event Received."},
      {"ironsource rewarded", [] { return FilesAdsManager::instance()->_showRewardedVideoAd(); }, "ironsource rewarded",
       "finish", true, "IronSource Rewarded Ad Give Reward Event Received."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line("advance 3");  // the used slots have reloaded
    // Marks a free-cash reward as owed, for interstitials too, so those cases show that the flag
    // alone does not pay.
    Line("pref set FreeCash int 1");
    int balance = Balance();
    std::string before = AdsLog();
    ASSERT_TRUE(c.request());
    // The show, and later the end, reach the adapters while frames run, so two are run before each
    // query.
    Line("frames 2");
    // The query prints a string in quotes and nothing showing as null, so the expected name is
    // wrapped in quotes here.
    EXPECT_EQ(runner.Query("ads.showing"), std::string("\"") + c.showing + "\"");
    Line(std::string("ads ") + c.end);
    Line("frames 2");
    EXPECT_EQ(runner.Query("ads.showing"), "null");
    // Compares the difference, because the balance keeps growing over the table: after two paid
    // cases it is 200 higher, yet each case still sees 100.
    EXPECT_EQ(Balance() - balance, c.pays ? 100 : 0);
    // Searching from the old length matters because two cases share a line: "Tessel Ad Shown
    // Successfully." from the finished interstitial must not satisfy the rewarded video that
    // follows it.
    EXPECT_NE(AdsLog().find(c.line, before.size()), std::string::npos) << AdsLog().substr(before.size());
    // An unpaid case leaves its reward owed, so the flag is cleared before the next case.
    Line("pref set FreeCash int 0");
  }
  // The last zone request in the table was for "rewardedVideo", which leaves the flag false.
  EXPECT_FALSE(TesselAdsHelper::isNative);
}

// Feeds event texts straight to the adapter's handler, so the parsing is tested without a network
// event. An approved reward needs exactly three fields with a number in the second; the payment is
// 100 whatever the amount says, for 10 and for 2.5 alike.
TEST_F(AdaptersTest, AppLovinEventTexts) {
  Start("no");
  struct Case {
    const char* text;
    bool paid;
    const char* error;  // a fragment of the engine's error line, or nullptr
  } cases[] = {
      {"REWARDAPPROVEDINFO|10|coins", true, nullptr},
      {"REWARDAPPROVEDINFO|2.5|gems", true, nullptr},
      {"REWARDAPPROVEDINFO|10", false, "wants MARKER|AMOUNT|CURRENCY"},
      {"REWARDAPPROVEDINFO", false, "wants MARKER|AMOUNT|CURRENCY"},
      {"REWARDAPPROVEDINFO|ten|coins", false, "wants MARKER|AMOUNT|CURRENCY"},
      {"REWARDAPPROVEDINFO||coins", false, "wants MARKER|AMOUNT|CURRENCY"},
      {"REWARDAPPROVEDINFO|10|coins|extra", false, "fields after the currency"},
      {"HIDDENREWARDED", false, nullptr},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Line("advance 70");
    // With the networks empty and the back-off over, the slot is idle, so a load seen after the
    // event was started by that event.
    ASSERT_FALSE(Loading(AdNetwork::AppLovin, AdFormat::Rewarded));
    Line("pref set FreeCash int 1");
    int balance = Balance();
    // Marks where this case's log begins, so an error line from an earlier malformed text is not
    // counted again.
    std::size_t logFrom = Log::NextSequence();
    std::string before = AdsLog();
    ApplovinController::instance()->onAppLovinEventReceived(c.text);
    std::string added = AdsLog().substr(before.size());
    // rfind with position 0 tests for a prefix: whatever the text, even a malformed one, the panel
    // first echoes it unchanged.
    EXPECT_EQ(added.rfind(std::string("\nAppLoving Ads Event - ") + c.text, 0), 0u) << added;
    // The second panel line appears just for a reward that parsed, so a rejected text leaves the
    // echo without it.
    EXPECT_EQ(added.find("AppLovin Event Received: ") != std::string::npos, c.paid) << added;
    EXPECT_EQ(Balance() - balance, c.paid ? 100 : 0);
    EXPECT_EQ(Loading(AdNetwork::AppLovin, AdFormat::Rewarded), c.paid);  // the next one is asked for
    std::vector<LogLine> lines;
    Log::LinesSince(logFrom, lines);
    bool errored = false;
    for (const LogLine& l : lines)
      if (l.level == LogLevel::Error && c.error && l.text.find(c.error) != std::string::npos) errored = true;
    EXPECT_EQ(errored, c.error != nullptr);
    Line("pref set FreeCash int 0");
  }
  // Without network reachability an approved reward pays nothing.
  Line("setting reachable 0");
  // The reward is owed and the text is well formed, so the missing reachability is what holds the
  // payment back.
  Line("pref set FreeCash int 1");
  int balance = Balance();
  ApplovinController::instance()->onAppLovinEventReceived("REWARDAPPROVEDINFO|10|coins");
  EXPECT_EQ(Balance(), balance);
  EXPECT_TRUE(Shows("AppLoving Ads Event - REWARDAPPROVEDINFO|10|coins"));
}

// Follows isNative through shown, refused, finished and skipped ads, then covers an unknown zone
// and the callbacks of a show. The steps build on each other: each fill and each ended ad decides
// what the next request finds loaded.
TEST_F(AdaptersTest, ZonesAndIsNative) {
  Start("yes");
  // The search stops after "0." because the digits that follow depend on how long the start took.
  EXPECT_NE(AdsLog().find("Tessel Ads was initialized in 0."), std::string::npos) << AdsLog();
  // isNative follows the last request, shown or not.
  Line("ads fill tessel rewarded no");
  ASSERT_TRUE(TesselAdsHelper::_ShowAd("rewardedVideo"));  // the one loaded at start
  EXPECT_FALSE(TesselAdsHelper::isNative);
  Line("ads close");
  // Gives the slot time to ask again after the close; the rewarded network now answers no, which
  // is what makes the later "rewardedVideo" request fail.
  Line("advance 3");
  EXPECT_TRUE(TesselAdsHelper::_ShowAd("video"));
  EXPECT_TRUE(TesselAdsHelper::isNative);
  Line("ads finish");
  Line("frames 2");
  EXPECT_FALSE(TesselAdsHelper::isNative);  // a finished interstitial clears it
  Line("advance 1");
  ASSERT_TRUE(TesselAdsHelper::_ShowAd("video"));
  Line("ads close");  // skipped: isNative stays
  Line("frames 2");
  EXPECT_TRUE(TesselAdsHelper::isNative);
  Line("advance 3");
  // Refused, since the reload found no ad, yet the request still turns isNative from true to
  // false.
  EXPECT_FALSE(TesselAdsHelper::_ShowAd("rewardedVideo"));
  EXPECT_FALSE(TesselAdsHelper::isNative);

  // An unknown zone is never ready; the request says so and pays nothing.
  std::size_t logFrom = Log::NextSequence();
  EXPECT_FALSE(TesselAdsHelper::_ShowAd("banner"));
  EXPECT_TRUE(Shows("Tessel zoneID != video interstitial not available yet."));
  // The underscore form returns whether an ad was shown; this one returns nothing, so its refusal
  // is looked for in the log.
  TesselAdsHelper::ShowAd("banner");
  std::vector<LogLine> lines;
  Log::LinesSince(logFrom, lines);
  bool unknown = false, notReady = false;
  for (const LogLine& l : lines) {
    // The flags gather over all new lines, as the two messages may come in either order and among
    // others. The first is matched by a fragment, the second as the whole line.
    unknown |= l.text.find("unknown zone \"banner\"") != std::string::npos;
    notReady |= l.text == "Unable to show ad. The ad placement zone banner is not ready.";
  }
  EXPECT_TRUE(unknown);
  EXPECT_TRUE(notReady);
  EXPECT_EQ(runner.Query("ads.showing"), "null");

  // The callbacks of a show run with its result, the continuation last.
  std::string calls;
  // Each callback adds its own word to one string, so a single comparison checks both which result
  // ran and in what order. The lambdas hold calls by reference, so the ad has to end before the
  // test returns.
  TesselAdsHelper::ShowAd("", [&] { calls += "finished "; }, [&] { calls += "skipped "; },
                          [&] { calls += "failed "; }, [&] { calls += "continue"; });
  Line("ads close");
  Line("frames 2");
  // "skipped continue" also rules out the finished and failed callbacks, whose words would show up
  // in the string.
  EXPECT_EQ(calls, "skipped continue");
}

TEST_F(AdaptersTest, TesselStartUpWithoutAGameId) {
  // Replaces the fixture's identifier before Start, while the start-up can still see the change.
  Line("setting ads.id.TesselAdId \"\"");
  Start("yes");
  EXPECT_TRUE(Shows("The game ID value is not set. A valid game ID is required to initialize Tessel Ads."));
  EXPECT_FALSE(TesselAdsHelper::isInitialized());
  // Refused although the networks are set to fill: without initialization a fill does not help.
  EXPECT_FALSE(TesselAdsHelper::_ShowAd("video"));
}

// Takes IronSource through its start-up events, a closed interstitial, a video that fails to show,
// and the two void requests with nothing loaded. Start fills all networks, and later steps switch
// single formats to no.
TEST_F(AdaptersTest, IronSourceEvents) {
  Start("yes");
  EXPECT_TRUE(Shows("IronSource Interstitial Ad Ready Event Received."));
  EXPECT_TRUE(Shows("IronSource Rewarded Ad Availability Changed True Event Received."));
  EXPECT_TRUE(Log::Contains("FilesAdsManager --> Callback: RewardedVideoAvailabilityChangedEvent() available:True"));
  EXPECT_TRUE(AdNetworkSdk::Of(runner.world(), AdNetwork::IronSource).integrationChecked());

  // A closed interstitial asks for the next one.
  ASSERT_TRUE(FilesAdsManager::instance()->_showInterstitialAd());
  Line("frames 2");
  EXPECT_TRUE(Shows("IronSource Interstitial Ad Open Event Received."));
  EXPECT_TRUE(Shows("IronSource Interstitial Ad Show Successful Event Received."));
  // While the ad is open nothing loads yet; the next load is asked for by the close, as the check
  // after it shows.
  EXPECT_FALSE(Loading(AdNetwork::IronSource, AdFormat::Interstitial));
  Line("ads close");
  Line("frames 2");
  EXPECT_TRUE(Loading(AdNetwork::IronSource, AdFormat::Interstitial));

  // A rewarded video that fails to show writes only the debug line.
  ASSERT_TRUE(FilesAdsManager::instance()->_showRewardedVideoAd());
  Line("ads fail");
  Line("frames 2");
  EXPECT_TRUE(Log::Contains("FilesAdsManager --> Callback: RewardedVideoAdShowFailedEvent() error: No fill"));

  // No rewarded video: the void request says so, with a toast for free cash.
  Line("ads fill ironsource rewarded no");
  Line("advance 3");
  // This stored "Yes" says the request was for free cash, which is what brings the toast.
  Line("pref set IsFreeCash string Yes");
  FilesAdsManager::instance()->showRewardedVideoAd();
  EXPECT_TRUE(Log::Contains("FilesAdsManager --> showRewardedVideoAdEpicWin() no rewarded available"));
  EXPECT_EQ(Toasts::Of(runner.world()).texts().back(), "Sorry! No Video Available.");

  // No interstitial: the void request falls back to the zone network.
  Line("ads fill ironsource interstitial no");
  ASSERT_TRUE(FilesAdsManager::instance()->_showInterstitialAd());  // the one loaded before
  Line("ads close");
  // The load asked for by the close has failed by now, so the void request finds no interstitial
  // of its own.
  Line("advance 70");
  FilesAdsManager::instance()->showInterstitialAd();
  // The zone network still has its fill of yes from Start, so the fallback has an ad to show.
  EXPECT_EQ(runner.Query("ads.showing"), "\"tessel interstitial\"");
}

// Checks that a banner is replaced and not stacked, that hiding is reversible and destroying is
// not, and then that a failed rewarded load can be asked for again.
TEST_F(AdaptersTest, AdMobBannerAndReloadAfterAFailedLoad) {
  Start("yes");
  EXPECT_EQ(runner.Query("ads.banners"), "[]");  // loaded, hidden at once
  GoogleMobileAdsDemoScript::instance()->ShowBanner_TopLeft();
  GoogleMobileAdsDemoScript::instance()->ShowBanner_Bottom();
  // Two show calls leave one entry: the bottom position takes the place of the top-left one.
  EXPECT_EQ(runner.Query("ads.banners"), "[\"admob bottom\"]");
  GoogleMobileAdsDemoScript::instance()->HideBanner();
  EXPECT_EQ(runner.Query("ads.banners"), "[]");
  GoogleMobileAdsDemoScript::instance()->ShowBanner_Center();
  EXPECT_EQ(runner.Query("ads.banners"), "[\"admob centre\"]");
  GoogleMobileAdsDemoScript::instance()->DestroyBanner();
  GoogleMobileAdsDemoScript::instance()->ShowBanner_Top();
  // After DestroyBanner a show call has no banner left to bring up, unlike after HideBanner, so
  // the list stays empty.
  EXPECT_EQ(runner.Query("ads.banners"), "[]");

  // Right after a failed rewarded load the request refuses and asks again.
  Line("ads fill admob rewarded no");
  ASSERT_TRUE(GoogleMobileAdsDemoScript::instance()->_ShowRewardBasedVideo());  // uses the loaded one
  Line("ads close");
  // Lets the load that follows the close come back as failed, so the request below meets an empty
  // slot.
  Line("advance 2");
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  EXPECT_FALSE(GoogleMobileAdsDemoScript::instance()->_ShowRewardBasedVideo());
  EXPECT_TRUE(Loading(AdNetwork::AdMob, AdFormat::Rewarded));
}

// Plays a rewarded video first, so the start-up, load, show and reward messages are all written
// before the search.
TEST_F(AdaptersTest, IdentifiersAndTheSdkKeyStayOutOfTheLogs) {
  Start("yes");
  GoogleMobileAdsDemoScript::instance()->_ShowRewardBasedVideo();
  Line("ads finish");
  Line("advance 1");
  // Proves that the key did reach the network; otherwise the search below would pass just because
  // the key was never used.
  EXPECT_TRUE(AdNetworkSdk::Of(runner.world(), AdNetwork::AppLovin).sdkKeySet());
  EXPECT_EQ(AdNetworkSdk::Of(runner.world(), AdNetwork::AppLovin).userName(), "demo_user");
  std::string everything = AdsLog();
  // Joins the panel's text and the log into one string, so each search covers both. The fixture
  // cleared the log, so these lines belong to this test.
  for (const LogLine& l : Log::Lines()) everything += l.text + "\n";
  for (const std::string& secret : {kSdkKey, std::string("admob-app-secret"), std::string("tessel-game-secret"),
                                    std::string("iron-secret")})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

// The same fixture with headless off, so ad events come from a worker thread and a fixed number of
// frames no longer tells when one has arrived.
struct DesktopAdaptersTest : AdaptersTest {
  DesktopAdaptersTest() : AdaptersTest(false) {}
};

TEST_F(DesktopAdaptersTest, NetworkEventsReachTheAdaptersOnTheMainThread) {
  // The desktop's worker hands events over while the main thread runs on;
  // the adapters' handlers (which write the debug text the test reads
  // here) run on the main thread all the same. The thread sanitizer build
  // reports any handler run on the worker.
  auto waitFor = [&](const std::function<bool()>& done) {
    // Runs up to 2000 rounds of one frame and a one-millisecond sleep, at least two seconds in
    // all, before giving up. The condition is tested before each round, so one that already holds
    // costs no frame.
    for (int i = 0; i < 2000 && !done(); ++i) {
      Line("frames 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Tests once more, because the last round's frame may have delivered the event.
    return done();
  };
  Start("yes");
  AdNetworkSdk& sdk = AdNetworkSdk::Of(runner.world(), AdNetwork::IronSource);
  // The first load must be in before the fill changes to no, or it could be answered with no as
  // well and leave nothing to show.
  ASSERT_TRUE(waitFor([&] { return sdk.IsReady(AdFormat::Interstitial); }));
  Line("ads fill ironsource interstitial no");
  ASSERT_TRUE(FilesAdsManager::instance()->_showInterstitialAd());
  // Waits for the open event before closing, so the close meets an ad that is really showing.
  ASSERT_TRUE(waitFor([&] { return Shows("IronSource Interstitial Ad Open Event Received."); }));
  Line("ads close");
  ASSERT_TRUE(waitFor([&] { return Shows("IronSource Interstitial Ad Failed To Load Event Received: No fill"); }));
  EXPECT_TRUE(Shows("IronSource Interstitial Ad Close Event Received."));
  EXPECT_TRUE(Shows("IronSource Interstitial Ad Failed To Load Event Received: No fill"));
}

// Starts the same scene twice in one run. Equal pointers show that the first adapters outlived the
// load and that the second scene's copies did not take over the instance.
TEST_F(AdaptersTest, AdaptersSurviveSceneLoadsAndCopiesGoAway) {
  Start("no");
  GoogleMobileAdsDemoScript* admob = GoogleMobileAdsDemoScript::instance();
  FilesAdsManager* iron = FilesAdsManager::instance();
  Line("start EngineDemo");  // the scene again: the run's adapters stay
  // The removal of a copy may take effect only as frames run, so two pass before the objects are
  // counted.
  Line("frames 2");
  EXPECT_EQ(GoogleMobileAdsDemoScript::instance(), admob);
  EXPECT_EQ(FilesAdsManager::instance(), iron);
  // The pointer check alone would miss an idle second copy, so the objects in the world are
  // counted too.
  EXPECT_EQ(runner.world().FindObjectsOfType<GoogleMobileAdsDemoScript>().size(), 1u);
}

}  // namespace
}  // namespace hl
