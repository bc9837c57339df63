// The ad object: the remote sequence text and its faults, the rotation of
// every placement over its sequence, banners under the remote switch, the
// on-screen debug log and the object's lifetime.
#include "ads/AdsLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "ads/AdIds.h"
#include "ads/FilesAdsManager.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "ads/TestCalling.h"
#include "analytics/UAnalytical.h"
#include "platform/storage/AnalyticsEvents.h"
#include "platform/ads/AdServer.h"
#include "platform/ui/UiText.h"
#include "tests/ads/AdsFixture.h"

namespace hl {
namespace {

using test::AdsWorld;
using test::Codes;
using test::CountLog;
using test::Requests;

// Checks how the ad object turns one remote text into eight rows of four network codes and how the
// placements walk those rows. Most tests build an AdsWorld of their own, which clears the log and
// starts the counters at zero. A remote sequence has to be set in the constructor's callback,
// because the ad object reads it once at its start. The tests then call placements and compare the
// codes asked, the counters and the log lines. Later tests cover banners, the debug panel, a pass
// that ends at a shown ad, and what happens when a second ad object appears.
constexpr std::array<const char*, 8> kLabels = {
    "MainMenuSequence: ",     "PauseMenuSequence: ",    "PauseRestartSequence: ",    "PauseHomeSequence: ",
    "GameOverHomeSequence: ", "GameOverNextSequence: ", "GameOverRestartSequence: ", "FreeCashSequence: "};

// The order must match kLabels and the rows of the parsing table, because the test pairs all three
// by index.
std::array<std::string, 8> Sequences(const AdsLoader& a) {
  return {Codes(a.MainMenuSequence),     Codes(a.PauseMenuSequence),    Codes(a.PauseRestartSequence),
          Codes(a.PauseHomeSequence),    Codes(a.GameOverHomeSequence), Codes(a.GameOverNextSequence),
          Codes(a.GameOverRestartSequence), Codes(a.FreeCashSequence)};
}

// Shows the flat list as parsed, before it is cut into rows. It can be shorter or longer than the
// 32 codes the rows hold.
std::string IntSequence(const AdsLoader& a) {
  std::string out;
  for (int32_t c : a.intSequence) out += (out.empty() ? "" : " ") + std::to_string(c);
  return out;
}

// Each row holds the codes 0 to 3 once, so a pass that finds no ad asks all four networks.
const std::array<std::string, 8> kDefaultRows = {"0 1 2 3", "0 2 1 3", "1 2 0 3", "0 1 2 3",
                                                 "1 2 0 3", "2 0 1 3", "0 2 1 3", "0 1 2 3"};
// A row the text does not reach holds four zeros and is not empty. Code 0 still names a network,
// so such a row can be walked.
const std::string kZero = "0 0 0 0";

// The separator goes between copies and never at the end, since a trailing comma would count as
// one more, faulty part.
std::string Repeat(const std::string& part, int times, const char* separator = ",") {
  std::string out;
  for (int i = 0; i < times; ++i) out += (out.empty() ? "" : separator) + part;
  return out;
}

TEST(AdsLoaderTest, ParsesTheRemoteSequenceTextAsTheTableSays) {
  struct Case {
    const char* name;
    std::optional<std::string> remote;  // nullopt: the service holds no value
    std::array<std::string, 8> rows;
    std::string intSequence;
    bool summary;         // the eight sequence lines were written
    const char* logged;   // a fragment the engine's log must hold, or null
  };
  // Eight groups of four fill the rows; the eight extra ones bring the text to 40 codes. The
  // extras stay in the flat list but reach no row.
  const std::string forty = Repeat("3,2,1,0", 8) + "," + Repeat("1", 8);
  // The flat list gets one slot per comma-separated part, and parsing stops at the first bad part,
  // leaving the rest zero. So "0,x,2" gives three slots, "0 0 0", and its 2 is never stored.
  // Blanks, tabs and line ends around a code are accepted, and so is one sign. 2147483648 is one
  // past the 32-bit maximum and counts as a bad part. A null fragment means that nothing more is
  // checked in the log, not that the log is silent.
  const Case cases[] = {
      {"no remote value", std::nullopt, kDefaultRows, "0 1 2 3 0 2 1 3 1 2 0 3 0 1 2 3 1 2 0 3 2 0 1 3 0 2 1 3 0 1 2 3", true,
       nullptr},
      {"one group", "3,3,3,3", {"3 3 3 3", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "3 3 3 3", true,
       "AdsSequence has 4 codes, 32 expected"},
      {"empty value", "", {kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "0", false, "AdsSequence part 0"},
      {"empty part", "0,1,,2", {"0 1 0 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "0 1 0 0", false,
       "AdsSequence part 2"},
      {"blanks around codes", " 2, 1", {"2 1 0 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "2 1", true,
       nullptr},
      {"tabs and signs", "\t+3 ,-0,\n1\r", {"3 0 1 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "3 0 1",
       true, nullptr},
      {"blank inside a code", "0,1,2 3", {"0 1 0 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "0 1 0", false,
       "AdsSequence part 2"},
      {"letters", "0,x,2", {kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "0 0 0", false,
       "AdsSequence part 1"},
      {"two signs", "1,--2", {"1 0 0 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "1 0", false,
       "AdsSequence part 1"},
      {"overflow", "1,2147483648", {"1 0 0 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "1 0", false,
       "AdsSequence part 1"},
      {"32-bit limits", "2147483647,-2147483648",
       {"2147483647 -2147483648 0 0", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "2147483647 -2147483648",
       true, "names no network"},
      {"trailing comma", "0,1,2,3,", {"0 1 2 3", kZero, kZero, kZero, kZero, kZero, kZero, kZero}, "0 1 2 3 0",
       false, "AdsSequence part 4"},
      {"forty codes", forty,
       {"3 2 1 0", "3 2 1 0", "3 2 1 0", "3 2 1 0", "3 2 1 0", "3 2 1 0", "3 2 1 0", "3 2 1 0"},
       Repeat("3 2 1 0", 8, " ") + " 1 1 1 1 1 1 1 1", true, "AdsSequence has 40 codes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w([&](World& world) {
      // Leaving the key unset is what brings in the default sequence.
      if (c.remote) RemoteConfig::Of(world).Set(std::string(AdsLoader::kSequenceKey), *c.remote);
    });
    AdsLoader& a = w.ads();
    // The raw text is kept as received, even when parsing it fails.
    EXPECT_EQ(a.RemoteSettingSequence, c.remote.value_or(a.DefaultAdsSequenceTemplete));
    EXPECT_EQ(Sequences(a), c.rows);
    EXPECT_EQ(IntSequence(a), c.intSequence);
    // CountLog compares whole lines, so the blank after the last code is part of the expected
    // text. After a parsing fault none of the eight lines may appear.
    for (std::size_t i = 0; i < kLabels.size(); ++i)
      EXPECT_EQ(CountLog(kLabels[i] + c.rows[i] + " "), c.summary ? 1 : 0) << kLabels[i];
    if (c.logged) {
      EXPECT_TRUE(Log::Contains(c.logged)) << c.logged;
    }
  }
}

// Each placement with the default sequences, every network empty: five
// calls run counters 0, 1, 2, 3, 0 and ask the networks in the rotated
// order; the rewarded order runs backwards at counter 3.
TEST(AdsLoaderTest, EveryPlacementRotatesItsSequenceAndAdvancesWithNoAd) {
  struct Case {
    const char* name;
    void (AdsLoader::*placement)();
    // The two rewarded placements name the same counter here, which is why the list of counters
    // below has eight entries for nine placements.
    int32_t AdsLoader::*counter;
    std::array<const char*, 5> asked;
  };
  // The counter picks the starting position and the walk wraps round: row 1 2 0 3 at counter 1
  // asks 2 0 3 1. At counter 3 an interstitial row 0 1 2 3 asks 3 0 1 2, while the rewarded one
  // asks 3 2 1 0.
  const Case cases[] = {
      {"MainMenu_Ads", &AdsLoader::MainMenu_Ads, &AdsLoader::MainMenu_Ads_Counter,
       {"0 1 2 3", "1 2 3 0", "2 3 0 1", "3 0 1 2", "0 1 2 3"}},
      {"PauseMenuAds", &AdsLoader::PauseMenuAds, &AdsLoader::PauseMenuAds_Counter,
       {"0 2 1 3", "2 1 3 0", "1 3 0 2", "3 0 2 1", "0 2 1 3"}},
      {"Pause_RestartAds", &AdsLoader::Pause_RestartAds, &AdsLoader::Pause_RestartAds_Counter,
       {"1 2 0 3", "2 0 3 1", "0 3 1 2", "3 1 2 0", "1 2 0 3"}},
      {"Pause_HomeAds", &AdsLoader::Pause_HomeAds, &AdsLoader::Pause_HomeAds_Counter,
       {"0 1 2 3", "1 2 3 0", "2 3 0 1", "3 0 1 2", "0 1 2 3"}},
      {"GameOver_HomeAds", &AdsLoader::GameOver_HomeAds, &AdsLoader::GameOver_HomeAds_Counter,
       {"1 2 0 3", "2 0 3 1", "0 3 1 2", "3 1 2 0", "1 2 0 3"}},
      {"GameOver_NextAds", &AdsLoader::GameOver_NextAds, &AdsLoader::GameOver_NextAds_Counter,
       {"2 0 1 3", "0 1 3 2", "1 3 2 0", "3 2 0 1", "2 0 1 3"}},
      {"GameOver_RestartAds", &AdsLoader::GameOver_RestartAds, &AdsLoader::GameOver_RestartAds_Counter,
       {"0 2 1 3", "2 1 3 0", "1 3 0 2", "3 0 2 1", "0 2 1 3"}},
      {"FreeCash", &AdsLoader::FreeCash, &AdsLoader::FreeCash_Counter,
       {"0 1 2 3", "1 2 3 0", "2 3 0 1", "3 2 1 0", "0 1 2 3"}},
      {"DoubleDailyReward", &AdsLoader::DoubleDailyReward, &AdsLoader::FreeCash_Counter,
       {"0 1 2 3", "1 2 3 0", "2 3 0 1", "3 2 1 0", "0 1 2 3"}},
  };
  const std::array<int32_t AdsLoader::*, 8> allCounters = {
      &AdsLoader::MainMenu_Ads_Counter,     &AdsLoader::PauseMenuAds_Counter,     &AdsLoader::Pause_RestartAds_Counter,
      &AdsLoader::Pause_HomeAds_Counter,    &AdsLoader::GameOver_HomeAds_Counter, &AdsLoader::GameOver_NextAds_Counter,
      &AdsLoader::GameOver_RestartAds_Counter, &AdsLoader::FreeCash_Counter};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    AdsLoader& a = w.ads();
    for (int call = 0; call < 5; ++call) {
      // Read before the call, because the pass moves the counter on even when no network has an
      // ad.
      EXPECT_EQ(a.*c.counter, call % 4) << "before call " << call;
      (a.*c.placement)();
      EXPECT_EQ(Requests(a), c.asked[call]) << "call " << call;
    }
    // Five steps from 0 wrap once past 3 and end at 1.
    EXPECT_EQ(a.*c.counter, 1);
    // An exhausted pass writes this line once, not once per network.
    EXPECT_EQ(CountLog("No Ad"), 5);
    for (auto counter : allCounters)
      if (counter != c.counter) {
        EXPECT_EQ(a.*counter, 0) << "another placement's counter moved";
      }
  }
}

TEST(AdsLoaderTest, RequestKeysDecideTheKindOfAdAndTheCounter) {
  AdsWorld w;
  AdsLoader& a = w.ads();
  // The rewarded placements share one counter.
  a.FreeCash();
  a.DoubleDailyReward();
  // The second rewarded call starts at counter 1, where the first one left it, although it came
  // through the other placement.
  EXPECT_EQ(Requests(a), "1 2 3 0");
  a.FreeCash();
  // The rewarded key runs any sequence as rewarded videos: counter 3 walks
  // GameOverNextSequence (2 0 1 3) backwards.
  a.RequestAdSequence(a.GameOverNextSequence, "Rewarded");
  // Three rewarded calls have brought the counter to 3, so 2 0 1 3 is read from its end: 3 1 0 2.
  // The pass then wraps the counter to 0.
  EXPECT_EQ(Requests(a), "3 1 0 2");
  EXPECT_EQ(a.FreeCash_Counter, 0);
  // An unknown key moves no counter and asks nobody.
  const int noAd = CountLog("No Ad");
  a.RequestAdSequence(a.MainMenuSequence, "Bogus");
  // Keys are case-sensitive, so the lower-case spelling counts as unknown.
  a.RequestAdSequence(a.MainMenuSequence, "rewarded");
  EXPECT_EQ(CountLog("No Ad"), noAd);
  EXPECT_EQ(a.MainMenu_Ads_Counter, 0);
  EXPECT_EQ(a.FreeCash_Counter, 0);
  // A pass for a counter outside 0..3 does nothing at all.
  a.RunIntertitialSequence(a.MainMenuSequence, 4);
  a.RunVideoAdSequence(a.MainMenuSequence, -1);
  // The counter is handed in directly here. A pass that ran and found nothing would have added a
  // line, so an unchanged count shows that neither call got going.
  EXPECT_EQ(CountLog("No Ad"), noAd);
}

TEST(AdsLoaderTest, CodesNamingNoNetworkAreSkippedAndRepeatsAskAgain) {
  AdsWorld w([](World& world) { RemoteConfig::Of(world).Set("AdsSequence", "9,-1,3,3"); });
  AdsLoader& a = w.ads();
  EXPECT_TRUE(Log::Contains("AdsSequence code 0 is 9, which names no network"));
  a.MainMenu_Ads();
  // Codes are recorded as the pass reaches them, so 9 and -1 are listed although no network
  // answers to them. The repeated 3 is asked twice.
  EXPECT_EQ(Requests(a), "9 -1 3 3");
  EXPECT_EQ(CountLog("No Ad"), 1);
  EXPECT_EQ(a.MainMenu_Ads_Counter, 1);
}

TEST(AdsLoaderTest, AHugeSequenceNamesItsFirstBadCodesAndCountsTheRest) {
  std::string huge;
  // Builds one good code followed by 199999 bad ones, which is the number the summary line must
  // give.
  for (int i = 0; i < 200000; ++i) huge += i ? ",7" : "1";
  AdsWorld w([&](World& world) { RemoteConfig::Of(world).Set("AdsSequence", huge); });
  int named = 0;
  // The summary line says "that name no network", so this search does not count it among the five.
  for (auto& line : Log::Lines()) named += line.text.find("which names no network") != std::string::npos;
  EXPECT_EQ(named, 5);
  EXPECT_TRUE(Log::Contains("AdsSequence has 199999 codes that name no network (the first 5 are named above)"));
  // The log must stay short however long the remote text is; a line per bad code would flood it.
  EXPECT_LT(Log::Lines().size(), 40u);
  EXPECT_EQ(w.ads().MainMenuSequence[0], 1);
}

TEST(AdsLoaderTest, OffThePhonePlatformsOnlyTheRewardFlagsAreWritten) {
  AdsWorld w([](World& world) { world.app().SetSetting("platform", "desktop"); });
  AdsLoader& a = w.ads();
  a.MainMenu_Ads();
  a.FreeCash();
  EXPECT_TRUE(a.lastRequests().empty());
  EXPECT_EQ(a.MainMenu_Ads_Counter, 0);
  EXPECT_EQ(a.FreeCash_Counter, 0);
  // The reward flags are written although no network is asked, so they cannot depend on the
  // platform check that stops the pass.
  EXPECT_EQ(w.prefs().GetString("IsFreeCash"), "Yes");
  EXPECT_EQ(w.prefs().GetInt("FreeCash"), 1);
  a.DoubleDailyReward();
  EXPECT_EQ(w.prefs().GetInt("DoubleDailyReward"), 1);
  EXPECT_EQ(CountLog("No Ad"), 0);
}

TEST(AdsLoaderTest, BannersFollowTheRemoteSwitchAndDestroyAlwaysReachesTheBanner) {
  struct Case {
    std::optional<std::string> amount;
    const char* platform;
    bool reaches;
  };
  // Any whole number other than 0 switches banners on, including -1. An absent value, 0 or text
  // that is no number leaves them off, and desktop keeps them off even with 1.
  const Case cases[] = {{std::nullopt, "android", false}, {"0", "android", false}, {"1", "android", true},
                        {"7", "ios", true},               {"-1", "android", true}, {"lots", "android", false},
                        {"1", "desktop", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount.value_or("absent") + " on " + c.platform);
    AdsWorld w([&](World& world) { world.app().SetSetting("platform", c.platform); });
    // Set after the world has started, unlike the sequence: the switch is read when a banner call
    // comes, so a later remote value still counts.
    if (c.amount) w.Remote("AdsAmount", *c.amount);
    w.ads().ShowBanner_Bottom();
    w.ads().HideBanner();
    w.ads().DestroyBanners();
    EXPECT_EQ(Log::Contains("AdMob banner: Bottom"), c.reaches);
    EXPECT_EQ(Log::Contains("AdMob banner: Hide"), c.reaches);
    // Destroy is expected in all the cases, so a banner can still be removed when the switch or
    // the platform blocks showing one.
    EXPECT_TRUE(Log::Contains("AdMob banner: Destroy"));
    // Comparing an empty optional with text is simply false, so the absent case passes by here.
    if (c.amount == "lots") {
      EXPECT_TRUE(Log::Contains("AdsAmount = \"lots\" is not a whole number"));
    }
  }
}

TEST(AdsLoaderTest, LogAppendsToTheTestPanelOnlyWithTheDebugPackage) {
  AdsWorld w;
  AdsLoader& a = w.ads();
  a.DebugPackage = true;
  a.Log("nobody listens");  // no panel loaded: dropped without a fault
  GameObject* panelObject = w.world->CreateObject("Panel");
  auto* text = panelObject->AddComponent<UiText>();
  text->text = "start";
  // No frame is stepped between adding the panel and the first lines below, so the log must find
  // the panel at the time of the call.
  panelObject->AddComponent<TestCalling>()->DebugText = text;
  // The flag is looked at on each call; a line logged while it is off is dropped and does not turn
  // up later.
  a.DebugPackage = false;
  a.Log("hidden");
  EXPECT_EQ(text->text, "start");
  a.DebugPackage = true;
  a.Log("first");
  a.MainMenu_Ads();
  a.FreeCash();
  // Every network is empty: each interstitial request says so, and of the
  // rewarded ones only the zone network does.
  EXPECT_EQ(text->text,
            "start\nfirst\nMainMenu_Ads counter: 0\n"
            "Admob interstitial not available yet.\nAppLovin interstitial not available yet.\n"
            "Tessel zoneID = video interstitial not available yet.\nIronSource interstitial not available yet.\n"
            "Free Cash counter: 0\nTessel zoneID != video interstitial not available yet.");
  // A long session keeps only the newest lines.
  const int total = static_cast<int>(AdsLoader::kDebugTextLines) + 30;
  for (int i = 0; i < total; ++i) a.Log("line " + std::to_string(i));
  EXPECT_EQ(text->text.substr(0, text->text.find('\n')), "line 30");
  // Lines are joined by a break with none at the end, so the number of lines is one more than the
  // number of breaks.
  EXPECT_EQ(std::count(text->text.begin(), text->text.end(), '\n') + 1,
            static_cast<long>(AdsLoader::kDebugTextLines));
}

TEST(AdsLoaderTest, TheTestPanelButtonsRunPlacementsAndClearTheLog) {
  AdsWorld w;
  AdsLoader& a = w.ads();
  a.DebugPackage = true;
  GameObject* o = w.world->CreateObject("Panel");
  auto* panel = o->AddComponent<TestCalling>();
  panel->DebugText = o->AddComponent<UiText>();
  // Runs placements by name through the panel. Each name comes once, so the eight counters checked
  // below must all stand at 1.
  for (const char* op : {"MainMenu_Ads", "PauseMenuAds", "Pause_RestartAds", "Pause_HomeAds", "GameOver_HomeAds",
                         "GameOver_NextAds", "GameOver_RestartAds", "FreeCash"})
    EXPECT_EQ(panel->CallOp(op), OpStatus::Ok) << op;
  for (int32_t counter : {a.MainMenu_Ads_Counter, a.PauseMenuAds_Counter, a.Pause_RestartAds_Counter,
                          a.Pause_HomeAds_Counter, a.GameOver_HomeAds_Counter, a.GameOver_NextAds_Counter,
                          a.GameOver_RestartAds_Counter, a.FreeCash_Counter})
    EXPECT_EQ(counter, 1);
  EXPECT_NE(panel->DebugText->text, "");
  // Clearing empties the text element but leaves the element itself in place.
  panel->ClearLog();
  EXPECT_EQ(panel->DebugText->text, "");
  panel->LoadGameOver();  // this build has no such scene
  EXPECT_TRUE(Log::Contains("TestCalling: the build has no scene \"GameOver\""));
}

// With one network filled, a pass ends at it wherever it stands in the
// visiting order; the networks after it are not asked.
TEST(AdsLoaderTest, TheFirstNetworkThatShowsAnAdEndsThePass) {
  struct Case {
    const char* network;
    const char* format;
    void (AdsLoader::*placement)();
    int32_t AdsLoader::*counter;
    int32_t counterValue;
    // The codes asked up to and including the network that shows its ad.
    const char* asked;
    const char* showing;
  };
  // The code asked last belongs to the filled network. GameOverNextSequence is 2 0 1 3: at counter
  // 0 code 3 comes last, so all four are asked, while at counter 1 the pass starts at 0 and ends
  // at 1. A rewarded pass at counter 3 runs backwards and stops after 3 2 1.
  const Case cases[] = {
      {"admob", "interstitial", &AdsLoader::MainMenu_Ads, &AdsLoader::MainMenu_Ads_Counter, 0, "0",
       "admob interstitial"},
      {"ironsource", "interstitial", &AdsLoader::GameOver_NextAds, &AdsLoader::GameOver_NextAds_Counter, 0, "2 0 1 3",
       "ironsource interstitial"},
      {"applovin", "interstitial", &AdsLoader::GameOver_NextAds, &AdsLoader::GameOver_NextAds_Counter, 1, "0 1",
       "applovin interstitial"},
      {"tessel", "interstitial", &AdsLoader::PauseMenuAds, &AdsLoader::PauseMenuAds_Counter, 0, "0 2",
       "tessel interstitial"},
      {"applovin", "rewarded", &AdsLoader::FreeCash, &AdsLoader::FreeCash_Counter, 3, "3 2 1", "applovin rewarded"},
      {"tessel", "rewarded", &AdsLoader::DoubleDailyReward, &AdsLoader::FreeCash_Counter, 2, "2", "tessel rewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.format + " at counter " + std::to_string(c.counterValue));
    AdsWorld w([&](World& world) {
      world.app().SetSetting("ads.id.TesselAdId", "1234567");
      // Just the case's own network and format is filled, so the networks visited before it have
      // nothing to show.
      world.app().SetSetting(std::string("ads.fill.") + c.network + "." + c.format, "yes");
    });
    w.Frames(120);  // the networks come up and their first loads come back
    AdsLoader& a = w.ads();
    // Sets the starting position directly, without running the passes that would normally lead to
    // it.
    a.*c.counter = c.counterValue;
    (a.*c.placement)();
    EXPECT_EQ(Requests(a), c.asked);
    // An ad that shows ends the pass before the line for an exhausted one can be written.
    EXPECT_EQ(CountLog("No Ad"), 0);
    EXPECT_EQ(AdServer::Of(*w.world).ShowingText(), c.showing);
    // Closed before the world goes: the server must not resume the game's
    // clock and sound while the world's systems are being torn down.
    AdServer::Of(*w.world).Close();
    w.Frames(1);
  }
}

TEST(AdsLoaderTest, ABareLoaderBringsTheWholeAdSetWhenItStarts) {
  // This test builds its world by hand, so it clears the log itself, as AdsWorld does otherwise.
  Log::Clear();
  World world;
  InstallGame(world);
  world.app().SetSetting("ads.debug", "1");
  CreateGameManagerObject(world);
  // CreateAdsObjects is not called here. The ids, the reward object, the AdMob and file managers
  // and the panel looked up below must therefore come from the loader's own start.
  world.CreateObject("AdsLoader")->AddComponent<AdsLoader>();
  world.ApplyEndOfFrame();
  world.StepFrames(2);
  AdsLoader& a = *AdsLoader::instance();
  EXPECT_TRUE(a.DebugPackage);
  ASSERT_NE(a.Analyticals.Get(), nullptr);
  EXPECT_NE(AdIds::_instance(), nullptr);
  EXPECT_NE(OnRewardedComplete::instance(), nullptr);
  EXPECT_NE(GoogleMobileAdsDemoScript::instance(), nullptr);
  EXPECT_NE(FilesAdsManager::instance(), nullptr);
  TestCalling* panel = world.FindObjectOfType<TestCalling>();
  ASSERT_NE(panel, nullptr);
  // Compares the whole list, so a second start event or any other event fails the test.
  EXPECT_EQ(AnalyticsEvents::Of(world).events(), std::vector<std::string>{AnalyticsEvents::kGameStart});
  a.MainMenu_Ads();
  EXPECT_EQ(Requests(a), "0 1 2 3");
  // The panel brought in by the loader must also receive its lines, not merely exist.
  EXPECT_NE(panel->DebugText->text.find("Admob interstitial not available yet."), std::string::npos);
}

TEST(AdsLoaderTest, TheFirstObjectKeepsItsStateWhenALaterSceneBringsACopy) {
  AdsWorld w([](World& world) { RemoteConfig::Of(world).Set("AdsSequence", "3,3,3,3"); });
  AdsLoader& first = w.ads();
  EXPECT_EQ(w.world->app().sleepTimeout(), Application::kNeverSleep);
  // Two passes give the first object a counter that a newly made one would not have.
  first.MainMenu_Ads();
  first.MainMenu_Ads();
  // Changed before the copy arrives, so a second reading of the sequence would show up as 1 1 1 1.
  w.Remote("AdsSequence", "1,1,1,1");
  w.world->CreateObject("AdsLoader")->AddComponent<AdsLoader>();
  w.Frames(60);
  EXPECT_EQ(AdsLoader::instance(), &first);
  EXPECT_EQ(first.MainMenu_Ads_Counter, 2);
  EXPECT_EQ(Codes(first.MainMenuSequence), "3 3 3 3");  // read once per run
  // The copy must be gone after the frames have run; it may not linger beside the first object.
  EXPECT_EQ(w.world->FindObjectsOfType<AdsLoader>().size(), 1u);
  // One frame ran in the AdsWorld constructor and 60 ran here, so the total is 61/60, about 1.017
  // seconds. The tolerance absorbs rounding from adding up float steps.
  EXPECT_NEAR(first.TotalGamePlayTime, 61.0f / 60.0f, 1e-4f);
}

}  // namespace
}  // namespace hl
