// The IronSource adapter: start-up of both units, the requests and their
// void variants, and the fourteen event handlers with their debug lines.
#include "ads/FilesAdsManager.h"

#include "ads/AdIds.h"
#include "ads/AdsLoader.h"
#include "ads/OnRewardedComplete.h"
#include "ads/ToastHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/LongLived.h"
#include "state/PreferenceKeys.h"

namespace hl {
namespace {

// Connects the IronSource SDK to the game: starts both ad units, shows ads on request and logs
// what the SDK reports. OnCreate claims the instance slot, and OnStart works only in the adapter
// that got it. One listener feeds OnSdkEvent, which picks a handler by ad format and then by event
// kind. Interstitials are requested at start, when a show finds none ready and after a close,
// while rewarded videos are only checked for readiness and never requested here. The underscored
// show methods report the result to their caller; the void ones carry their own fallback.
void AdsLog(const std::string& line) {
  if (AdsLoader* loader = AdsLoader::instance()) loader->Log(line);
}

// Spelled with capitals in the debug lines, where a streamed bool would give 1 or 0.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

Ref<FilesAdsManager> FilesAdsManager::instance_;

FilesAdsManager* FilesAdsManager::instance() { return FindLongLived(instance_); }

void FilesAdsManager::OnCreate() {
  // Only an empty slot is taken; a second adapter stays but does nothing.
  startedUp_ = ClaimFreeLongLived(instance_, this);
}

void FilesAdsManager::OnStart() {
  // A second adapter stays in the scene, so this test is what keeps it from initialising the SDK
  // again and replacing the listener.
  if (!startedUp_) return;
  AdIds* ids = AdIds::_instance();
  if (!ids) Logger().Error("no AdIds object; IronSource starts without an app key");
  // A missing AdIds does not stop start-up; both units are then initialised with an empty key.
  std::string key = ids ? ids->IronSourceAdId : "";
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::IronSource);
  // The units are initialised by separate calls with the same key, and only the interstitial is
  // then asked to load.
  sdk.Initialize(key, {AdFormat::Rewarded});
  sdk.Initialize(key, {AdFormat::Interstitial});
  sdk.Load(AdFormat::Interstitial);
  // The listener keeps a Ref, so events that come after this adapter is destroyed are ignored and
  // no dead object is called.
  Ref<FilesAdsManager> self(this);
  sdk.SetListener([self](const AdEvent& e) {
    if (auto* adapter = self.Get()) adapter->OnSdkEvent(e);
  });
  sdk.ValidateIntegration();
}

void FilesAdsManager::OnApplicationPause(bool paused) {
  // Only the adapter that owns the slot passes the pause on, so a second one in the scene does not
  // report it twice.
  if (startedUp_) AdNetworkSdk::Of(world(), AdNetwork::IronSource).SetPaused(paused);
}

// True means that a show was requested. On false an interstitial has been requested, so a later
// call may find one ready.
bool FilesAdsManager::_showInterstitialAd() {
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::IronSource);
  if (sdk.IsReady(AdFormat::Interstitial)) {
    sdk.Show(AdFormat::Interstitial);
    return true;
  }
  sdk.Load(AdFormat::Interstitial);
  AdsLog("IronSource interstitial not available yet.");
  return false;
}

bool FilesAdsManager::_showRewardedVideoAd() {
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::IronSource);
  // Unlike the interstitial, a missing rewarded video triggers no load and no debug line; the
  // caller just gets false.
  if (!sdk.IsReady(AdFormat::Rewarded)) return false;
  sdk.Show(AdFormat::Rewarded);
  return true;
}

void FilesAdsManager::showInterstitialAd() {
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::IronSource);
  if (sdk.IsReady(AdFormat::Interstitial)) {
    sdk.Show(AdFormat::Interstitial);
    return;
  }
  sdk.Load(AdFormat::Interstitial);
  // This variant has no result to return, so it falls back by itself to the loader's
  // ShowTessel_VideoAd. Without a live loader the call ends with just the new load request.
  if (AdsLoader* loader = AdsLoader::instance()) loader->ShowTessel_VideoAd();
}

void FilesAdsManager::showRewardedVideoAd() {
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::IronSource);
  if (sdk.IsReady(AdFormat::Rewarded)) {
    sdk.Show(AdFormat::Rewarded);
    return;
  }
  Log::Info("FilesAdsManager --> showRewardedVideoAdEpicWin() no rewarded available");
  // The toast appears only if the stored preference is exactly "Yes"; otherwise the missing video
  // leaves nothing but the log line.
  if (PreferenceKeys::IsFreeCash.Read(world().prefs()) == "Yes") ToastHelper::ShowToast("Sorry! No Video Available.", false);
}

// Runs for each SDK event that reaches a live adapter. Formats other than the two tested here
// match neither block and are ignored.
void FilesAdsManager::OnSdkEvent(const AdEvent& e) {
  if (e.format == AdFormat::Interstitial) {
    switch (e.kind) {
      case AdEventKind::Loaded: return InterstitialAdReadyEvent();
      case AdEventKind::FailedToLoad: return InterstitialAdLoadFailedEvent(e.message);
      case AdEventKind::ShowSucceeded: return InterstitialAdShowSucceededEvent();
      case AdEventKind::ShowFailed: return InterstitialAdShowFailedEvent(e.message);
      case AdEventKind::Clicked: return InterstitialAdClickedEvent();
      case AdEventKind::Opening: return InterstitialAdOpenedEvent();
      case AdEventKind::Closed: return InterstitialAdClosedEvent();
      // Kinds without an interstitial handler, such as Started or Rewarded, end here silently.
      default: return;
    }
  }
  if (e.format == AdFormat::Rewarded) {
    switch (e.kind) {
      case AdEventKind::Opening: return RewardedVideoAdOpenedEvent();
      case AdEventKind::Closed: return RewardedVideoAdClosedEvent();
      // For rewarded videos readiness is reported through this kind; Loaded and FailedToLoad have
      // no case in this switch and are dropped by the default.
      case AdEventKind::AvailabilityChanged: return RewardedVideoAvailabilityChangedEvent(e.available);
      case AdEventKind::Started: return RewardedVideoAdStartedEvent();
      case AdEventKind::Ended: return RewardedVideoAdEndedEvent();
      case AdEventKind::Rewarded: return RewardedVideoAdRewardedEvent(e.placement);
      case AdEventKind::ShowFailed: return RewardedVideoAdShowFailedEvent(e.message);
      default: return;
    }
  }
}

void FilesAdsManager::InterstitialAdReadyEvent() {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdReadyEvent()");
  AdsLog("IronSource Interstitial Ad Ready Event Received.");
}
// A failed load is only logged, not retried at once. The next show call that finds no ad ready
// requests another.
void FilesAdsManager::InterstitialAdLoadFailedEvent(const std::string& error) {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdLoadFailedEvent() - Error: " + error);
  AdsLog("IronSource Interstitial Ad Failed To Load Event Received: " + error);
}
void FilesAdsManager::InterstitialAdShowSucceededEvent() {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdShowSucceededEvent()");
  AdsLog("IronSource Interstitial Ad Show Successful Event Received.");
}
// Logs the failure without loading a replacement; that is left to the close event or the next show
// call.
void FilesAdsManager::InterstitialAdShowFailedEvent(const std::string& error) {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdShowFailedEvent() error: " + error);
  AdsLog("IronSource Interstitial Ad Failed To Show Event Received: " + error);
}
void FilesAdsManager::InterstitialAdClickedEvent() {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdClickedEvent()");
  AdsLog("IronSource Interstitial Ad Click Event.");
}
void FilesAdsManager::InterstitialAdOpenedEvent() {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdOpenedEvent()");
  AdsLog("IronSource Interstitial Ad Open Event Received.");
}
void FilesAdsManager::InterstitialAdClosedEvent() {
  Log::Info("FilesAdsManager --> Callback: InterstitialAdClosedEvent()");
  AdsLog("IronSource Interstitial Ad Close Event Received.");
  // Requests the next interstitial as soon as this one closes, to have it ready for the next
  // placement.
  AdNetworkSdk::Of(world(), AdNetwork::IronSource).Load(AdFormat::Interstitial);
}
void FilesAdsManager::RewardedVideoAdOpenedEvent() {
  Log::Info("FilesAdsManager --> Callback: RewardedVideoAdOpenedEvent()");
  AdsLog("IronSource Rewarded Ad Open Event Received.");
}
// Closing pays nothing; payment depends solely on the rewarded event, so a video closed without
// that event gives no reward.
void FilesAdsManager::RewardedVideoAdClosedEvent() {
  Log::Info("FilesAdsManager --> Callback: RewardedVideoAdClosedEvent()");
  AdsLog("IronSource Rewarded Ad Close Event Received.");
}
// The flag is only printed and not stored, since the show methods ask the SDK through IsReady each
// time.
void FilesAdsManager::RewardedVideoAvailabilityChangedEvent(bool available) {
  AdsLog(std::string("IronSource Rewarded Ad Availability Changed ") + TrueFalse(available) + " Event Received.");
  Log::Info(std::string("FilesAdsManager --> Callback: RewardedVideoAvailabilityChangedEvent() available:") +
            TrueFalse(available));
}
void FilesAdsManager::RewardedVideoAdStartedEvent() {
  Log::Info("FilesAdsManager --> Callback: RewardedVideoAdStartedEvent()");
  AdsLog("IronSource Rewarded Ad Started Event Received.");
}
// The end of the video is not the moment of payment either; see RewardedVideoAdRewardedEvent.
void FilesAdsManager::RewardedVideoAdEndedEvent() {
  Log::Info("FilesAdsManager --> Callback: RewardedVideoAdEndedEvent()");
  AdsLog("IronSource Rewarded Ad Ended Event Received.");
}
void FilesAdsManager::RewardedVideoAdRewardedEvent(const std::string& placement) {
  // GiveReward takes no argument, so the placement has no effect on what is paid and appears only
  // in the log. With no dispatcher the reward is lost and an error is logged.
  if (auto* dispatcher = OnRewardedComplete::instance()) dispatcher->GiveReward();
  else Logger().Error("no OnRewardedComplete object; the reward is not paid");
  Log::Info("FilesAdsManager --> Callback: RewardedVideoAdRewardedEvent() placement: " + placement);
  AdsLog("IronSource Rewarded Ad Give Reward Event Received.");
}
// Goes to the log only; this handler writes no line to the on-screen debug text.
void FilesAdsManager::RewardedVideoAdShowFailedEvent(const std::string& error) {
  Log::Info("FilesAdsManager --> Callback: RewardedVideoAdShowFailedEvent() error: " + error);
}

void FilesAdsManager::Describe(OpBinder& b) {
  // The underscored methods return bool, so they are wrapped in lambdas that discard the result;
  // the void ones are bound directly.
  b.Action("_showInterstitialAd", [this] { _showInterstitialAd(); });
  b.Action("_showRewardedVideoAd", [this] { _showRewardedVideoAd(); });
  b.Op("showInterstitialAd", &FilesAdsManager::showInterstitialAd);
  b.Op("showRewardedVideoAd", &FilesAdsManager::showRewardedVideoAd);
}

}  // namespace hl
