// The simulated ad server behind the four networks' SDKs, one per world:
// something a publisher can test an ad sequencer against. Per network and
// format it has a fill (always, never, or a rate drawn on the world's
// seeded generator when a load is answered), a load latency per network,
// the failure message of a load without fill, and how a shown ad ends
// (left on screen until told, watched to the end, closed early, failed to
// show). Loads back off after failures: each failed answer doubles the wait
// before the next request goes out (from kBackoffBase up to kBackoffCap);
// an answered fill resets it. A load while one is loading or loaded is not
// sent again. Answers and ad events reach the SDKs through the delivery
// worker (AdEventWorker.h), on the main thread.
//
// While a full-screen ad is up the game's clock stands still and its
// sound is muted; both come back when the ad ends. The front end draws the
// ad from showing() and the banners from banners().
//
// Settings (Application::SetSetting): ads.fill.NETWORK.FORMAT yes|no|RATE,
// ads.latency.NETWORK SECONDS, ads.message.NETWORK.FORMAT TEXT,
// ads.ending wait|finish|close|fail, ads.video.seconds SECONDS (the
// rewarded video's length), ads.native.rating 0..5|none,
// ads.native.headline TEXT, ads.applovin.key KEY
// (never logged). A world starts with every network empty; the desktop
// front end fills every network (FillEverything) and its ads wait for the
// player.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdEventWorker.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/core/WorldSystem.h"

namespace hl {

enum class AdEnding { Wait, Finish, Close, Fail };

class AdServer : public WorldSystem {
 public:
  static constexpr double kBackoffBase = 2.0;
  static constexpr double kBackoffCap = 60.0;
  static constexpr double kInterstitialSeconds = 3.0;  // auto endings of interstitials
  static constexpr double kDefaultVideoSeconds = 5.0;
  static constexpr const char* kSdkKeySetting = "ads.applovin.key";

  static AdServer& Of(World& world);

  // Whether the networks may personalise their ads (the player's consent).
  void SetPersonalised(bool personalised);
  bool personalised() const { return personalised_; }
  explicit AdServer(World& world);
  ~AdServer() override;

  AdNetworkSdk& Sdk(AdNetwork network) { return *sdks_[static_cast<int>(network)]; }
  AdEventWorker& worker() { return worker_; }

  // The server's behaviour.
  void SetFillRate(AdNetwork network, AdFormat format, double rate);  // 1 yes, 0 no
  double fillRate(AdNetwork network, AdFormat format) const;
  // "yes", "no" or a rate in 0..1; false for anything else.
  bool SetFill(AdNetwork network, AdFormat format, const std::string& value);
  void SetLatency(AdNetwork network, double seconds);
  double latency(AdNetwork network) const;
  void SetFailureMessage(AdNetwork network, AdFormat format, std::string message);
  // Every network fills every format, answering in a second.
  void FillEverything();
  void SetEnding(AdEnding ending) { ending_ = ending; }
  AdEnding ending() const { return ending_; }
  void SetVideoSeconds(double seconds) { videoSeconds_ = seconds; }
  double videoSeconds() const { return videoSeconds_; }

  // What a filled native ad request gets.
  const NativeAd& nativeAd() const { return native_; }
  void SetNativeAd(NativeAd ad) { native_ = std::move(ad); }

  // The full-screen ad on screen.
  struct Showing {
    AdNetwork network;
    AdFormat format;
    std::string zone;  // the zone network only
    double shownAt;    // real clock
  };
  const std::optional<Showing>& showing() const { return showing_; }
  // "NETWORK FORMAT" of the ad on screen, empty when none.
  std::string ShowingText() const;
  // Seconds of the rewarded video still to watch (0 for other ads).
  double RemainingSeconds() const;
  // Ends the ad on screen: watched to the end, closed by the player (a
  // rewarded video closed early pays nothing), or failed. False when no
  // ad is on screen.
  bool Finish();
  bool Close();
  bool Fail();
  // The player pressed the ad's close control: a rewarded video still
  // running is closed early, one watched to the end finishes, an
  // interstitial closes. False when no ad is on screen.
  bool PlayerClose();
  // The input event of that press (handled in the frame it arrives).
  static constexpr const char* kCloseControl = "ads.close";

  struct Banner {
    AdNetwork network;
    BannerPosition position;
  };
  // The banners loaded and shown now.
  std::vector<Banner> banners() const;

  // Lets the delivery worker post what is due (see AdEventWorker).
  void OnFrame(World& world) override;

  // For the SDKs.
  struct Slot {
    enum class State { Empty, Loading, Loaded } state = State::Empty;
    int failures = 0;
    double nextRequest = 0;  // real clock: no request goes out before this
    double fill = 0;
    std::string message = "No fill";
    uint64_t generation = 0;
  };
  Slot& slot(AdNetwork network, AdFormat format) { return slots_[static_cast<int>(network)][static_cast<int>(format)]; }
  const Slot& slot(AdNetwork network, AdFormat format) const {
    return slots_[static_cast<int>(network)][static_cast<int>(format)];
  }
  // Sends a load for the slot unless one is loading or loaded; `answered`
  // runs on the main thread with the outcome.
  void RequestLoad(AdNetwork network, AdFormat format, std::function<void(bool filled)> answered = {});
  // Delivers `event` to its network's SDK on the main thread, `delay` seconds from now.
  void Send(const AdEvent& event, double delay = 0);
  void Send(std::function<void()> work, double delay = 0);
  bool StartShow(AdNetwork network, AdFormat format, std::string zone, AdNetworkSdk::ShowCallback zoneResult);
  double now() const;
  World& world() { return world_; }

  // Banner state per network.
  struct BannerState {
    bool exists = false;
    bool visible = false;
    BannerPosition position = BannerPosition::Bottom;
  };
  BannerState& banner(AdNetwork network) { return banners_[static_cast<int>(network)]; }

 private:
  void RegisterSettings();
  void EndShow(AdEnding how);
  void PauseGame(bool paused);

  World& world_;
  AdEventWorker worker_;
  std::array<std::unique_ptr<AdNetworkSdk>, 4> sdks_;
  std::array<std::array<Slot, 4>, 4> slots_;
  std::array<double, 4> latency_{};
  std::array<BannerState, 4> banners_{};
  AdEnding ending_ = AdEnding::Wait;
  double videoSeconds_ = kDefaultVideoSeconds;
  std::optional<Showing> showing_;
  AdNetworkSdk::ShowCallback zoneResult_;
  NativeAd native_;  // the network's own creative (see the constructor)
  bool gamePaused_ = false;
  bool personalised_ = true;
};

// Installs the ad server and its settings on a world.
void InstallAdServer(World& world);

}  // namespace hl
