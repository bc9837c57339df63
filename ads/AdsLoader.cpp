// The ad object: sequence parsing, the placement runner, banners, direct
// network requests, the on-screen debug log and the analytics events.
#include "ads/AdsLoader.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "ads/AdNetworkRequests.h"
#include "ads/AdsRunner.h"
#include "ads/TestCalling.h"
#include "analytics/UAnalytical.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/RemoteConfig.h"
#include "platform/ui/UiText.h"
#include "state/LongLived.h"
#include "state/PreferenceKeys.h"

namespace hl {

// OnCreate claims this slot and instance() reads it. OnStart compares it with its own object, so a
// copy that did not get the slot does no start-up work.
Ref<AdsLoader> AdsLoader::instance_;

namespace {

// Ties a request key to its counter. The member pointers are resolved against the live object,
// which lets one loop in RequestAdSequence serve all the interstitial placements.
struct PlacementRow {
  std::string_view key;           // the key it runs under, also its log label
  AdSequence AdsLoader::*sequence;
  int32_t AdsLoader::*counter;
};

// The seven interstitial placements in sequence order (codes 0-3, 4-7, ...).
constexpr PlacementRow kInterstitialPlacements[] = {
    {"MainMenu_Ads", &AdsLoader::MainMenuSequence, &AdsLoader::MainMenu_Ads_Counter},
    {"PauseMenuAds", &AdsLoader::PauseMenuSequence, &AdsLoader::PauseMenuAds_Counter},
    {"Pause_RestartAds", &AdsLoader::PauseRestartSequence, &AdsLoader::Pause_RestartAds_Counter},
    {"Pause_HomeAds", &AdsLoader::PauseHomeSequence, &AdsLoader::Pause_HomeAds_Counter},
    {"GameOver_HomeAds", &AdsLoader::GameOverHomeSequence, &AdsLoader::GameOver_HomeAds_Counter},
    {"GameOver_NextAds", &AdsLoader::GameOverNextSequence, &AdsLoader::GameOver_NextAds_Counter},
    {"GameOver_RestartAds", &AdsLoader::GameOverRestartSequence, &AdsLoader::GameOver_RestartAds_Counter},
};

// The label must end in a colon and a space: ParseSequences prints it as it is, and Inspect cuts
// exactly two characters off to get the field name.
struct SequenceRow {
  const char* label;
  AdSequence AdsLoader::*sequence;
};

// The row order is the layout of the remote value: codes 0-3 fill the first row and codes 28-31
// the last. Eight rows of four match kSequencedCodes, and raising that constant without adding
// rows would index past this table.
constexpr SequenceRow kSequences[] = {
    {"MainMenuSequence: ", &AdsLoader::MainMenuSequence},
    {"PauseMenuSequence: ", &AdsLoader::PauseMenuSequence},
    {"PauseRestartSequence: ", &AdsLoader::PauseRestartSequence},
    {"PauseHomeSequence: ", &AdsLoader::PauseHomeSequence},
    {"GameOverHomeSequence: ", &AdsLoader::GameOverHomeSequence},
    {"GameOverNextSequence: ", &AdsLoader::GameOverNextSequence},
    {"GameOverRestartSequence: ", &AdsLoader::GameOverRestartSequence},
    {"FreeCashSequence: ", &AdsLoader::FreeCashSequence},
};

// Visiting orders by counter; the rewarded order runs backwards at 3.
constexpr int kInterstitialOrder[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}};
// Every row of both tables holds each position once, so a walk that finds no ad has tried all four
// codes of the sequence.
constexpr int kRewardedOrder[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 2, 1, 0}};

// Steps 0, 1, 2, 3 and back to 0. Any value above 3 also returns to 0, which keeps the counter a
// valid row of the order tables.
int32_t NextCounter(int32_t counter) { return counter < 3 ? counter + 1 : 0; }

// A fixed ASCII list, so the result does not depend on the locale, and a char with a negative
// value is simply not a space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A decimal 32-bit integer with white space around it and one optional sign.
bool ParseCode(std::string_view part, int32_t& out) {
  while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
  // Only one sign is taken off. In "+-3" the minus is left over and fails the digit check that
  // follows.
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  // Refuses an empty part, a part of white space only and a sign with no digits after it.
  if (part.empty() || part.front() < '0' || part.front() > '9') return false;
  int64_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // The limit is 2147483648, one above INT32_MAX, because "-2147483648" has to pass through that
    // value before it is negated. Testing it after each digit also keeps the 64-bit sum from
    // overflowing, however long the text is.
    if (value > int64_t{1} << 31) return false;
  }
  if (negative) value = -value;
  // Here 2147483648 without a minus sign is refused, while its negative fits and is accepted.
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// Leaves a space after the last code, as in "2 0 1 3 ", which Inspect removes again.
std::string SequenceText(const AdSequence& s) {
  std::string text;
  for (int32_t code : s) text += std::to_string(code) + " ";
  return text;
}

// Four network codes separated by white space ("2 0 1 3"), as a tester
// writes a sequence in a scenario.
std::optional<AdSequence> SequenceFromText(const std::string& text) {
  AdSequence out{};
  std::size_t n = 0, from = 0;
  while (true) {
    while (from < text.size() && IsSpace(text[from])) ++from;
    // Reached at the end of the text, also when only white space was left after the last code.
    if (from >= text.size()) break;
    std::size_t end = from;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    int32_t code = 0;
    // The count is tested first, so a fifth word ends the parse before out could be written past
    // its end.
    if (n >= out.size() || !ParseCode(std::string_view(text).substr(from, end - from), code)) return std::nullopt;
    out[n++] = code;
    from = end;
  }
  // Fewer than four codes, an empty text included, is no sequence; the caller never gets a
  // half-filled one.
  if (n != out.size()) return std::nullopt;
  return out;
}

}  // namespace

AdsLoader* AdsLoader::instance() { return FindLongLived(instance_); }

bool AdsLoader::OnPhonePlatform() const {
  RuntimePlatform p = world().app().platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void AdsLoader::OnCreate() { ClaimLongLived(instance_, this); }

void AdsLoader::OnStart() {
  // startedUp_ limits the work below to one run per object, and the second test keeps a copy that
  // does not hold the slot from creating companions or parsing.
  if (startedUp_ || instance_.Get() != this) return;
  startedUp_ = true;
  CreateAdsCompanions(world(), *this);
  world().app().SetSleepTimeout(Application::kNeverSleep);
  ParseSequences();
}

// A running sum of frame times; Events() hands its current value to the analytics texts.
void AdsLoader::OnLateUpdate() { TotalGamePlayTime += static_cast<float>(world().time().delta()); }

// ---- Configuration ----

void AdsLoader::ParseSequences() {
  RemoteConfig& remote = RemoteConfig::Of(world());
  // The built-in template is the fallback passed along with the key. Whatever text comes back is
  // kept, so Inspect can show what was really parsed.
  RemoteSettingSequence = remote.GetString(kSequenceKey, DefaultAdsSequenceTemplete);

  splitstr.clear();
  // Cuts at every comma and keeps empty pieces: "1,,2" gives "1", "" and "2". An empty text gives
  // one empty piece, so splitstr always has at least one entry, and ParseCode refuses the empty
  // ones.
  for (std::size_t from = 0;;) {
    std::size_t comma = RemoteSettingSequence.find(',', from);
    splitstr.push_back(RemoteSettingSequence.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // This list and the sequences are zeroed before any code is read, because parsing can be run
  // again as an operation and can stop halfway. A position that is not reached then holds 0, which
  // is the code of AdMob and not an empty mark.
  intSequence.assign(splitstr.size(), 0);
  for (const SequenceRow& row : kSequences) (this->*row.sequence).fill(0);

  // A huge setting gets its first few bad codes named and a count, not a
  // line for every one.
  constexpr std::size_t kBadCodesNamed = 5;
  std::size_t badCodes = 0;
  for (std::size_t i = 0; i < splitstr.size(); ++i) {
    int32_t code = 0;
    if (!ParseCode(splitstr[i], code)) {
      Logger().Error("AdsSequence part " + std::to_string(i) + " (\"" + splitstr[i] +
                 "\") is not a whole number; parsing stopped there, the positions not reached stay 0");
      // Codes read before the bad part stay in force. Leaving here also skips the summary warnings
      // and the printout of the sequences below.
      return;
    }
    intSequence[i] = code;
    // The index splits into row and position: code 13 goes to row 3, PauseHomeSequence, at
    // position 1. Codes from 32 on are kept in intSequence only.
    if (i < kSequencedCodes) (this->*kSequences[i / 4].sequence)[i % 4] = code;
    // The increment runs only for a code outside 0 to 3, and it goes on past the naming limit, so
    // the summary below has the full count. Such a code has already been stored; the request
    // methods refuse it when its turn comes.
    if ((code < 0 || code > 3) && ++badCodes <= kBadCodesNamed)
      Logger().Warning("AdsSequence code " + std::to_string(i) + " is " + std::to_string(code) +
                   ", which names no network; placements skip it");
  }
  if (badCodes > kBadCodesNamed)
    Logger().Warning("AdsSequence has " + std::to_string(badCodes) + " codes that name no network (the first " +
                     std::to_string(kBadCodesNamed) + " are named above)");
  if (splitstr.size() != kSequencedCodes)
    Logger().Warning("AdsSequence has " + std::to_string(splitstr.size()) + " codes, 32 expected" +
                 (splitstr.size() < kSequencedCodes ? "; the positions not filled stay 0" : "; the rest are unused"));
  // Log::Info still means the platform logger inside this class: a name before "::" is looked up
  // without regard to functions, so the Log method does not hide it.
  for (const SequenceRow& row : kSequences) Log::Info(row.label + SequenceText(this->*row.sequence));
}

void AdsLoader::Log(const std::string& lg) {
  if (!DebugPackage) return;
  try {
    // Looked up on every call rather than kept, so no pointer to a panel outlives its scene here.
    TestCalling* panel = world().FindObjectOfType<TestCalling>();
    if (!panel || !panel->DebugText) return;
    UiText& text = *panel->DebugText;
    std::string shown = text.text + "\n" + lg;
    std::size_t lines = 0;
    // Walks back from the end and cuts just after the newline numbered kDebugTextLines, which
    // leaves that many lines. With a limit of 3, "a", "b", "c", "d" on four lines would lose "a".
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping.
    for (std::size_t at = shown.size(); at-- > 0;) {
      if (shown[at] == '\n' && ++lines == kDebugTextLines) {
        shown.erase(0, at + 1);
        break;
      }
    }
    text.SetText(std::move(shown));
  } catch (...) {
    // The debug log is best effort: a line that cannot be shown is dropped.
  }
}

// ---- Placements ----

template <class F>
void AdsLoader::Guarded(const char* what, F&& body) {
  // An exception from the body ends here, so a failing ad request does not break the menu or
  // mission code that called the placement. Because RequestAdSequence advances its counter only
  // after the run, a throwing run leaves the counter alone and the next call starts with the same
  // order.
  try {
    body();
  } catch (const std::exception& e) {
    Log::Error(std::string("AdsLoader.") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("AdsLoader.") + what + ": unknown error");
  }
}

// Each placement passes its own sequence together with its own key. The key alone selects the
// counter, so a wrong key would turn the rotation of another placement.
void AdsLoader::MainMenu_Ads() { Guarded("MainMenu_Ads", [&] { RequestAdSequence(MainMenuSequence, "MainMenu_Ads"); }); }
void AdsLoader::PauseMenuAds() { Guarded("PauseMenuAds", [&] { RequestAdSequence(PauseMenuSequence, "PauseMenuAds"); }); }
void AdsLoader::Pause_RestartAds() {
  Guarded("Pause_RestartAds", [&] { RequestAdSequence(PauseRestartSequence, "Pause_RestartAds"); });
}
void AdsLoader::Pause_HomeAds() { Guarded("Pause_HomeAds", [&] { RequestAdSequence(PauseHomeSequence, "Pause_HomeAds"); }); }
void AdsLoader::GameOver_HomeAds() {
  Guarded("GameOver_HomeAds", [&] { RequestAdSequence(GameOverHomeSequence, "GameOver_HomeAds"); });
}
void AdsLoader::GameOver_NextAds() {
  Guarded("GameOver_NextAds", [&] { RequestAdSequence(GameOverNextSequence, "GameOver_NextAds"); });
}
void AdsLoader::GameOver_RestartAds() {
  Guarded("GameOver_RestartAds", [&] { RequestAdSequence(GameOverRestartSequence, "GameOver_RestartAds"); });
}

void AdsLoader::FreeCash() {
  Guarded("FreeCash", [&] {
    // The preference writes are inside the guard too: if one of them throws, the error is logged
    // and no ad is requested.
    PreferenceStore& prefs = world().prefs();
    PreferenceKeys::IsFreeCash.Write(prefs, "Yes");
    PreferenceKeys::FreeCashAsked.Write(prefs, 1);
    // Saved before any ad is asked for, so the owed reward survives a kill
    // while the video plays.
    prefs.Save();
    RequestAdSequence(FreeCashSequence, std::string(kRewardedKey));
  });
}

void AdsLoader::DoubleDailyReward() {
  // Uses the sequence and the key of FreeCash, so both rewarded requests advance the same
  // FreeCash_Counter.
  RequestAdSequence(FreeCashSequence, std::string(kRewardedKey));
  PreferenceStore& prefs = world().prefs();
  PreferenceKeys::DoubleDailyReward.Write(prefs, 1);
  prefs.Save();
}

// The type chooses the counter and the kind of ad, while the codes come from the caller. A type
// that matches no interstitial row and is not kRewardedKey does nothing and leaves the last
// request list as it was.
void AdsLoader::RequestAdSequence(const AdSequence& adsequence, const std::string& type) {
  // Off the phone platforms nothing changes: no counter moves and lastRequests_ keeps its content.
  if (!OnPhonePlatform()) return;
  for (const PlacementRow& row : kInterstitialPlacements) {
    if (type != row.key) continue;
    lastRequests_.clear();
    // A reference into this object, so the assignment after the run updates the placement's own
    // counter.
    int32_t& counter = this->*row.counter;
    Log(std::string(row.key) + " counter: " + std::to_string(counter));
    RunIntertitialSequence(adsequence, counter);
    // Advances whether or not an ad was shown, so the next call of this placement starts from
    // another position.
    counter = NextCounter(counter);
    return;
  }
  if (type == kRewardedKey) {
    lastRequests_.clear();
    Log("Free Cash counter: " + std::to_string(FreeCash_Counter));
    RunVideoAdSequence(adsequence, FreeCash_Counter);
    FreeCash_Counter = NextCounter(FreeCash_Counter);
  }
}

// The counter picks the order of positions, and the sequence turns positions into networks. With
// the built-in PauseMenuSequence 0,2,1,3 and counter 1, the positions 1,2,3,0 ask networks 2, 1, 3
// and 0, stopping at the first that shows an ad.
void AdsLoader::RunIntertitialSequence(const AdSequence& adsequence, int counter) {
  // Protects the table index: the counter may come straight from an operation's argument as well
  // as from NextCounter.
  if (counter < 0 || counter > 3) return;
  for (int position : kInterstitialOrder[counter])
    if (RequestInterstitialAd(adsequence[position])) return;
  Log::Info("No Ad");
}

// Works like the interstitial walk but with the rewarded table. They differ at counter 3: for the
// sequence 0,1,2,3 this one asks 3, 2, 1, 0, where the interstitial one asks 3, 0, 1, 2.
void AdsLoader::RunVideoAdSequence(const AdSequence& adsequence, int counter) {
  if (counter < 0 || counter > 3) return;
  for (int position : kRewardedOrder[counter])
    if (RequestVideoAd(adsequence[position])) return;
  Log::Info("No Ad");
}

bool AdsLoader::RequestInterstitialAd(int adid) {
  // Recorded before the range check, so the list also shows codes that name no network. Only
  // RequestAdSequence clears it; a direct call adds to the codes already there.
  lastRequests_.push_back(adid);
  if (adid < 0 || adid > 3) return false;
  return AdNetworkRequests::ShowInterstitial(adid);
}

bool AdsLoader::RequestVideoAd(int adid) {
  // Same recording rule as for interstitials, in the same list.
  lastRequests_.push_back(adid);
  if (adid < 0 || adid > 3) return false;
  return AdNetworkRequests::ShowRewarded(adid);
}

// ---- Banners ----

bool AdsLoader::BannerSwitchedOn() const {
  // Tested first, so the switch is not even read off the phone platforms. Past this point any
  // value other than 0, a negative one included, counts as on.
  if (!OnPhonePlatform()) return false;
  // A value that is not a number reads as 0 with a warning from the service.
  return RemoteConfig::Of(world()).GetInt(kBannerSwitchKey, 0) != 0;
}

void AdsLoader::ShowBanner_Top() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::Top);
}
void AdsLoader::ShowBanner_TopLeft() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::TopLeft);
}
void AdsLoader::ShowBanner_TopRight() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::TopRight);
}
void AdsLoader::ShowBanner_Bottom() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::Bottom);
}
void AdsLoader::ShowBanner_BottomLeft() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::BottomLeft);
}
void AdsLoader::ShowBanner_BottomRight() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::BottomRight);
}
void AdsLoader::ShowBanner_Center() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::Center);
}
void AdsLoader::HideBanner() {
  if (BannerSwitchedOn()) AdNetworkRequests::Banner(BannerOp::Hide);
}
// Unlike the show and hide requests, this one checks neither the platform nor the banner switch,
// so it is passed on even when the switch reads 0.
void AdsLoader::DestroyBanners() { AdNetworkRequests::Banner(BannerOp::Destroy); }

// ---- Direct operations ----

void AdsLoader::ShowTessel_VideoAd() {
  // Names its zone directly, so neither a sequence nor a counter is involved, and lastRequests_
  // does not record it.
  if (OnPhonePlatform()) AdNetworkRequests::ShowZone("video");
}
void AdsLoader::ShowTessel_RewardedVideo() {
  if (OnPhonePlatform()) AdNetworkRequests::ShowZone("rewardedVideo");
}
void AdsLoader::ShowAdmob_Onnly() {
  // The platform test comes first: off the phones nothing is asked and the message is not logged
  // either.
  if (OnPhonePlatform() && !AdNetworkRequests::ShowInterstitial(0)) Log::Info("Ad not available");
}
void AdsLoader::ShowAdmob_Rewarded() {
  if (OnPhonePlatform()) AdNetworkRequests::ShowRewarded(0);
}
void AdsLoader::ShowApplovinBannerAd() {
  if (!OnPhonePlatform()) return;
  // The platform check stays outside the guard. The body captures nothing because ApplovinBanner
  // is static.
  Guarded("ShowApplovinBannerAd", [] { AdNetworkRequests::ApplovinBanner(); });
}
void AdsLoader::ShowApplovinInterstitialAd() {
  if (OnPhonePlatform()) AdNetworkRequests::ShowInterstitial(1);
}
void AdsLoader::ShowApplovinRewarded() {
  if (OnPhonePlatform()) AdNetworkRequests::ShowRewarded(1);
}
void AdsLoader::ShowIronSourceRewarded() {
  // The number is the network code of AdNetworkRequests, 3 for IronSource. Going there directly
  // bypasses RequestVideoAd, so the request is not recorded.
  if (OnPhonePlatform()) AdNetworkRequests::ShowRewarded(3);
}
void AdsLoader::ShowIronSourceInterstitial() {
  if (OnPhonePlatform()) AdNetworkRequests::ShowInterstitial(3);
}

// ---- Analytics ----

std::string AdsLoader::ConvertToTime(float Seconds) { return GameEvents::ConvertToTime(Seconds); }

void AdsLoader::SendEvent(const std::string& name) {
  UAnalytical* sink = Analyticals.Get();
  // The fallback for when Analyticals is unset or its object is gone. The result is not stored, so
  // the search is repeated for each event until the reference is set.
  if (!sink) sink = world().FindObjectOfType<UAnalytical>(true);
  if (!sink) {
    Logger().Warning("no analytics object; event dropped: " + name);
    return;
  }
  sink->LogEvent(name);
}

// Built afresh for every event, so each text gets the play time of that moment.
GameEvents AdsLoader::Events() const { return {GameEvents::Sender::AdObject, TotalGamePlayTime}; }

void AdsLoader::GameQuitLogEvent() { SendEvent(Events().GameQuit()); }
void AdsLoader::OpenGarageEventLog() { SendEvent(Events().OpenGarage()); }
void AdsLoader::OpenShopEventLog() { SendEvent(Events().OpenShop()); }
void AdsLoader::MissionOrLevelStartedEventLog(int MissionNumber) {
  SendEvent(Events().MissionOrLevelStarted(MissionNumber));
}
void AdsLoader::MissionResultEventLog(int LevelScore, bool IsMissionSuccessful) {
  SendEvent(Events().MissionResult(LevelScore, IsMissionSuccessful));
}
void AdsLoader::ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice) {
  SendEvent(Events().ItemPurchase(ItemName, ItemPrice));
}
void AdsLoader::PauseEventLog() { SendEvent(Events().Pause()); }
void AdsLoader::BackToMenuFromPauseEventLog() { SendEvent(Events().BackToMenuFromPause()); }
void AdsLoader::BackToMenuFromMissionResultEventLog() { SendEvent(Events().BackToMenuFromMissionResult()); }
void AdsLoader::NextFromMissionResultEventLog() { SendEvent(Events().NextFromMissionResult()); }

// ---- Runner ----

void AdsLoader::Describe(OpBinder& b) {
  b.Op("ParseSequences", &AdsLoader::ParseSequences);
  b.Op("Log", &AdsLoader::Log);
  b.Op("MainMenu_Ads", &AdsLoader::MainMenu_Ads);
  b.Op("PauseMenuAds", &AdsLoader::PauseMenuAds);
  b.Op("Pause_RestartAds", &AdsLoader::Pause_RestartAds);
  b.Op("Pause_HomeAds", &AdsLoader::Pause_HomeAds);
  b.Op("GameOver_HomeAds", &AdsLoader::GameOver_HomeAds);
  b.Op("GameOver_NextAds", &AdsLoader::GameOver_NextAds);
  b.Op("GameOver_RestartAds", &AdsLoader::GameOver_RestartAds);
  b.Op("FreeCash", &AdsLoader::FreeCash);
  b.Op("DoubleDailyReward", &AdsLoader::DoubleDailyReward);
  b.Op("ShowBanner_Top", &AdsLoader::ShowBanner_Top);
  b.Op("ShowBanner_TopLeft", &AdsLoader::ShowBanner_TopLeft);
  b.Op("ShowBanner_TopRight", &AdsLoader::ShowBanner_TopRight);
  b.Op("ShowBanner_Bottom", &AdsLoader::ShowBanner_Bottom);
  b.Op("ShowBanner_BottomLeft", &AdsLoader::ShowBanner_BottomLeft);
  b.Op("ShowBanner_BottomRight", &AdsLoader::ShowBanner_BottomRight);
  b.Op("ShowBanner_Center", &AdsLoader::ShowBanner_Center);
  b.Op("HideBanner", &AdsLoader::HideBanner);
  b.Op("DestroyBanners", &AdsLoader::DestroyBanners);
  b.Op("ShowTessel_VideoAd", &AdsLoader::ShowTessel_VideoAd);
  b.Op("ShowTessel_RewardedVideo", &AdsLoader::ShowTessel_RewardedVideo);
  b.Op("ShowAdmob_Onnly", &AdsLoader::ShowAdmob_Onnly);
  b.Op("ShowAdmob_Rewarded", &AdsLoader::ShowAdmob_Rewarded);
  b.Op("ShowApplovinBannerAd", &AdsLoader::ShowApplovinBannerAd);
  b.Op("ShowApplovinInterstitialAd", &AdsLoader::ShowApplovinInterstitialAd);
  b.Op("ShowApplovinRewarded", &AdsLoader::ShowApplovinRewarded);
  b.Op("ShowIronSourceRewarded", &AdsLoader::ShowIronSourceRewarded);
  b.Op("ShowIronSourceInterstitial", &AdsLoader::ShowIronSourceInterstitial);
  GameEvents::DescribeOps<AdsLoader>(b);
  // Bound through a lambda because ConvertToTime is static and needs no object.
  b.Func("ConvertToTime", [](float Seconds) { return ConvertToTime(Seconds); }, {"Seconds"});
  b.Op("RequestInterstitialAd", &AdsLoader::RequestInterstitialAd, {"adid"});
  b.Op("RequestVideoAd", &AdsLoader::RequestVideoAd, {"adid"});
  // A sequence is given as its four codes in one string ("2 0 1 3").
  auto withSequence = [](const std::string& text, auto&& run) {
    // Text that is not exactly four codes is reported and nothing runs. The parsed sequence lives
    // only for this call, which is enough because run is called at once.
    if (auto seq = SequenceFromText(text)) {
      run(*seq);
    } else {
      Logger().Error("an ad sequence is four network codes (\"2 0 1 3\"), not \"" + text + "\"");
    }
  };
  // The bound function holds this and its own copy of withSequence, so it does not depend on
  // locals of Describe. The inner lambda may capture by reference, as it finishes within the call.
  b.Func(
      "RequestAdSequence",
      [this, withSequence](std::string adsequence, std::string type) {
        withSequence(adsequence, [&](const AdSequence& seq) { RequestAdSequence(seq, type); });
      },
      {"adsequence", "type"});
  // Runs the walk alone, without RequestAdSequence around it: no platform check, no clearing of
  // lastRequests_, and the placement's stored counter does not move.
  b.Func(
      "RunIntertitialSequence",
      [this, withSequence](std::string adsequence, int counter) {
        withSequence(adsequence, [&](const AdSequence& seq) { RunIntertitialSequence(seq, counter); });
      },
      {"adsequence", "counter"});
  b.Func(
      "RunVideoAdSequence",
      [this, withSequence](std::string adsequence, int counter) {
        withSequence(adsequence, [&](const AdSequence& seq) { RunVideoAdSequence(seq, counter); });
      },
      {"adsequence", "counter"});
}

void AdsLoader::Inspect(Inspector& in) {
  in.Field("DebugPackage", DebugPackage);
  in.Field("SendNotifications", SendNotifications);
  in.Field("RemoteSettingSequence", RemoteSettingSequence);
  in.Field("splitstr", splitstr);
  std::string codes;
  // The separator is left out only while the string is still empty, so there is no space in front
  // of the first code.
  for (int32_t c : intSequence) codes += (codes.empty() ? "" : " ") + std::to_string(c);
  in.Field("intSequence", codes);
  for (const SequenceRow& row : kSequences) {
    std::string_view label(row.label);
    std::string text = SequenceText(this->*row.sequence);
    // Drops the trailing space from SequenceText. A sequence always has four codes, so the text is
    // never empty here.
    text.pop_back();
    in.Field(label.substr(0, label.size() - 2), text);
  }
  in.Field("MainMenu_Ads_Counter", MainMenu_Ads_Counter);
  in.Field("PauseMenuAds_Counter", PauseMenuAds_Counter);
  in.Field("Pause_RestartAds_Counter", Pause_RestartAds_Counter);
  in.Field("Pause_HomeAds_Counter", Pause_HomeAds_Counter);
  in.Field("GameOver_HomeAds_Counter", GameOver_HomeAds_Counter);
  in.Field("GameOver_NextAds_Counter", GameOver_NextAds_Counter);
  in.Field("GameOver_RestartAds_Counter", GameOver_RestartAds_Counter);
  in.Field("FreeCash_Counter", FreeCash_Counter);
  in.Field("TotalGamePlayTime", TotalGamePlayTime);
}

}  // namespace hl
