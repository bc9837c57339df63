// The simulated ad server: slots per network and format, answered loads
// with back-off, full-screen shows and how they end, per network in the
// events that network speaks.
#include "platform/ads/AdServer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#ifndef HOUNDLINE_ASSETS_DIR
// Plays the part of four ad networks towards the game. A load takes a slot from Empty to Loading,
// and a delayed job on the worker settles it as Loaded or puts it back to Empty with a longer
// wait. StartShow uses up a loaded slot, holds the game and queues the network's opening events;
// EndShow releases the game and queues the closing ones. One ad at most is on screen, kept in
// showing_, whichever network it came from. OnFrame drives it all: it handles close presses, ends
// ads whose time is up, then advances the worker.
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {
namespace {

// The enum values also index the server's arrays of four, so a new network or format needs an
// entry here and larger arrays in the header.
constexpr AdNetwork kNetworks[] = {AdNetwork::AdMob, AdNetwork::AppLovin, AdNetwork::Tessel, AdNetwork::IronSource};
constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Native};

// Accepts the text only when all of it is one finite number: "0.5" parses, while "0.5s", an empty
// text and "inf" give nothing.
std::optional<double> ParseNumber(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

AdEvent Event(AdNetwork n, AdFormat f, AdEventKind k) {
  AdEvent e;
  e.network = n;
  e.format = f;
  e.kind = k;
  return e;
}

AdEvent Text(AdNetwork n, AdFormat f, std::string text) {
  AdEvent e = Event(n, f, AdEventKind::Text);
  e.text = std::move(text);
  return e;
}

// Every format other than Rewarded gets the interstitial suffix.
const char* AppLovinSuffix(AdFormat f) { return f == AdFormat::Rewarded ? "REWARDED" : "INTER"; }

}  // namespace

AdServer& AdServer::Of(World& world) {
  // The first caller creates the server and later callers get the same one, so it doesn't matter
  // who asks first.
  if (auto* s = world.GetSystem<AdServer>()) return *s;
  return *world.AddSystem(std::make_unique<AdServer>(world));
}

// Called for its side effect: the constructor registers the settings, so they can be set before
// anything has asked for an ad.
void InstallAdServer(World& world) { AdServer::Of(world); }

AdServer::AdServer(World& world) : world_(world), worker_(world) {
  // The native creative's pictures are our own, shipped with the game.
  const std::string pictures = std::string(HOUNDLINE_ASSETS_DIR) + "/billboard/";
  native_ = {"Rescue Dogs: City Patrol", pictures + "ad-icon.png", {pictures + "ad-image.png"}, "INSTALL", 4.5,
             "Play Store"};
  for (AdNetwork n : kNetworks) sdks_[static_cast<int>(n)] = std::make_unique<AdNetworkSdk>(*this, n);
  // Every network starts empty, so a run leaves the game as it was until a
  // tester fills them; the desktop front end fills them all (FillEverything).
  for (AdNetwork n : kNetworks) {
    latency_[static_cast<int>(n)] = 0.5;
    for (AdFormat f : kFormats) slot(n, f).fill = 0.0;
  }
  RegisterSettings();
}

// The world is going away with its other systems: an ad still on screen
// leaves the clock and sound as they are.
AdServer::~AdServer() { worker_.Stop(); }

void AdServer::FillEverything() {
  for (AdNetwork n : kNetworks) {
    latency_[static_cast<int>(n)] = 1.0;
    for (AdFormat f : kFormats) slot(n, f).fill = 1.0;
  }
}

double AdServer::now() const { return world_.time().real(); }

void AdServer::RegisterSettings() {
  Application& app = world_.app();
  for (AdNetwork n : kNetworks) {
    std::string net = AdNetworkName(n);
    for (AdFormat f : kFormats) {
      std::string name = net + "." + AdFormatName(f);
      // The callbacks outlive the loops, so the network and format are captured by value.
      app.RegisterSetting(
          "ads.fill." + name, [this, n, f](const std::string& v) { return SetFill(n, f, v); },
          "yes, no or a rate in 0..1: whether the network fills this format");
      app.RegisterSetting(
          "ads.message." + name,
          [this, n, f](const std::string& v) {
            SetFailureMessage(n, f, v);
            return true;
          },
          "the message of a load without fill");
    }
    app.RegisterSetting(
        "ads.latency." + net,
        [this, n](const std::string& v) {
          auto s = ParseNumber(v);
          // A negative latency is refused here, whereas SetLatency called from code raises it to
          // 0.
          if (!s || *s < 0) return false;
          SetLatency(n, *s);
          return true;
        },
        "seconds the network takes to answer a load");
  }
  app.RegisterSetting(
      "ads.ending",
      [this](const std::string& v) {
        // An unknown word returns before anything is assigned, so the old ending stays. OnFrame
        // reads ending_ each frame, so a change also applies to an ad already on screen.
        if (v == "wait") ending_ = AdEnding::Wait;
        else if (v == "finish") ending_ = AdEnding::Finish;
        else if (v == "close") ending_ = AdEnding::Close;
        else if (v == "fail") ending_ = AdEnding::Fail;
        else return false;
        return true;
      },
      "how a shown ad ends by itself: wait (for the player), finish, close or fail");
  app.RegisterSetting(
      "ads.video.seconds",
      [this](const std::string& v) {
        auto s = ParseNumber(v);
        if (!s || *s <= 0) return false;
        // The length is read afresh whenever remaining time is worked out, so a video already
        // running is lengthened or shortened too.
        videoSeconds_ = *s;
        return true;
      },
      "length of a rewarded video");
  app.RegisterSetting(
      "ads.native.rating",
      [this](const std::string& v) {
        if (v == "none") {
          native_.starRating.reset();
          return true;
        }
        auto r = ParseNumber(v);
        if (!r || *r < 0 || *r > 5) return false;
        native_.starRating = *r;
        return true;
      },
      "the native ad's star rating, 0 to 5, or none");
  app.RegisterSetting(
      "ads.native.headline",
      [this](const std::string& v) {
        native_.headline = v;
        return true;
      },
      "the native ad's headline");
  app.RegisterSetting(
      kSdkKeySetting,
      [&app](const std::string& v) {
        app.SetString(kSdkKeySetting, v);
        return true;
      },
      "the AppLovin SDK key");
}

void AdServer::SetFillRate(AdNetwork network, AdFormat format, double rate) {
  // Out-of-range rates are clamped, so 1.5 becomes 1; SetFill refuses the text "1.5" instead.
  slot(network, format).fill = std::clamp(rate, 0.0, 1.0);
}

double AdServer::fillRate(AdNetwork network, AdFormat format) const { return slot(network, format).fill; }

bool AdServer::SetFill(AdNetwork network, AdFormat format, const std::string& value) {
  double rate;
  if (value == "yes") rate = 1;
  else if (value == "no") rate = 0;
  else if (auto v = ParseNumber(value); v && *v >= 0 && *v <= 1) rate = *v;
  else return false;
  SetFillRate(network, format, rate);
  return true;
}

void AdServer::SetLatency(AdNetwork network, double seconds) { latency_[static_cast<int>(network)] = std::max(0.0, seconds); }
double AdServer::latency(AdNetwork network) const { return latency_[static_cast<int>(network)]; }

void AdServer::SetFailureMessage(AdNetwork network, AdFormat format, std::string message) {
  slot(network, format).message = std::move(message);
}

void AdServer::Send(const AdEvent& event, double delay) {
  // The job keeps a plain pointer to the SDK, which stays valid because the SDKs are made once in
  // the constructor and live as long as the server. The event is copied into the job, so callers
  // may pass a temporary.
  AdNetworkSdk* sdk = &Sdk(event.network);
  worker_.Post(now() + delay, [sdk, event] { sdk->Deliver(event); });
}

void AdServer::Send(std::function<void()> work, double delay) { worker_.Post(now() + delay, std::move(work)); }

void AdServer::RequestLoad(AdNetwork network, AdFormat format, std::function<void(bool)> answered) {
  Slot& s = slot(network, format);
  if (s.state != Slot::State::Empty) return;
  s.state = Slot::State::Loading;
  uint64_t generation = ++s.generation;
  // What is left of the back-off is added to the latency. If the next request is allowed at 22 s
  // and the load is asked for at 20.5 s with a latency of 0.5 s, the answer is due after 1.5 + 0.5
  // = 2 s.
  double wait = std::max(0.0, s.nextRequest - now()) + latency(network);
  Send(
      [this, network, format, generation, answered = std::move(answered)] {
        Slot& s = slot(network, format);
        // Only the answer to the slot's latest request may settle it; one that finds another
        // generation or state is dropped without calling `answered`.
        if (s.generation != generation || s.state != Slot::State::Loading) return;
        // A rate strictly between 0 and 1 draws on the seeded generator.
        bool filled = s.fill >= 1.0 || (s.fill > 0.0 && world_.random().Value01() < s.fill);
        if (filled) {
          s.state = Slot::State::Loaded;
          s.failures = 0;
          s.nextRequest = 0;
        } else {
          s.state = Slot::State::Empty;
          ++s.failures;
          // Failures in a row give waits of 2, 4, 8, 16 and 32 s, then 60 s, since the sixth would
          // be 64 and is capped.
          double backoff = std::min(kBackoffCap, kBackoffBase * std::pow(2.0, s.failures - 1));
          s.nextRequest = now() + backoff;
        }
        // Runs after the slot is settled, so the callback sees the new state and can request again
        // at once after a failure.
        if (answered) answered(filled);
      },
      wait);
}

// Returns true once the ad has been used up, even when the show then fails at once; false leaves
// the slot as it was, so an ad refused because another is up stays loaded.
bool AdServer::StartShow(AdNetwork network, AdFormat format, std::string zone, AdNetworkSdk::ShowCallback zoneResult) {
  Slot& s = slot(network, format);
  if (s.state != Slot::State::Loaded) return false;
  if (showing_) {
    Log::Warning(std::string("ads: ") + AdNetworkName(network) + " cannot show while another ad is on screen");
    return false;
  }
  s.state = Slot::State::Empty;
  showing_ = Showing{network, format, std::move(zone), now()};
  zoneResult_ = std::move(zoneResult);
  // This comes before the game is paused, so a failing show never stops the clock or the sound,
  // and EndShow's own unpausing does nothing.
  if (ending_ == AdEnding::Fail) {
    EndShow(AdEnding::Fail);
    return true;
  }
  PauseGame(true);
  switch (network) {
    case AdNetwork::AdMob:
      Send(Event(network, format, AdEventKind::Opening));
      if (format == AdFormat::Rewarded) Send(Event(network, format, AdEventKind::Started));
      break;
    case AdNetwork::AppLovin:
      Send(Text(network, format, std::string("DISPLAYED") + AppLovinSuffix(format)));
      if (format == AdFormat::Rewarded) Send(Text(network, format, "VIDEOBEGAN"));
      break;
    case AdNetwork::Tessel:
      break;
    case AdNetwork::IronSource:
      Send(Event(network, format, AdEventKind::Opening));
      if (format == AdFormat::Rewarded) {
        Send(Event(network, format, AdEventKind::Started));
        // The slot was emptied above, so the listener is told that no rewarded video is available
        // until another load fills.
        AdEvent gone = Event(network, format, AdEventKind::AvailabilityChanged);
        gone.available = false;
        Send(gone);
      } else {
        Send(Event(network, format, AdEventKind::ShowSucceeded));
      }
      break;
  }
  return true;
}

std::string AdServer::ShowingText() const {
  if (!showing_) return "";
  return std::string(AdNetworkName(showing_->network)) + " " + AdFormatName(showing_->format);
}

double AdServer::RemainingSeconds() const {
  if (!showing_ || showing_->format != AdFormat::Rewarded) return 0;
  // Measured on the real clock, because the game's clock is held while the ad is up. A 5 s video
  // shown at 10 s has 2 s left at 13 s.
  return std::max(0.0, videoSeconds_ - (now() - showing_->shownAt));
}

bool AdServer::Finish() {
  if (!showing_) return false;
  EndShow(AdEnding::Finish);
  return true;
}
bool AdServer::Close() {
  if (!showing_) return false;
  EndShow(AdEnding::Close);
  return true;
}
bool AdServer::Fail() {
  if (!showing_) return false;
  EndShow(AdEnding::Fail);
  return true;
}

bool AdServer::PlayerClose() {
  if (!showing_) return false;
  // The format has to be checked as well, because RemainingSeconds is 0 for an interstitial too
  // and would make each close count as watched to the end.
  if (showing_->format == AdFormat::Rewarded && RemainingSeconds() <= 0) return Finish();
  return Close();
}

void AdServer::EndShow(AdEnding how) {
  // Copied and cleared first, so that the load calls further down already find no ad on screen.
  Showing shown = *showing_;
  showing_.reset();
  PauseGame(false);
  AdNetwork n = shown.network;
  AdFormat f = shown.format;
  bool rewarded = f == AdFormat::Rewarded;
  // The slot's no-fill message also serves as the reason for a failed show, for the networks whose
  // failure event carries one.
  const std::string& message = slot(n, f).message;
  switch (n) {
    case AdNetwork::AdMob:
      // Only a rewarded video watched to the end pays, and the reward is queued ahead of Closed.
      if (how == AdEnding::Finish && rewarded) {
        AdEvent reward = Event(n, f, AdEventKind::Rewarded);
        reward.rewardType = "coins";
        reward.rewardAmount = 10;
        Send(reward);
      }
      Send(Event(n, f, AdEventKind::Closed));
      break;
    case AdNetwork::AppLovin:
      // A failed show gets this one text; the break skips the reward and HIDDEN texts, as nothing
      // was displayed.
      if (how == AdEnding::Fail) {
        Send(Text(n, f, std::string("DISPLAYFAILED") + AppLovinSuffix(f) + "|" + message));
        break;
      }
      if (rewarded) {
        Send(Text(n, f, "VIDEOSTOPPED"));
        Send(Text(n, f, how == AdEnding::Finish ? "REWARDAPPROVEDINFO|10|coins" : "USERCLOSEDEARLY"));
      }
      Send(Text(n, f, std::string("HIDDEN") + AppLovinSuffix(f)));
      break;
    case AdNetwork::Tessel: {
      AdShowResult result = how == AdEnding::Finish  ? AdShowResult::Finished
                            : how == AdEnding::Close ? AdShowResult::Skipped
                                                     : AdShowResult::Failed;
      // The callback goes through the worker like any event, so it is not called from inside
      // EndShow.
      if (auto cb = std::move(zoneResult_)) Send([cb, result] { cb(result); });
      // A moved-from std::function may hold anything, so it is emptied explicitly and cannot be
      // called for a later show.
      zoneResult_ = nullptr;
      // The zone refills by itself (and keeps trying, backing off).
      Sdk(n).Load(f);
      break;
    }
    case AdNetwork::IronSource:
      if (how == AdEnding::Fail) {
        AdEvent failed = Event(n, f, AdEventKind::ShowFailed);
        failed.message = message;
        Send(failed);
        break;
      }
      if (rewarded && how == AdEnding::Finish) {
        Send(Event(n, f, AdEventKind::Ended));
        AdEvent reward = Event(n, f, AdEventKind::Rewarded);
        reward.placement = "DefaultRewardedVideo";
        Send(reward);
      }
      Send(Event(n, f, AdEventKind::Closed));
      break;
  }
  // IronSource looks after its rewarded video itself.
  if (n == AdNetwork::IronSource && rewarded) Sdk(n).Load(AdFormat::Rewarded);
}

void AdServer::SetPersonalised(bool personalised) {
  if (personalised == personalised_) return;
  personalised_ = personalised;
  Log::Info(std::string("ads: ") + (personalised ? "personalised ads on" : "non-personalised ads only"));
}

void AdServer::PauseGame(bool paused) {
  // Hold and SetMuted are called only on a real change, so each hold is matched by one release
  // however often this is called.
  if (paused == gamePaused_) return;
  gamePaused_ = paused;
  world_.time().Hold(paused);
  AudioSystem::Of(world_).SetMuted(paused);
}

std::vector<AdServer::Banner> AdServer::banners() const {
  std::vector<Banner> out;
  for (AdNetwork n : kNetworks) {
    const BannerState& b = banners_[static_cast<int>(n)];
    // A banner told to show before its load is answered stays out of the list until its slot is
    // Loaded.
    if (b.exists && b.visible && slot(n, AdFormat::Banner).state == Slot::State::Loaded) out.push_back({n, b.position});
  }
  return out;
}

void AdServer::OnFrame(World& world) {
  // PlayerClose does nothing once no ad is up, so a second press in the same frame is harmless.
  for (const InputEvent& e : world.input().Taps())
    if (e.kind == InputEvent::Kind::Service && e.name == kCloseControl) PlayerClose();
  if (showing_ && ending_ != AdEnding::Wait) {
    double length = showing_->format == AdFormat::Rewarded ? videoSeconds_ : kInterstitialSeconds;
    // The small tolerance keeps rounding in the clock's sums from costing an extra frame: an
    // interstitial shown at 10 s ends in the first frame at 13 s.
    if (now() - showing_->shownAt + 1e-9 >= length) EndShow(ending_);
  }
  // Comes last so that events queued by an ending above are already with the worker when it
  // advances to this frame's time.
  worker_.AdvanceTo(now(), world.options().headless);
}

}  // namespace hl
