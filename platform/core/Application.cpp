// Application services and the settings that steer them.
#include "platform/core/Application.h"

#include <cstdlib>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace hl {

namespace {

// Keeps the settings that steer the application and answers for network, links, quality and
// quitting. The constructor registers a handler for each built-in setting; SetSetting finds it by
// name and lets it check the text, then change a member or, for net.deadline, store the text for
// GetString. OpenURL screens a link with LinkRefusal, records it and hands it to the opener;
// failures that show up later reach the failure handler through PollLinks.
bool ParseBool(const std::string& v, bool& out) {
  if (v == "yes" || v == "true" || v == "1" || v == "on") {
    out = true;
    return true;
  }
  if (v == "no" || v == "false" || v == "0" || v == "off") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace

Application::Application() {
  // The handlers capture this and are stored in settings_, so they live exactly as long as the
  // object they change. Returning false refuses the value, and SetSetting then logs it with the
  // help text.
  RegisterSetting(
      "platform",
      [this](const std::string& v) {
        if (v == "android") platform_ = RuntimePlatform::Android;
        else if (v == "ios") platform_ = RuntimePlatform::IPhonePlayer;
        else if (v == "desktop") platform_ = RuntimePlatform::Desktop;
        else return false;
        return true;
      },
      "android|ios|desktop");
  RegisterSetting(
      "reachable",
      [this](const std::string& v) {
        if (v == "auto") {
          forcedReachability_ = -1;
          return true;
        }
        bool b;
        if (!ParseBool(v, b)) return false;
        forcedReachability_ = b ? 1 : 0;
        return true;
      },
      "yes|no|auto");
  RegisterSetting(
      "net.deadline",
      [this](const std::string& v) {
        char* end = nullptr;
        double seconds = std::strtod(v.c_str(), &end);
        // strtod stops at the first character it cannot use, so "60s" leaves end on the s and is
        // refused. Writing the test as !(seconds > 0) also refuses NaN, for which every comparison
        // is false.
        if (v.empty() || !end || *end != '\0' || !(seconds > 0) || seconds > 86400) return false;
        SetString("net.deadline", v);
        return true;
      },
      "seconds a download may take in all, however slowly the server sends (default 60)");
  // The comma expression runs only for a non-empty value, so an empty one is refused and the old
  // identifier stays.
  RegisterSetting(
      "identifier", [this](const std::string& v) { return !v.empty() && (identifier_ = v, true); }, "application id");
  RegisterSetting(
      "product", [this](const std::string& v) { return !v.empty() && (productName_ = v, true); }, "product name");
  RegisterSetting(
      "quality",
      [this](const std::string& v) {
        try {
          // stoi throws when the text does not begin with a number, and the catch turns that into
          // a refusal. A number such as 7 is clamped by SetQualityLevel and still accepted.
          SetQualityLevel(std::stoi(v));
          return true;
        } catch (...) {
          return false;
        }
      },
      "0..2");
}

Application::~Application() = default;

NetworkReachability Application::internetReachability() const {
  // A forced 0 or 1 wins; at -1 the system is asked again on each call, so the answer follows the
  // connection.
  bool reachable = forcedReachability_ >= 0 ? forcedReachability_ == 1 : SystemHasDefaultRoute();
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::Quit() {
  if (!quitRequested_) Log::Info("Application: quit requested");
  quitRequested_ = true;
}

// scheme://host..., where the scheme is http, https or market and the host is
// not empty once any user and port are taken off.
std::string Application::LinkRefusal(const std::string& url) {
  if (url.empty()) return "it is empty";
  for (char ch : url)
    if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return "it holds a space or a control character";
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "it has no scheme";
  std::string scheme = url.substr(0, colon);
  for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (scheme != "http" && scheme != "https" && scheme != "market") {
    return "the scheme \"" + scheme + "\" is not http, https or market";
  }
  if (url.compare(colon, 3, "://") != 0) return "it has no host";
  // Without a /, ? or # the search gives npos, and the huge count that results makes substr run to
  // the end.
  std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - (colon + 3));
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // A colon starts a port only if no ] comes after it: "[::1]:80" is cut to "[::1]", while in
  // "[::1]" the last colon lies inside the brackets and nothing is cut.
  if (auto port = authority.rfind(':'); port != std::string::npos && authority.find(']', port) == std::string::npos) {
    authority.erase(port);
  }
  if (authority.empty() || authority == "[]") return "it has no host";
  return {};
}

bool Application::OpenURL(const std::string& url) {
  if (opener_) opener_->Poll();
  if (std::string why = LinkRefusal(url); !why.empty()) {
    Log::Error("Application: refused to open link \"" + url + "\" (" + why + ")");
    return false;
  }
  // Recorded before the opener is tried, so a link that fails to start is listed too. With no
  // opener, recording is all that happens and the call succeeds.
  openedLinks_.push_back(url);
  Log::Info("Application: open link " + url);
  if (opener_ && !opener_->Open(url)) {
    const std::string why = opener_->error();
    Log::Warning("Application: the system could not open " + url + (why.empty() ? "" : " (" + why + ")"));
    if (linkFailed_) linkFailed_(url);
    return false;
  }
  return true;
}

void Application::PollLinks() {
  if (!opener_) return;
  opener_->Poll();
  // TakeFailed hands over its list, so each failure is reported once; without a handler the
  // failures are dropped.
  for (const std::string& url : opener_->TakeFailed())
    if (linkFailed_) linkFailed_(url);
}

void Application::SetLinkOpener(std::unique_ptr<LinkOpener> opener) { opener_ = std::move(opener); }

void Application::SetQualityLevel(int level) {
  // With the three default names top is 2, so level 5 becomes 2 and -1 becomes 0.
  int top = static_cast<int>(qualityNames_.size()) - 1;
  if (level < 0 || level > top) {
    Log::Warning("Application: quality level " + std::to_string(level) + " out of range; clamped");
    level = level < 0 ? 0 : top;
  }
  quality_ = level;
}

void Application::RegisterSetting(const std::string& name, SettingHandler handler, std::string help) {
  // Registering a name again replaces its earlier handler and help.
  settings_[name] = {std::move(handler), std::move(help)};
}

bool Application::SetSetting(const std::string& name, const std::string& value) {
  auto it = settings_.find(name);
  if (it == settings_.end()) {
    Log::Error("Application: unknown setting \"" + name + "\"");
    return false;
  }
  if (!it->second.handler(value)) {
    Log::Error("Application: bad value \"" + value + "\" for setting " + name +
               (it->second.help.empty() ? "" : " (" + it->second.help + ")"));
    return false;
  }
  return true;
}

std::vector<std::string> Application::SettingNames() const {
  std::vector<std::string> out;
  for (auto& [name, s] : settings_) out.push_back(name);
  return out;
}

std::string Application::SettingHelp(const std::string& name) const {
  auto it = settings_.find(name);
  return it == settings_.end() ? "" : it->second.help;
}

std::string Application::GetString(const std::string& name, const std::string& fallback) const {
  auto it = strings_.find(name);
  return it == strings_.end() ? fallback : it->second;
}

bool RoutingTableHasDefaultRoute() {
  std::ifstream v4("/proc/net/route");
  std::string line;
  std::getline(v4, line);  // header
  while (std::getline(v4, line)) {
    std::istringstream in(line);
    std::string iface, dest;
    in >> iface >> dest;
    // The second column is the destination in hex; all zeros marks the default route. Loopback
    // leads nowhere outside, so it does not count.
    if (dest == "00000000" && iface != "lo") return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream in(line);
    std::string dest, destLen;
    in >> dest >> destLen;
    // The device name is the last column here, so the remaining fields are read through and the
    // final one kept. If neither table can be opened, both loops are skipped and the answer is
    // false.
    std::string last;
    for (std::string field; in >> field;) last = field;
    if (dest == std::string(32, '0') && destLen == "00" && last != "lo") return true;
  }
  return false;
}

}  // namespace hl
