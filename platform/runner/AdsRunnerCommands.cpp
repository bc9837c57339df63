// The simulated ad networks in the scenario runner.
#include "platform/runner/AdsRunnerCommands.h"

#include <ostream>

#include "platform/ads/AdServer.h"
#include "platform/core/Value.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {
namespace {

// Throws instead of returning, and [[noreturn]] tells the compiler so: callers can dereference an
// optional straight after their check, with no return in between.
[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

AdNetwork Network(const std::string& name) {
  auto n = ParseAdNetwork(name);
  if (!n) Refuse("ads: unknown network \"" + name + "\" (admob, applovin, tessel, ironsource)");
  return *n;
}

AdFormat Format(const std::string& name) {
  auto f = ParseAdFormat(name);
  if (!f) Refuse("ads: unknown format \"" + name + "\" (interstitial, rewarded, banner, native)");
  return *f;
}

const char* kUsage =
    "ads fill NETWORK FORMAT yes|no|RATE | latency NETWORK SECONDS | message NETWORK FORMAT TEXT | "
    "ending wait|finish|close|fail | finish | close | fail | native rating R|none | native fill yes|no|RATE | "
    "applovin TEXT";

// The size checks count the word "ads" itself as a[0], so "ads latency admob 2" has size 4, with
// the network in a[2] and the seconds in a[3].
void Ads(ScenarioRunner& r, const std::vector<std::string>& a, std::ostream&) {
  if (a.size() < 2) Refuse(kUsage);
  AdServer& server = AdServer::Of(r.world());
  const std::string& what = a[1];
  if (what == "fill") {
    if (a.size() != 5) Refuse("ads fill NETWORK FORMAT yes|no|RATE");
    // Both names are parsed before SetFill runs, so an unknown one throws with the fill unchanged.
    if (!server.SetFill(Network(a[2]), Format(a[3]), a[4])) Refuse("ads fill: want yes, no or a rate in 0..1");
  } else if (what == "latency") {
    if (a.size() != 4) Refuse("ads latency NETWORK SECONDS");
    AdNetwork n = Network(a[2]);
    float seconds = std::get<float>(ScenarioRunner::ParseArg(a[3], OpArgType::Float));
    if (seconds < 0) Refuse("ads latency: seconds must not be negative");
    server.SetLatency(n, seconds);
  } else if (what == "message") {
    if (a.size() != 5) Refuse("ads message NETWORK FORMAT TEXT");
    server.SetFailureMessage(Network(a[2]), Format(a[3]), a[4]);
  } else if (what == "ending") {
    // The count is tested first, so a[2] is read only when it exists; a value the setting refuses
    // gets the same usage message.
    if (a.size() != 3 || !r.world().app().SetSetting("ads.ending", a[2])) Refuse("ads ending wait|finish|close|fail");
  } else if (what == "finish" || what == "close" || what == "fail") {
    if (a.size() != 2) Refuse("ads " + what);
    // Just one of the three calls runs. The branch has already narrowed the word, so the last case
    // can only be "fail".
    bool ended = what == "finish" ? server.Finish() : what == "close" ? server.Close() : server.Fail();
    if (!ended) Refuse("ads " + what + ": no ad is on screen");
  } else if (what == "native") {
    // The AdMob native ad: whether it fills, its star rating.
    if (a.size() != 4) Refuse("ads native rating 0..5|none | ads native fill yes|no|RATE");
    if (a[2] == "rating") {
      if (!r.world().app().SetSetting("ads.native.rating", a[3])) Refuse("ads native rating: want 0 to 5 or none");
    } else if (a[2] == "fill") {
      // Works as "ads fill" does, with network and format fixed.
      if (!server.SetFill(AdNetwork::AdMob, AdFormat::Native, a[3])) Refuse("ads native fill: want yes, no or a rate");
    } else {
      Refuse("ads native rating 0..5|none | ads native fill yes|no|RATE");
    }
  } else if (what == "applovin") {
    if (a.size() != 3) Refuse("ads applovin TEXT");
    // Goes to the server as a bare text event, with the fields not set here left at their
    // defaults.
    AdEvent e;
    e.network = AdNetwork::AppLovin;
    e.kind = AdEventKind::Text;
    e.text = a[2];
    server.Send(e);
  } else {
    Refuse(kUsage);
  }
}

// An empty optional means the name is not one of these targets; a malformed "ads.ready." name
// throws instead.
std::optional<Value> AdsTarget(ScenarioRunner& r, const std::string& target) {
  if (target.rfind("ads.", 0) != 0) return std::nullopt;
  AdServer& server = AdServer::Of(r.world());
  if (target == "ads.personalised") return Value(server.personalised());
  // A null value stands for no ad showing, so a scenario can tell that from a text.
  if (target == "ads.showing") return server.showing() ? Value(server.ShowingText()) : Value(nullptr);
  if (target == "ads.remaining") return Value(server.RemainingSeconds());
  if (target == "ads.banners") {
    std::vector<std::string> out;
    for (const auto& b : server.banners())
      out.push_back(std::string(AdNetworkName(b.network)) + " " + BannerPositionName(b.position));
    return Value(out);
  }
  if (target.rfind("ads.ready.", 0) == 0) {
    // Skips the 10 characters of "ads.ready.": "ads.ready.admob.banner" leaves "admob.banner",
    // split at its first dot (index 5) into "admob" and "banner". Any later dot stays in the
    // format name, which then has to parse.
    std::string rest = target.substr(10);
    auto dot = rest.find('.');
    if (dot == std::string::npos) Refuse("want ads.ready.NETWORK.FORMAT");
    AdNetwork n = Network(rest.substr(0, dot));
    AdFormat f = Format(rest.substr(dot + 1));
    return Value(server.Sdk(n).IsReady(f));
  }
  return std::nullopt;
}

}  // namespace

// The handlers above are local to this file, so a runner knows the "ads" command and targets only
// after this call.
void AddAdsRunnerCommands(ScenarioRunner& runner) {
  runner.AddCommand("ads", Ads);
  runner.AddTarget(AdsTarget);
}

}  // namespace hl
