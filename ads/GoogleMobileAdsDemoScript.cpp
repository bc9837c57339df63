// The AdMob adapter: start-up, the two requests with their reloads, the
// banner and the seventeen event handlers with their debug lines.
#include "ads/GoogleMobileAdsDemoScript.h"

#include <cstdio>

#include "ads/AdIds.h"
#include "ads/AdsLoader.h"
#include "ads/OnRewardedComplete.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/LongLived.h"

namespace hl {
namespace {

// Runs AdMob banners, interstitials and rewarded videos through the one adapter that claims the
// shared instance. OnStart initialises the SDK with identifiers from AdIds, sets the listener,
// prepares a hidden banner and requests both full-screen ads. Each show method requests a
// replacement whether or not an ad was ready, so the close events need no reload. SDK events pass
// through OnSdkEvent to a handler for their format; they are only logged, except the rewarded
// event, which also pays through OnRewardedComplete.
void AdsLog(const std::string& line) {
  if (AdsLoader* loader = AdsLoader::instance()) loader->Log(line);
}

// %g keeps six significant digits and drops trailing zeros: 10.0 prints as "10", 0.5 as "0.5" and
// 1234567 as "1.23457e+06". The longest such text fits well within the 32 characters.
std::string Amount(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", amount);
  return text;
}

}  // namespace

Ref<GoogleMobileAdsDemoScript> GoogleMobileAdsDemoScript::instance_;

GoogleMobileAdsDemoScript* GoogleMobileAdsDemoScript::instance() { return FindLongLived(instance_); }

// The result of the claim is kept because OnStart may still run on a copy that lost it.
void GoogleMobileAdsDemoScript::OnCreate() { startedUp_ = ClaimLongLived(instance_, this); }

void GoogleMobileAdsDemoScript::OnStart() {
  // A copy that a later scene brought is already going away.
  if (!startedUp_) return;
  AdIds* ids = AdIds::_instance();
  if (!ids) {
    Logger().Error("no AdIds object; AdMob stays off");
    // Leaves before the three SDK pointers are set. The methods below test those pointers before
    // using them, so requests and banner calls then do nothing and the show methods return false.
    startedUp_ = false;
    return;
  }
  AdNetworkSdk& sdk = AdNetworkSdk::Of(world(), AdNetwork::AdMob);
  sdk.Initialize(ids->AdmobAppId);
  // These default requests are members because every later reload passes the same ones again.
  request_reward = AdRequest{};
  request_Inter = AdRequest{};
  request_Banner = AdRequest{};
  // All three pointers lead to the same SDK object but act as separate switches: DestroyBanner
  // clears bannerView alone, and interstitials and rewarded videos keep working.
  rewardBasedVideo = &sdk;
  interstitial = &sdk;
  // A Ref is captured, not this, so the listener does nothing once the adapter is destroyed. It is
  // set before the first load calls so that their results are reported too.
  Ref<GoogleMobileAdsDemoScript> self(this);
  sdk.SetListener([self](const AdEvent& e) {
    if (auto* adapter = self.Get()) adapter->OnSdkEvent(e);
  });
  bannerView = &sdk;
  sdk.CreateBanner(ids->AdmobBannerId, BannerPosition::Bottom);
  sdk.LoadBanner(request_Banner);
  // The banner is created and loaded at start but kept hidden until one of the ShowBanner methods
  // is called.
  sdk.HideBanner();
  RequestRewardBasedVideo();
  RequestInterstitial();
}

void GoogleMobileAdsDemoScript::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  AdIds* ids = AdIds::_instance();
  // AdIds is looked up on each request, not cached. If it is gone the load is still made, with an
  // empty identifier.
  rewardBasedVideo->Load(AdFormat::Rewarded, ids ? ids->AdmobRewardedVideoId : "", request_reward);
}

void GoogleMobileAdsDemoScript::RequestInterstitial() {
  if (!interstitial) return;
  AdIds* ids = AdIds::_instance();
  interstitial->Load(AdFormat::Interstitial, ids ? ids->AdmobInterstitialId : "", request_Inter);
}

// Returns true when a ready ad was handed to Show. On false the caller can try another network,
// while the request made here may serve a later call.
bool GoogleMobileAdsDemoScript::_ShowInterstitial() {
  if (interstitial && interstitial->IsReady(AdFormat::Interstitial)) {
    interstitial->Show(AdFormat::Interstitial);
    // The replacement is requested right after Show, without waiting for the close event.
    RequestInterstitial();
    return true;
  }
  RequestInterstitial();
  AdsLog("Admob interstitial not available yet.");
  return false;
}

bool GoogleMobileAdsDemoScript::_ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsReady(AdFormat::Rewarded)) {
    rewardBasedVideo->Show(AdFormat::Rewarded);
    RequestRewardBasedVideo();
    return true;
  }
  // Requests a video for a later call; unlike the interstitial path, this one writes no debug
  // line.
  RequestRewardBasedVideo();
  return false;
}

// Sets the position before showing, so a hidden banner does not first appear in its old place.
// After DestroyBanner the null test turns this into a no-op.
void GoogleMobileAdsDemoScript::PlaceBanner(BannerPosition position) {
  if (!bannerView) return;
  bannerView->SetBannerPosition(position);
  bannerView->ShowBanner();
}

// These wrappers take no arguments, which lets Describe bind each position as an operation of its
// own.
void GoogleMobileAdsDemoScript::ShowBanner_Top() { PlaceBanner(BannerPosition::Top); }
void GoogleMobileAdsDemoScript::ShowBanner_TopLeft() { PlaceBanner(BannerPosition::TopLeft); }
void GoogleMobileAdsDemoScript::ShowBanner_TopRight() { PlaceBanner(BannerPosition::TopRight); }
void GoogleMobileAdsDemoScript::ShowBanner_Bottom() { PlaceBanner(BannerPosition::Bottom); }
void GoogleMobileAdsDemoScript::ShowBanner_BottomLeft() { PlaceBanner(BannerPosition::BottomLeft); }
void GoogleMobileAdsDemoScript::ShowBanner_BottomRight() { PlaceBanner(BannerPosition::BottomRight); }
void GoogleMobileAdsDemoScript::ShowBanner_Center() { PlaceBanner(BannerPosition::Center); }
// Shows the banner without setting a position, unlike the placed variants above.
void GoogleMobileAdsDemoScript::ShowBanner() {
  if (bannerView) bannerView->ShowBanner();
}
void GoogleMobileAdsDemoScript::HideBanner() {
  if (bannerView) bannerView->HideBanner();
}
void GoogleMobileAdsDemoScript::DestroyBanner() {
  // Later banner operations do nothing: the banner is never made again.
  if (bannerView) bannerView->DestroyBanner();
  // Clearing the pointer is what makes the null tests in the other banner methods stop later
  // calls. The SDK object is not deleted, as the other two pointers still use it.
  bannerView = nullptr;
}

// The switch names each format and has no default, so compilers that check enum switches can point
// here when a format is added.
void GoogleMobileAdsDemoScript::OnSdkEvent(const AdEvent& e) {
  switch (e.format) {
    case AdFormat::Banner: return OnBannerEvent(e);
    case AdFormat::Interstitial: return OnInterstitialEvent(e);
    case AdFormat::Rewarded: return OnRewardedEvent(e);
    case AdFormat::Native: return;  // the native panel has its own loader
  }
}

// Banner events go to the log only; none of them adds a line to the on-screen debug text.
void GoogleMobileAdsDemoScript::OnBannerEvent(const AdEvent& e) {
  switch (e.kind) {
    case AdEventKind::Loaded: Log::Info("HandleAdLoaded event received"); break;
    case AdEventKind::FailedToLoad: Log::Info("HandleFailedToReceiveAd event received with message: " + e.message); break;
    case AdEventKind::Opening: Log::Info("HandleAdOpened event received"); break;
    case AdEventKind::Closed: Log::Info("HandleAdClosed event received"); break;
    case AdEventKind::LeftApplication: Log::Info("HandleAdLeftApplication event received"); break;
    default: break;
  }
}

void GoogleMobileAdsDemoScript::OnInterstitialEvent(const AdEvent& e) {
  // Built once for the debug lines below; the log line for a failed load uses the bare message
  // instead.
  std::string args = AdEventArgs(e);
  switch (e.kind) {
    case AdEventKind::Loaded:
      Log::Info("HandleInterstitialLoaded event received");
      AdsLog("Google Mobile Interstitial Ads Loaded Event Received: " + args);
      break;
    // No retry happens here. After a failed load, the next _ShowInterstitial finds nothing ready
    // and makes a new request.
    case AdEventKind::FailedToLoad:
      Log::Info("HandleInterstitialFailedToLoad event received with message: " + e.message);
      AdsLog("Google Mobile Interstitial Ads Event Received Failed To Load: " + args);
      break;
    case AdEventKind::Opening:
      Log::Info("HandleInterstitialOpened event received");
      AdsLog("Google Mobile Interstitial Ad Open Event Received: " + args);
      break;
    // Nothing is loaded on close because _ShowInterstitial already requested the next ad when it
    // showed this one.
    case AdEventKind::Closed:
      Log::Info("HandleInterstitialClosed event received");
      AdsLog("Google Mobile Interstitial Ad Close Event Received: " + args);
      break;
    case AdEventKind::LeftApplication: Log::Info("HandleInterstitialLeftApplication event received"); break;
    default: break;
  }
}

void GoogleMobileAdsDemoScript::OnRewardedEvent(const AdEvent& e) {
  std::string args = AdEventArgs(e);
  switch (e.kind) {
    case AdEventKind::Loaded:
      Log::Info("HandleRewardBasedVideoLoaded event received");
      AdsLog("Google Mobile Rewarded Ad Loaded Event Received: " + args);
      break;
    case AdEventKind::FailedToLoad:
      Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + e.message);
      AdsLog("Google Mobile Rewarded Ad Failed To Load Event Received: " + args);
      break;
    case AdEventKind::Opening:
      Log::Info("HandleRewardBasedVideoOpened event received");
      AdsLog("Google Mobile Rewarded Ad Open Event Received: " + args);
      break;
    case AdEventKind::Started:
      Log::Info("HandleRewardBasedVideoStarted event received");
      AdsLog("Google Mobile Rewarded Ad Started Event Received: " + args);
      break;
    // The only event that pays. Started and Closed are just logged, so a video closed without this
    // event gives no reward.
    case AdEventKind::Rewarded:
      // The network's amount and type are only printed; the game pays its own reward.
      Log::Info("HandleRewardBasedVideoRewarded event received for " + Amount(e.rewardAmount) + " " + e.rewardType);
      // GiveReward takes no amount, so a network report of 10 coins and one of 50 lead to the same
      // call. Without a dispatcher the reward is lost and an error is logged.
      if (auto* dispatcher = OnRewardedComplete::instance()) dispatcher->GiveReward();
      else Logger().Error("no OnRewardedComplete object; the reward is not paid");
      AdsLog("Google Mobile Rewarded Ad Give Reward Event Received: " + args);
      break;
    case AdEventKind::Closed:
      Log::Info("HandleRewardBasedVideoClosed event received");
      AdsLog("Google Mobile Rewarded Ad Closed Event Received: " + args);
      break;
    case AdEventKind::LeftApplication: Log::Info("HandleRewardBasedVideoLeftApplication event received"); break;
    default: break;
  }
}

void GoogleMobileAdsDemoScript::Describe(OpBinder& b) {
  // Both underscored show methods return bool, so lambdas discard the result; the void methods
  // below are bound directly.
  b.Action("_ShowInterstitial", [this] { _ShowInterstitial(); });
  b.Action("_ShowRewardBasedVideo", [this] { _ShowRewardBasedVideo(); });
  b.Op("RequestRewardBasedVideo", &GoogleMobileAdsDemoScript::RequestRewardBasedVideo);
  b.Op("RequestInterstitial", &GoogleMobileAdsDemoScript::RequestInterstitial);
  b.Op("ShowBanner_Top", &GoogleMobileAdsDemoScript::ShowBanner_Top);
  b.Op("ShowBanner_TopLeft", &GoogleMobileAdsDemoScript::ShowBanner_TopLeft);
  b.Op("ShowBanner_TopRight", &GoogleMobileAdsDemoScript::ShowBanner_TopRight);
  b.Op("ShowBanner_Bottom", &GoogleMobileAdsDemoScript::ShowBanner_Bottom);
  b.Op("ShowBanner_BottomLeft", &GoogleMobileAdsDemoScript::ShowBanner_BottomLeft);
  b.Op("ShowBanner_BottomRight", &GoogleMobileAdsDemoScript::ShowBanner_BottomRight);
  b.Op("ShowBanner_Center", &GoogleMobileAdsDemoScript::ShowBanner_Center);
  b.Op("ShowBanner", &GoogleMobileAdsDemoScript::ShowBanner);
  b.Op("HideBanner", &GoogleMobileAdsDemoScript::HideBanner);
  b.Op("DestroyBanner", &GoogleMobileAdsDemoScript::DestroyBanner);
}

void GoogleMobileAdsDemoScript::Inspect(Inspector& in) {
  // True from start-up until DestroyBanner, also while the banner is hidden, so it does not tell
  // whether the banner is on screen.
  in.Field("bannerExists", bannerView != nullptr);
  // Readiness is asked from the SDK at each inspection, and a null pointer reads as false.
  in.Field("interstitialReady", interstitial && interstitial->IsReady(AdFormat::Interstitial));
  in.Field("rewardedReady", rewardBasedVideo && rewardBasedVideo->IsReady(AdFormat::Rewarded));
}

}  // namespace hl
