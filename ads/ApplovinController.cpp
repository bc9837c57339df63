// The AppLovin adapter: start-up with the SDK key from the settings (the
// key is never printed), the two requests, and the event texts, of which
// only an approved reward changes anything.
#include "ads/ApplovinController.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <vector>

#include "ads/AdsLoader.h"
#include "ads/OnRewardedComplete.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/ads/AdServer.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/LongLived.h"

namespace hl {
namespace {

// Runs AppLovin ads through the one adapter that claims the shared instance. OnStart sets the key,
// initialises the SDK, registers a listener and requests an interstitial and a rewarded ad; the
// show methods then display a ready ad or request one for a later call. Text events come back to
// onAppLovinEventReceived, which pays an approved reward through OnRewardedComplete and loads the
// next rewarded ad. Debug lines are dropped when no AdsLoader is alive.
void AdsLog(const std::string& line) {
  if (AdsLoader* loader = AdsLoader::instance()) loader->Log(line);
}

// Yields one field more than there are separators and keeps empty ones: "a||b" gives "a", "" and
// "b", and empty text gives a single empty field.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == at) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// The whole text must be consumed. The isfinite test is needed because from_chars also reads "inf"
// and "nan" as doubles.
bool IsNumber(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
}

}  // namespace

Ref<ApplovinController> ApplovinController::instance_;

ApplovinController* ApplovinController::instance() { return FindLongLived(instance_); }

void ApplovinController::OnCreate() { startedUp_ = ClaimLongLived(instance_, this); }

void ApplovinController::OnStart() {
  if (!startedUp_) return;
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::AppLovin);
  std::string key = world().app().GetString(AdServer::kSdkKeySetting);
  // Only a warning: start-up carries on with the empty key.
  if (key.empty()) Logger().Warning("the SDK key setting is empty");
  sdk.SetSdkKey(key);
  sdk.Initialize("");
  sdk.SetEventReceiver(gameObject()->name);
  // The listener holds a Ref and not a bare this, so an event that arrives after the adapter is
  // gone finds null and is dropped.
  Ref<ApplovinController> self(this);
  sdk.SetListener([self](const AdEvent& e) {
    if (e.kind != AdEventKind::Text) return;
    if (auto* adapter = self.Get()) adapter->onAppLovinEventReceived(e.text);
  });
  sdk.SetUserName(kUserName);
  sdk.Load(AdFormat::Interstitial);
  sdk.Load(AdFormat::Rewarded);
}

bool ApplovinController::_ShowInterstitial() {
  // An exception from the SDK is logged and turned into false, so the caller sees it as an ad that
  // was not shown.
  try {
    AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::AppLovin);
    if (sdk.IsReady(AdFormat::Interstitial)) {
      sdk.Show(AdFormat::Interstitial);
      return true;
    }
    sdk.Load(AdFormat::Interstitial);
    AdsLog("AppLovin interstitial not available yet.");
    return false;
  } catch (const std::exception& e) {
    Log::Error(std::string("ApplovinController._ShowInterstitial: ") + e.what());
    return false;
  }
}

bool ApplovinController::_ShowRewardedInterstitial() {
  try {
    AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::AppLovin);
    if (sdk.IsReady(AdFormat::Rewarded)) {
      sdk.Show(AdFormat::Rewarded);
      return true;
    }
    // Nothing is loaded after a successful show; the next rewarded ad is requested when the
    // approved reward arrives.
    sdk.Load(AdFormat::Rewarded);
    return false;
  } catch (const std::exception& e) {
    Log::Error(std::string("ApplovinController._ShowRewardedInterstitial: ") + e.what());
    return false;
  }
}

void ApplovinController::onAppLovinEventReceived(const std::string& ev) {
  AdsLog("AppLoving Ads Event - " + ev);
  // While offline, every event stops here, approved rewards included.
  if (world().app().internetReachability() == NetworkReachability::NotReachable) return;
  if (ev.find("REWARDAPPROVEDINFO") == std::string::npos) return;
  // MARKER|amount|currency: the amount must be a number and the currency
  // must be there; the amount itself is not used.
  std::vector<std::string> fields = Split(ev, '|');
  // "REWARDAPPROVEDINFO|10|Coins" splits into three fields and passes; without "|Coins" there are
  // two and no reward is paid.
  if (fields.size() < 3 || !IsNumber(fields[1])) {
    Logger().Error("reward event \"" + ev +
               "\" wants MARKER|AMOUNT|CURRENCY with a numeric amount; no reward");
    return;
  }
  if (fields.size() > 3) {
    Logger().Error("reward event \"" + ev + "\" has fields after the currency; no reward");
    return;
  }
  AdsLog("AppLovin Event Received: " + ev);
  if (auto* dispatcher = OnRewardedComplete::instance()) dispatcher->GiveReward();
  else Logger().Error("no OnRewardedComplete object; the reward is not paid");
  // Rejected reward texts return earlier and so request no new ad.
  AdNetworkSdk::Of(world(), AdNetwork::AppLovin).Load(AdFormat::Rewarded);
}

void ApplovinController::Describe(OpBinder& b) {
  b.Action("_ShowInterstitial", [this] { _ShowInterstitial(); });
  b.Action("_ShowRewardedInterstitial", [this] { _ShowRewardedInterstitial(); });
  b.Op("onAppLovinEventReceived", &ApplovinController::onAppLovinEventReceived);
}

}  // namespace hl
