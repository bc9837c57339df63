// One ad network's SDK as the game's adapters see it: initialise, load,
// is-ready, show, the banner, and the network's events. There is one
// instance per network and world (AdNetworkSdk::Of). Behind it stands the
// simulated ad server (AdServer.h), whose worker thread delivers the
// events; every listener and result callback runs on the main thread, at
// the start of a frame, because events travel through
// World::PostToMainThread.
//
// What each network's events look like:
//  - AdMob: AdEvent with format Interstitial, Rewarded or Banner and kind
//    Loaded, FailedToLoad (message), Opening, Started, Rewarded (reward
//    type and amount), Closed, LeftApplication.
//  - AppLovin: one text per event (AdEvent::text, kind Text), for example
//    "LOADEDINTER", "DISPLAYEDREWARDED", "REWARDAPPROVEDINFO|10|coins",
//    "HIDDENREWARDED" (see AdServer.cpp for the whole list).
//  - The zone network: no listener events; Show(zone, result) calls result
//    with finished, skipped or failed.
//  - IronSource: kinds Loaded (interstitial ready), FailedToLoad,
//    ShowSucceeded, ShowFailed, Clicked, Opening, Closed,
//    AvailabilityChanged, Started, Ended, Rewarded (placement).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hl {

class World;
class AdServer;

enum class AdNetwork { AdMob = 0, AppLovin = 1, Tessel = 2, IronSource = 3 };
enum class AdFormat { Interstitial, Rewarded, Banner, Native };
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdShowResult { Finished, Skipped, Failed };

enum class AdEventKind {
  Loaded,
  FailedToLoad,
  Opening,
  Started,
  Rewarded,
  Closed,
  LeftApplication,
  ShowSucceeded,
  ShowFailed,
  Clicked,
  Ended,
  AvailabilityChanged,
  Text,
};

// An AdMob native ad: the parts a publisher lays out in its own view.
// Pictures are file paths or names of the engine's built-in pictures.
struct NativeAd {
  std::string headline;
  std::string icon;
  std::vector<std::string> images;
  std::string callToAction;
  std::optional<double> starRating;  // none: the ad has no rating
  std::string store;
};

struct AdEvent {
  AdNetwork network = AdNetwork::AdMob;
  AdFormat format = AdFormat::Interstitial;
  AdEventKind kind = AdEventKind::Loaded;
  std::string message;     // failures: the network's message
  std::string rewardType;  // Rewarded
  double rewardAmount = 0;
  bool available = false;  // AvailabilityChanged
  std::string placement;   // IronSource Rewarded
  std::string text;        // AppLovin: the whole event text
  std::optional<NativeAd> native;  // a loaded native ad
};

// A plain ad request: no keywords, no test devices, no extras.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
};

// The zone network's zones.
inline constexpr const char* kInterstitialZone = "video";
inline constexpr const char* kRewardedZone = "rewardedVideo";

const char* AdNetworkName(AdNetwork network);  // "admob", "applovin", "tessel", "ironsource"
const char* AdFormatName(AdFormat format);     // "interstitial", "rewarded", "banner", "native"
std::optional<AdNetwork> ParseAdNetwork(const std::string& name);
std::optional<AdFormat> ParseAdFormat(const std::string& name);
const char* BannerPositionName(BannerPosition position);
// The text form of an event's arguments, as adapters print it:
// "NETWORK FORMAT KIND" and, when present, the message, reward or text.
std::string AdEventArgs(const AdEvent& event);

class AdNetworkSdk {
 public:
  using Listener = std::function<void(const AdEvent&)>;
  using ShowCallback = std::function<void(AdShowResult)>;

  // The network's SDK in this world (made with the world's ad server).
  static AdNetworkSdk& Of(World& world, AdNetwork network);

  AdNetworkSdk(AdServer& server, AdNetwork network) : server_(server), network_(network) {}
  AdNetwork network() const { return network_; }

  // Every event of this network goes to the listener, on the main thread.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Start-up. AdMob: the app id; IronSource: the app key, once per unit;
  // the zone network: the game id and test mode.
  void Initialize(const std::string& appId, const std::vector<AdFormat>& units = {});
  void Initialize(const std::string& gameId, bool testMode);
  bool IsInitialized() const;
  bool IsSupported() const;

  // AppLovin set-up.
  void SetSdkKey(const std::string& key);
  void SetEventReceiver(const std::string& objectName);
  void SetUserName(const std::string& userName);

  // Full-screen formats. A load while one is loading or loaded is not sent
  // again; after failed loads the next request waits (doubling, capped).
  void Load(AdFormat format, const std::string& unitId = "", const AdRequest& request = {});
  bool IsReady(AdFormat format) const;
  // Shows the ready ad now; the ad's events (or the zone's result) follow.
  // False when nothing was ready (nothing happens then).
  bool Show(AdFormat format);

  // The zone network: "video", "rewardedVideo", empty for the default zone
  // (the interstitial one); an unknown zone is never ready.
  bool IsReady(const std::string& zone) const;
  bool Show(const std::string& zone, ShowCallback result);
  bool IsShowing() const;

  // IronSource.
  void SetPaused(bool paused);
  void ValidateIntegration();

  // The banner: made once for a unit and a position, then loaded, moved,
  // shown, hidden or destroyed. AppLovin places its own banner by a pair
  // of position codes ("top"/"bottom"/"center", "left"/"right"/"center").
  void CreateBanner(const std::string& unitId, BannerPosition position);
  void LoadBanner(const AdRequest& request = {});
  void SetBannerPosition(BannerPosition position);
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowBanner(const std::string& vertical, const std::string& horizontal);

  // AdMob native ads: one ad per load, answered to `loaded` with kind
  // Loaded (and the ad) or FailedToLoad (and the message). The image
  // objects registered for the ad report taps on them to the network.
  void LoadNativeAd(const std::string& unitId, const AdRequest& request, Listener loaded);
  void RegisterNativeImageObjects(std::vector<std::string> objectNames);
  const std::vector<std::string>& nativeImageObjects() const { return nativeImageObjects_; }

  // For the adapters' logs and tests.
  bool initialized() const { return initialized_; }
  const std::string& userName() const { return userName_; }
  const std::string& eventReceiver() const { return eventReceiver_; }
  bool sdkKeySet() const { return !sdkKey_.empty(); }
  bool paused() const { return paused_; }
  bool integrationChecked() const { return integrationChecked_; }

  // Called by the server, on the main thread.
  void Deliver(const AdEvent& event);

 private:
  friend class AdServer;
  AdServer& server_;
  AdNetwork network_;
  Listener listener_;
  bool initialized_ = false;
  bool testMode_ = false;
  bool paused_ = false;
  bool integrationChecked_ = false;
  std::string appId_;
  std::string sdkKey_;
  std::string userName_;
  std::string eventReceiver_;
  std::vector<std::string> nativeImageObjects_;
};

}  // namespace hl
