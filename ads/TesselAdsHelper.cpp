// The zone network's adapter: start-up with its three refusals, the static
// requests and the show result that pays for every zone but the
// interstitial one.
#include "ads/TesselAdsHelper.h"

#include <cstdio>
#include <exception>

#include "ads/AdIds.h"
#include "ads/AdsLoader.h"
#include "ads/OnRewardedComplete.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/LongLived.h"

namespace hl {
namespace {

// Starts the ad network from a scene object and serves show requests through static functions. A
// request goes from _ShowAd, which notes the kind of ad and checks readiness, to the long ShowAd,
// which stores the callbacks and hands the zone to the network; the outcome comes back through
// HandleShowResult. The callbacks and isNative are static and describe one show at a time, so they
// must be set before the network's Show is called. Log lines sent through AdsLog are dropped while
// no AdsLoader exists.
void AdsLog(const std::string& line) {
  if (AdsLoader* loader = AdsLoader::instance()) loader->Log(line);
}

// The static requests have no component to ask for its world, so they use the current one. Without
// a world this is null, and the state queries below then answer false.
AdNetworkSdk* Sdk() {
  World* world = World::Current();
  return world ? &AdNetworkSdk::Of(*world, AdNetwork::Tessel) : nullptr;
}

}  // namespace

Ref<TesselAdsHelper> TesselAdsHelper::instance_;
bool TesselAdsHelper::isNative = false;
TesselAdsHelper::Callback TesselAdsHelper::_handleFinished;
TesselAdsHelper::Callback TesselAdsHelper::_handleSkipped;
TesselAdsHelper::Callback TesselAdsHelper::_handleFailed;
TesselAdsHelper::Callback TesselAdsHelper::_onContinue;

void TesselAdsHelper::OnCreate() { ClaimLongLived(instance_, this); }

void TesselAdsHelper::OnStart() {
  // Only the object that holds the long-lived slot goes on; any other copy returns before it
  // touches the network.
  if (LiveLongLived(instance_, &world()) != this) return;
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::Tessel);
  if (!sdk.IsSupported()) {
    Log::Warning("Tessel Ads is not supported on the current runtime platform.");
    return;
  }
  if (sdk.IsInitialized()) {
    AdsLog("Tessel Ads is already initialized.");
    return;
  }
  AdIds* ids = AdIds::_instance();
  if (!ids || ids->TesselAdId.empty()) {
    AdsLog("The game ID value is not set. A valid game ID is required to initialize Tessel Ads.");
    return;
  }
  sdk.Initialize(ids->TesselAdId, enableTestMode);
  StartSequence(LogWhenTesselAdsIsInitialized(), "LogWhenTesselAdsIsInitialized");
}

// Polls about ten times a second until the network reports itself ready. The test comes before the
// first wait, so a network that is ready at once is logged as 0.0 seconds.
Sequence TesselAdsHelper::LogWhenTesselAdsIsInitialized() {
  double started = world().time().real();
  while (!isInitialized()) co_await WaitRealSeconds{0.1};
  char line[96];
  std::snprintf(line, sizeof line, "Tessel Ads was initialized in %.1f seconds.", world().time().real() - started);
  AdsLog(line);
}

bool TesselAdsHelper::_ShowAd(const std::string& zoneID) {
  try {
    // Set before the show because HandleShowResult reads it later. Setting it on every request
    // also clears a true left by a skipped or failed interstitial: "rewardedVideo" makes it false,
    // so its finished show pays.
    isNative = zoneID == kInterstitialZone;
    if (IsReady(zoneID)) {
      ShowAd(zoneID);
      return true;
    }
    AdsLog(zoneID == kInterstitialZone ? "Tessel zoneID = video interstitial not available yet."
                                       : "Tessel zoneID != video interstitial not available yet.");
    return false;
  } catch (const std::exception& e) {
    // An exception counts as "not shown", so the caller gets false and does not have to catch
    // anything.
    Log::Error(std::string("TesselAdsHelper._ShowAd: ") + e.what());
    return false;
  }
}

void TesselAdsHelper::ShowAd() { ShowAd("", nullptr, nullptr, nullptr, nullptr); }
void TesselAdsHelper::ShowAd(const std::string& zoneID) { ShowAd(zoneID, nullptr, nullptr, nullptr, nullptr); }

void TesselAdsHelper::ShowAd(const std::string& zoneID, Callback handleFinished, Callback handleSkipped,
                             Callback handleFailed, Callback onContinue) {
  // All four are replaced on each call, null ones included, so a handler from an earlier show
  // cannot run for this one.
  _handleFinished = std::move(handleFinished);
  _handleSkipped = std::move(handleSkipped);
  _handleFailed = std::move(handleFailed);
  _onContinue = std::move(onContinue);
  AdNetworkSdk* sdk = Sdk();
  // An unknown zone is only warned about; the network's readiness check below still decides
  // whether it is shown.
  if (!zoneID.empty() && zoneID != kInterstitialZone && zoneID != kRewardedZone)
    Logger().Warning("unknown zone \"" + zoneID + "\"; zones are \"video\" and \"rewardedVideo\"");
  // An empty zone is the network's default zone.
  if (sdk && sdk->IsReady(zoneID)) {
    Log::Info("Showing ad now...");
    sdk->Show(zoneID, &TesselAdsHelper::HandleShowResult);
  } else {
    Log::Warning("Unable to show ad. The ad placement zone " + (zoneID.empty() ? std::string("default") : zoneID) +
                 " is not ready.");
  }
}

bool TesselAdsHelper::IsReady() { return IsReady(""); }
bool TesselAdsHelper::IsReady(const std::string& zoneID) {
  AdNetworkSdk* sdk = Sdk();
  return sdk && sdk->IsReady(zoneID);
}
bool TesselAdsHelper::isShowing() {
  AdNetworkSdk* sdk = Sdk();
  return sdk && sdk->IsShowing();
}
bool TesselAdsHelper::isSupported() {
  AdNetworkSdk* sdk = Sdk();
  return sdk && sdk->IsSupported();
}
bool TesselAdsHelper::isInitialized() {
  AdNetworkSdk* sdk = Sdk();
  return sdk && sdk->IsInitialized();
}

// Runs the handler that matches the result, pays if a finished show earned it, and calls
// _onContinue last whatever the result was. A finished "rewardedVideo" thus runs _handleFinished,
// then GiveReward, then _onContinue.
void TesselAdsHelper::HandleShowResult(AdShowResult result) {
  switch (result) {
    case AdShowResult::Finished:
      AdsLog("Tessel Ad Shown Successfully.");
      if (_handleFinished) _handleFinished();
      if (isNative) {
        isNative = false;  // an interstitial ended: nothing to pay
      } else if (auto* dispatcher = OnRewardedComplete::instance()) {
        dispatcher->GiveReward();
      } else {
        Logger().Error("no OnRewardedComplete object; the reward is not paid");
      }
      break;
    case AdShowResult::Skipped:
      AdsLog("Tessel Ad Skipped - No Reward.");
      if (_handleSkipped) _handleSkipped();
      break;
    case AdShowResult::Failed:
      AdsLog("Tessel Ad Failed To Show.");
      if (_handleFailed) _handleFailed();
      break;
  }
  if (_onContinue) _onContinue();
}

void TesselAdsHelper::Describe(OpBinder& b) {
  b.Seq("LogWhenTesselAdsIsInitialized", &TesselAdsHelper::LogWhenTesselAdsIsInitialized);
  b.Op("_ShowAd", &TesselAdsHelper::ShowZone);
}

// Drops the bool that _ShowAd returns, so a caller of this operation learns of a zone that is not
// ready only from the log.
void TesselAdsHelper::ShowZone(const std::string& zoneID) { _ShowAd(zoneID); }

void TesselAdsHelper::Inspect(Inspector& in) {
  in.Field("isNative", isNative);
  in.Field("enableTestMode", enableTestMode);
  // Asked from the network at each inspection, not kept as a field.
  in.Field("isInitialized", isInitialized());
}

}  // namespace hl
