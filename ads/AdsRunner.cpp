// Ad settings, the run-long ad objects and the runner's ad readouts.
#include "ads/AdsRunner.h"

#include <charconv>

#include "ads/AdIds.h"
#include "ads/AdNetworkAdapters.h"
#include "ads/AdsLoader.h"
#include "ads/OnRewardedComplete.h"
#include "ads/TestCalling.h"
#include "analytics/UAnalytical.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Registers the ad and clock settings, builds the ad objects, and gives the scenario runner a
// clock command and ads readouts. One table of identifiers drives two steps: InstallAds registers
// a setting for each row, and CreateAdIds later copies those settings into the AdIds object, with
// the row's built-in text as the fallback. Because the values are copied, an identifier set after
// that does not reach an AdIds that already exists. CreateAdsObjects makes the identifiers and the
// loader, then leaves the rest to CreateAdsCompanions, which can also be called for a loader made
// elsewhere.
struct IdField {
  const char* name;
  std::string AdIds::*field;
  const char* builtIn;  // the build's value for the simulated networks
};

// The name column is also the tail of the setting name, so the first row is set through
// ads.id.AdmobAppId. Renaming a row here renames its setting.
constexpr IdField kIdFields[] = {
    {"AdmobAppId", &AdIds::AdmobAppId, "houndline-admob-app"},
    {"AdmobBannerId", &AdIds::AdmobBannerId, "houndline-admob-banner"},
    {"AdmobInterstitialId", &AdIds::AdmobInterstitialId, "houndline-admob-interstitial"},
    {"AdmobRewardedVideoId", &AdIds::AdmobRewardedVideoId, "houndline-admob-rewarded"},
    {"AdmobNativeId", &AdIds::AdmobNativeId, "houndline-admob-native"},
    {"TesselAdId", &AdIds::TesselAdId, "1000001"},
    {"IronSourceAdId", &AdIds::IronSourceAdId, "houndline-ironsource"},
};

// Succeeds only when the whole text is one int64_t. Empty text, a leading space or plus sign, and
// values out of range are refused by from_chars; "12x" is refused by the end check, though out
// then already holds 12, so callers may use out only after true.
bool ParseSeconds(const std::string& text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Seconds, or hours with an "h" after the number ("36h").
bool ParseDuration(const std::string& text, int64_t& out) {
  // The size test sends a lone "h" on to ParseSeconds, which refuses it.
  if (text.size() > 1 && text.back() == 'h') {
    int64_t hours = 0;
    if (!ParseSeconds(text.substr(0, text.size() - 1), hours)) return false;
    // Checked before multiplying, because signed overflow is undefined. The largest accepted count
    // is 2562047788015215 hours; "36h" passes and gives 129600 seconds.
    if (hours > INT64_MAX / 3600 || hours < INT64_MIN / 3600) return false;
    out = hours * 3600;
    return true;
  }
  return ParseSeconds(text, out);
}

// Never returns, so callers may rely on the refused condition afterwards, as the ads readouts do
// when they use the loader after the null check.
[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

// The debug panel: a long-lived canvas on the left with the test panel's
// text, so Log lines show over every scene.
void CreateDebugPanel(World& world) {
  // The object's name is the guard against a second panel, so it has to match the name created on
  // the next line.
  if (world.FindObject("AdsDebugPanel")) return;
  GameObject* canvas = world.CreateObject("AdsDebugPanel");
  canvas->AddComponent<UiCanvas>()->sortingOrder = 100;
  GameObject* backing = world.CreateObject("AdsDebugBacking", canvas);
  backing->AddComponent<UiRect>()->SetAnchors({0.0f, 0.52f}, {0.62f, 0.84f}).SetSize({0.0f, 0.0f});
  auto* shade = backing->AddComponent<UiImage>();
  shade->color = {0.0f, 0.0f, 0.0f, 0.45f};
  shade->raycastTarget = false;  // the game's controls below stay usable
  GameObject* textObject = world.CreateObject("AdsDebugText", backing);
  // Anchored to all four corners of the backing, with 16 units taken off its width and height as a
  // margin.
  textObject->AddComponent<UiRect>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}).SetSize({-16.0f, -16.0f});
  auto* text = textObject->AddComponent<UiText>();
  text->fontSize = 20.0f;
  text->color = {1.0f, 1.0f, 0.3f, 1.0f};
  text->alignment = UiText::Alignment::Left;
  // The whole debug text lives on a hidden object; the panel shows its tail.
  GameObject* fullObject = world.CreateObject("AdsDebugLog", canvas);
  auto* full = fullObject->AddComponent<UiText>();
  fullObject->SetActive(false);
  auto* panel = canvas->AddComponent<TestCalling>();
  // The ads.log readout takes its text from DebugText, so a scenario sees the full log and not
  // just the tail on screen.
  panel->DebugText = full;
  panel->ShownText = text;
  world.DontDestroyOnLoad(canvas);
}

void CreateAdIds(World& world) {
  const Application& app = world.app();
  AdIds* ids = world.CreateObject("AdIds")->AddComponent<AdIds>();
  // The member access in id.field binds tighter than ->*, so this assigns to the AdIds member that
  // the row points at.
  for (const IdField& id : kIdFields) ids->*id.field = app.GetString(std::string("ads.id.") + id.name, id.builtIn);
}

}  // namespace

void InstallAds(World& world) {
  Application& app = world.app();
  // A handler returns false for a value it does not take. The handlers hold references to the
  // world or its application, so both must outlive the registered settings.
  app.RegisterSetting(
      "ads.debug",
      [&app](const std::string& v) {
        if (v != "0" && v != "1") return false;
        app.SetString("ads.debug", v);
        return true;
      },
      "0|1: show the ad debug lines on screen");
  for (const IdField& id : kIdFields) {
    const std::string name = std::string("ads.id.") + id.name;
    // The name is captured by value because the local string ends with each pass of the loop.
    // Whatever text is given is stored unchecked, even an empty one.
    app.RegisterSetting(
        name,
        [&app, name](const std::string& v) {
          app.SetString(name, v);
          return true;
        },
        "an ad network identifier");
  }
  app.RegisterSetting(
      "clock.now",
      [&world](const std::string& v) {
        if (v == "system") {
          WallClock::Of(world).UseSystem();
          return true;
        }
        int64_t seconds = 0;
        // Plain seconds only: the "36h" form is not read here. SetFixed decides whether the number
        // lies within the calendar, and its answer becomes the handler's.
        if (!ParseSeconds(v, seconds)) return false;
        return WallClock::Of(world).SetFixed(seconds);
      },
      "seconds since 1970 UTC (0 to 253402300799, the years 1970 to 9999), or system");
}

AdsLoader* CreateAdsObjects(World& world) {
  // A later scene finds the run's objects alive and adds no copies.
  if (AdsLoader* live = AdsLoader::instance(); live && &live->world() == &world) return live;
  CreateAdIds(world);
  GameObject* adsObject = world.CreateObject("AdsLoader");
  auto* ads = adsObject->AddComponent<AdsLoader>();
  // Set before the companions are made, so the analytics fallback in CreateAdsCompanions finds the
  // pointer filled.
  ads->Analyticals = adsObject->AddComponent<UAnalytical>();
  CreateAdsCompanions(world, *ads);
  return ads;
}

void CreateAdsCompanions(World& world, AdsLoader& ads) {
  if (!AdIds::_instance()) CreateAdIds(world);
  // The setting can only switch debugging on; a DebugPackage that is already true stays true when
  // the setting is 0. This has to come before the panel test at the end.
  if (world.app().GetString("ads.debug") == "1") ads.DebugPackage = true;
  if (!ads.Analyticals) {
    // A bare ad object (a scene that brings only the loader) gets the
    // analytics object on its own scene object.
    ads.Analyticals = ads.gameObject()->GetComponent<UAnalytical>();
    if (!ads.Analyticals) ads.Analyticals = ads.gameObject()->AddComponent<UAnalytical>();
  }
  if (!OnRewardedComplete::instance()) world.CreateObject("OnRewardedComplete")->AddComponent<OnRewardedComplete>();
  CreateAdNetworkAdapters(world);
  if (ads.DebugPackage) CreateDebugPanel(world);
}

void ExtendRunnerWithAds(ScenarioRunner& runner) {
  runner.AddCommand("clock",
                    {
                        {"clock set SECONDS", "sets the calendar clock (seconds since 1970 UTC)"},
                        {"clock advance SECONDS|HOURSh", "moves the calendar clock on"},
                        {"clock system", "lets the calendar clock follow the system clock"},
                    },
                    [](ScenarioRunner& r, const std::vector<std::string>& a, std::ostream&) {
    WallClock& clock = WallClock::Of(r.world());
    int64_t seconds = 0;
    if (a.size() == 2 && a[1] == "system") return clock.UseSystem();
    // The command word itself is a[0], so "clock set 5" has three entries. Both set and advance
    // read their value through ParseDuration, which also takes negative numbers; the clock's own
    // range check follows.
    if (a.size() != 3 || !ParseDuration(a[2], seconds))
      Refuse("clock set SECONDS | clock advance SECONDS|HOURSh | clock system");
    const std::string range = " (the clock covers " + std::to_string(WallClock::kEarliest) + " to " +
                              std::to_string(WallClock::kLatest) + ", years 1970 to 9999)";
    if (a[1] == "set") {
      if (!clock.SetFixed(seconds)) Refuse("clock set " + a[2] + ": outside the calendar" + range);
    } else if (a[1] == "advance") {
      if (!clock.Advance(seconds))
        Refuse("clock advance " + a[2] + ": would leave the calendar from " + std::to_string(clock.NowSeconds()) +
               range);
    } else {
      // Reached by a three-word command with a valid duration but an unknown verb.
      Refuse("clock set SECONDS | clock advance SECONDS|HOURSh | clock system");
    }
  });
  runner.AddReadouts(
      {
          {"ads.requests", "the network codes the last placement asked, in order"},
          {"ads.log", "the on-screen debug text of the ad object's Log"},
          {"ads.clock.today", "the calendar clock's day number"},
      },
      [](ScenarioRunner& r, const std::string& target) -> std::optional<Value> {
    // Answered before the loader is looked up, so the day number can be read when no ad object
    // exists.
    if (target == "ads.clock.today") return Value(static_cast<int64_t>(WallClock::Of(r.world()).Today()));
    // An empty optional marks a name that does not belong to these readouts, while Refuse below is
    // for a known name that cannot be answered.
    if (target != "ads.requests" && target != "ads.log") return std::nullopt;
    AdsLoader* ads = AdsLoader::instance();
    if (!ads) Refuse(target + ": no ad object is loaded");
    if (target == "ads.requests") {
      std::string codes;
      // Codes are joined with single spaces, so requests 3, 1 and 2 read as "3 1 2"; no requests
      // read as an empty string.
      for (int code : ads->lastRequests()) codes += (codes.empty() ? "" : " ") + std::to_string(code);
      return Value(codes);
    }
    // Without a debug panel the log reads as empty text and is not an error.
    TestCalling* panel = r.world().FindObjectOfType<TestCalling>();
    return Value(panel && panel->DebugText ? panel->DebugText->text : std::string());
  });
}

}  // namespace hl
