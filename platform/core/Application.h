// The application as the game sees it: platform, identifier, product name,
// internet reachability, quit, opening of links, the display's sleep
// timeout and the graphics quality level. Settings (NAME VALUE strings)
// configure it from the command line, the runner and tests; later
// subsystems register settings of their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// How opened links leave the process: the desktop starts the system's
// opener; headless runs only record them. Nothing here may wait for the
// opener: links open from frame callbacks.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Starts opening `url`. False when it could not even start; error() says why.
  virtual bool Open(const std::string& url) = 0;
  virtual std::string error() const { return {}; }
  // Collects openers that finished, without waiting for the others.
  virtual void Poll() {}
  // The links whose opener finished without opening them since the last
  // call (no browser, no store app).
  virtual std::vector<std::string> TakeFailed() { return {}; }
};

class Application {
 public:
  Application();
  ~Application();

  RuntimePlatform platform() const { return platform_; }
  const std::string& identifier() const { return identifier_; }
  const std::string& productName() const { return productName_; }

  NetworkReachability internetReachability() const;

  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Opens http, https and store ("market") links that name a host; anything
  // else is refused with an error line that says why. Every accepted link is
  // recorded. Never waits for the system's opener.
  bool OpenURL(const std::string& url);
  // Why `url` would be refused; empty when it may open.
  static std::string LinkRefusal(const std::string& url);
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  void SetLinkOpener(std::unique_ptr<LinkOpener> opener);
  // Told of every link the system could not open, at once or when its
  // opener finished (the world's services show the player a toast).
  void SetLinkFailedHandler(std::function<void(const std::string& url)> handler) {
    linkFailed_ = std::move(handler);
  }
  // Collects finished openers; the world calls it every frame.
  void PollLinks();

  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

  int qualityLevel() const { return quality_; }
  void SetQualityLevel(int level);
  const std::vector<std::string>& qualityNames() const { return qualityNames_; }

  // Settings. Returns false (and logs) for an unknown name or a bad value.
  using SettingHandler = std::function<bool(const std::string& value)>;
  void RegisterSetting(const std::string& name, SettingHandler handler, std::string help = "");
  bool SetSetting(const std::string& name, const std::string& value);
  bool HasSetting(const std::string& name) const { return settings_.count(name) != 0; }
  std::vector<std::string> SettingNames() const;
  // What a setting takes, as registered ("" for an unknown one).
  std::string SettingHelp(const std::string& name) const;

  // Plain string settings that subsystems read (store links and the like).
  void SetString(const std::string& name, std::string value) { strings_[name] = std::move(value); }
  std::string GetString(const std::string& name, const std::string& fallback = "") const;

  static Application* Current();

 private:
  RuntimePlatform platform_ = RuntimePlatform::Android;
  std::string identifier_ = "com.houndline.policedog";
  std::string productName_ = "Houndline";
  int forcedReachability_ = -1;  // -1: really check
  bool quitRequested_ = false;
  std::vector<std::string> openedLinks_;
  std::unique_ptr<LinkOpener> opener_;
  std::function<void(const std::string&)> linkFailed_;
  int sleepTimeout_ = kSystemSetting;
  int quality_ = 2;
  std::vector<std::string> qualityNames_{"Low", "Medium", "High"};
  struct Setting {
    SettingHandler handler;
    std::string help;
  };
  std::map<std::string, Setting> settings_;
  std::map<std::string, std::string> strings_;
};

// True when the system could reach the internet: on a machine, a default
// route in the kernel's routing tables (RoutingTableHasDefaultRoute); on a
// page, what the browser says (NetworkRouteWeb.cpp), which has no tables.
bool SystemHasDefaultRoute();
bool RoutingTableHasDefaultRoute();

}  // namespace hl
