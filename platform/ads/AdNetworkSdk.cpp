// The SDK facade over the simulated ad server: each network's own way of
// loading (asked for, or looked after by the SDK itself) and the events it
// answers with.
#include "platform/ads/AdNetworkSdk.h"

#include <cstdio>

#include "platform/ads/AdServer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// An empty zone stands for the interstitial one. An unknown name gives no format, which makes the
// zone versions of IsReady and Show answer false.
std::optional<AdFormat> ZoneFormat(const std::string& zone) {
  if (zone.empty() || zone == kInterstitialZone) return AdFormat::Interstitial;
  if (zone == kRewardedZone) return AdFormat::Rewarded;
  return std::nullopt;
}

}  // namespace

const char* AdNetworkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::AdMob: return "admob";
    case AdNetwork::AppLovin: return "applovin";
    case AdNetwork::Tessel: return "tessel";
    case AdNetwork::IronSource: return "ironsource";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new network is left out.
  return "?";
}

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::Native: return "native";
  }
  return "?";
}

// Compares against AdNetworkName, so the spelling lives in one place and a parsed name prints back
// the same. The match is exact, including case; a network added to the enum must join this list
// too.
std::optional<AdNetwork> ParseAdNetwork(const std::string& name) {
  for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::AppLovin, AdNetwork::Tessel, AdNetwork::IronSource})
    if (name == AdNetworkName(n)) return n;
  return std::nullopt;
}

std::optional<AdFormat> ParseAdFormat(const std::string& name) {
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Native})
    if (name == AdFormatName(f)) return f;
  return std::nullopt;
}

const char* BannerPositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return "top";
    case BannerPosition::Bottom: return "bottom";
    case BannerPosition::TopLeft: return "top left";
    case BannerPosition::TopRight: return "top right";
    case BannerPosition::BottomLeft: return "bottom left";
    case BannerPosition::BottomRight: return "bottom right";
    case BannerPosition::Center: return "centre";
  }
  return "?";
}

std::string AdEventArgs(const AdEvent& e) {
  // Indexed by the numeric value of AdEventKind, so the entries must keep the enum's order, and a
  // new kind needs its text at the same place.
  static const char* kinds[] = {"loaded",   "failed to load", "opening",       "started",    "rewarded",
                                "closed",   "left application", "show succeeded", "show failed", "clicked",
                                "ended",    "availability changed", "text"};
  std::string out = std::string(AdNetworkName(e.network)) + " " + AdFormatName(e.format) + " " +
                    kinds[static_cast<int>(e.kind)];
  if (!e.message.empty()) out += ": " + e.message;
  // The amount appears only when the reward has a type. %g drops trailing zeros, so 10 of type
  // "coins" on AdMob reads "admob rewarded rewarded: 10 coins".
  if (e.kind == AdEventKind::Rewarded && !e.rewardType.empty()) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%g", e.rewardAmount);
    out += std::string(": ") + amount + " " + e.rewardType;
  }
  if (!e.text.empty()) out += ": " + e.text;
  return out;
}

AdNetworkSdk& AdNetworkSdk::Of(World& world, AdNetwork network) { return AdServer::Of(world).Sdk(network); }

// Without a listener the event is dropped, not kept for one that is set later.
void AdNetworkSdk::Deliver(const AdEvent& event) {
  if (listener_) listener_(event);
}

// Ready as soon as it returns, unlike the version with a test mode. For networks other than
// IronSource the units start no load here; the caller asks with Load.
void AdNetworkSdk::Initialize(const std::string& appId, const std::vector<AdFormat>& units) {
  appId_ = appId;
  initialized_ = true;
  // IronSource keeps its rewarded video loaded by itself once the unit is set up.
  if (network_ == AdNetwork::IronSource)
    for (AdFormat f : units)
      if (f == AdFormat::Rewarded) Load(AdFormat::Rewarded);
}

// initialized_ turns true only when the server runs the queued work, so IsReady answers false
// until then. The work holds `this`, so the object has to outlive it.
void AdNetworkSdk::Initialize(const std::string& gameId, bool testMode) {
  appId_ = gameId;
  testMode_ = testMode;
  // The zone network takes one round trip to come up, then fills its zones.
  server_.Send(
      [this] {
        initialized_ = true;
        Load(AdFormat::Interstitial);
        Load(AdFormat::Rewarded);
      },
      server_.latency(network_));
}

bool AdNetworkSdk::IsInitialized() const { return initialized_; }
bool AdNetworkSdk::IsSupported() const { return true; }

void AdNetworkSdk::SetSdkKey(const std::string& key) { sdkKey_ = key; }
void AdNetworkSdk::SetEventReceiver(const std::string& objectName) { eventReceiver_ = objectName; }
void AdNetworkSdk::SetUserName(const std::string& userName) { userName_ = userName; }

void AdNetworkSdk::Load(AdFormat format, const std::string& /*unitId*/, const AdRequest& /*request*/) {
  if (format == AdFormat::Banner) return LoadBanner();
  if (format == AdFormat::Native) return LoadNativeAd("", {}, nullptr);
  AdNetwork n = network_;
  // The answer comes through a callback, so network and format are captured by value. What it
  // reports differs by network: an event of its own kind, a text, or nothing at all.
  server_.RequestLoad(n, format, [this, n, format](bool filled) {
    const std::string& message = server_.slot(n, format).message;
    switch (n) {
      case AdNetwork::AdMob:
      case AdNetwork::IronSource: {
        // IronSource's rewarded video reports a change of availability in place of loaded or
        // failed, and the failure message is not passed on. The listener hears of the failure
        // before the next load is asked for.
        if (n == AdNetwork::IronSource && format == AdFormat::Rewarded) {
          AdEvent e{n, format, AdEventKind::AvailabilityChanged};
          e.available = filled;
          Deliver(e);
          if (!filled) Load(AdFormat::Rewarded);  // the SDK retries, backing off
          return;
        }
        AdEvent e{n, format, filled ? AdEventKind::Loaded : AdEventKind::FailedToLoad};
        if (!filled) e.message = message;
        Deliver(e);
        return;
      }
      case AdNetwork::AppLovin: {
        // This network's events are plain strings that the receiver has to take apart: a filled
        // rewarded ad gives "LOADEDREWARDED", a failed interstitial "LOADFAILEDINTER|" followed by
        // the message.
        std::string suffix = format == AdFormat::Rewarded ? "REWARDED" : "INTER";
        AdEvent e{n, format, AdEventKind::Text};
        e.text = filled ? "LOADED" + suffix : "LOADFAILED" + suffix + "|" + message;
        Deliver(e);
        return;
      }
      case AdNetwork::Tessel:
        // No event is delivered either way, so the game learns about a filled zone by asking
        // IsReady.
        if (!filled) Load(format);  // zones refill by themselves, backing off
        return;
    }
  });
}

bool AdNetworkSdk::IsReady(AdFormat format) const {
  // Both tests are needed, because Load does not check initialized_ and a slot may fill before the
  // network is up.
  return initialized_ && server_.slot(network_, format).state == AdServer::Slot::State::Loaded;
}

bool AdNetworkSdk::Show(AdFormat format) {
  // A refused show delivers no event from here; the false return is the caller's only sign.
  if (!IsReady(format)) return false;
  return server_.StartShow(network_, format, "", nullptr);
}

bool AdNetworkSdk::IsReady(const std::string& zone) const {
  auto format = ZoneFormat(zone);
  return format && IsReady(*format);
}

bool AdNetworkSdk::Show(const std::string& zone, ShowCallback result) {
  auto format = ZoneFormat(zone);
  // On this early return `result` is not called, so a caller that waits for it must check the
  // return value first.
  if (!format || !IsReady(*format)) return false;
  return server_.StartShow(network_, *format, zone, std::move(result));
}

bool AdNetworkSdk::IsShowing() const {
  // The server keeps a single current show for all networks, hence the comparison: another
  // network's ad on screen counts as not showing here.
  const auto& s = server_.showing();
  return s && s->network == network_;
}

void AdNetworkSdk::SetPaused(bool paused) { paused_ = paused; }
void AdNetworkSdk::ValidateIntegration() {
  integrationChecked_ = true;
  Log::Info(std::string("ads: ") + AdNetworkName(network_) + " integration checked: SDK, adapters and ad units present");
}

// Marks the banner as present and visible but loads nothing. A second call on an existing banner
// moves it and makes it visible again.
void AdNetworkSdk::CreateBanner(const std::string& /*unitId*/, BannerPosition position) {
  auto& b = server_.banner(network_);
  b.exists = true;
  b.visible = true;
  b.position = position;
}

void AdNetworkSdk::LoadBanner(const AdRequest& /*request*/) {
  // Without a banner the request ends here and no event follows, so CreateBanner has to come
  // first.
  if (!server_.banner(network_).exists) return;
  AdNetwork n = network_;
  server_.RequestLoad(n, AdFormat::Banner, [this, n](bool filled) {
    // The same split as in Load: AppLovin answers with a string such as "LOADEDBANNER", the others
    // with a loaded or failed event.
    if (n == AdNetwork::AppLovin) {
      AdEvent e{n, AdFormat::Banner, AdEventKind::Text};
      e.text = filled ? "LOADEDBANNER" : "LOADFAILEDBANNER|" + server_.slot(n, AdFormat::Banner).message;
      Deliver(e);
      return;
    }
    AdEvent e{n, AdFormat::Banner, filled ? AdEventKind::Loaded : AdEventKind::FailedToLoad};
    if (!filled) e.message = server_.slot(n, AdFormat::Banner).message;
    Deliver(e);
  });
}

// The answer goes only to the `loaded` callback of this call and not to the shared listener.
void AdNetworkSdk::LoadNativeAd(const std::string& /*unitId*/, const AdRequest& /*request*/, Listener loaded) {
  AdNetwork n = network_;
  server_.RequestLoad(n, AdFormat::Native, [this, n, loaded = std::move(loaded)](bool filled) {
    AdServer::Slot& slot = server_.slot(n, AdFormat::Native);
    AdEvent e{n, AdFormat::Native, filled ? AdEventKind::Loaded : AdEventKind::FailedToLoad};
    if (filled) {
      e.native = server_.nativeAd();
      // Emptied before the callback runs, so code in the callback already sees the slot as free
      // and IsReady as false.
      slot.state = AdServer::Slot::State::Empty;  // the loader has taken the ad
    } else {
      e.message = slot.message;
    }
    if (loaded) loaded(e);
  });
}

void AdNetworkSdk::RegisterNativeImageObjects(std::vector<std::string> objectNames) {
  nativeImageObjects_ = std::move(objectNames);
}

void AdNetworkSdk::SetBannerPosition(BannerPosition position) {
  auto& b = server_.banner(network_);
  // Moving, showing and hiding do nothing while no banner exists; a position set too early is not
  // remembered for a later CreateBanner.
  if (b.exists) b.position = position;
}

void AdNetworkSdk::ShowBanner() {
  auto& b = server_.banner(network_);
  if (b.exists) b.visible = true;
}

void AdNetworkSdk::HideBanner() {
  auto& b = server_.banner(network_);
  if (b.exists) b.visible = false;
}

// Banner and slot are reset together; with only the banner cleared, IsReady would go on reporting
// a loaded one. The counter marks older requests as outdated: one made at generation 3 no longer
// matches 4.
void AdNetworkSdk::DestroyBanner() {
  auto& b = server_.banner(network_);
  b = {};
  auto& s = server_.slot(network_, AdFormat::Banner);
  s.state = AdServer::Slot::State::Empty;
  ++s.generation;  // an answer still on its way is dropped
}

// The vertical word decides first: "top" with "left" gives TopLeft, and "top" with an unknown word
// gives Top. If it is neither "top" nor "bottom" the banner goes to the centre, whatever the
// horizontal word says.
void AdNetworkSdk::ShowBanner(const std::string& vertical, const std::string& horizontal) {
  BannerPosition p = BannerPosition::Center;
  bool top = vertical == "top", bottom = vertical == "bottom";
  bool left = horizontal == "left", right = horizontal == "right";
  if (top) p = left ? BannerPosition::TopLeft : right ? BannerPosition::TopRight : BannerPosition::Top;
  else if (bottom) p = left ? BannerPosition::BottomLeft : right ? BannerPosition::BottomRight : BannerPosition::Bottom;
  // The order matters, since LoadBanner returns at once when no banner exists.
  CreateBanner("", p);
  LoadBanner();
}

}  // namespace hl
