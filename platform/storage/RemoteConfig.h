// Remote settings: strings and integers by key, with a default for a key
// the service does not hold. At start the copy fetched last time (cached in
// the data folder as "remote-config.json") is activated; Fetch downloads the
// configured address (http, https, file:// or a local path) through
// HttpDownload and stores a new copy, which takes effect at the next start.
// Fetches are spaced by a minimum interval on the world's real clock; one
// asked for sooner, or while another runs, is refused. The cached copy is a
// flat JSON object of strings and numbers.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/WorldSystem.h"

namespace hl {

class HttpDownload;

class RemoteConfig : public WorldSystem {
 public:
  static constexpr const char* kCacheFile = "remote-config.json";

  // The world's remote settings, added (and the cache activated) on first use.
  static RemoteConfig& Of(World& world);
  explicit RemoteConfig(World& world);

  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  // A value that is not a whole number reads as the default (with a warning).
  int GetInt(std::string_view key, int fallback = 0) const;
  bool Has(std::string_view key) const;

  // Sets an active value at once (the runner's `remote set`, tests).
  void Set(std::string key, std::string value);

  // Where Fetch reads from; the setting "remote.address" sets it too.
  void SetAddress(std::string address) { address_ = std::move(address); }
  const std::string& address() const { return address_; }
  // Downloads the address, checks the copy and caches it for the next
  // start. `done` gets the outcome on the main thread in a later frame (the
  // frame the download ends). A bad or missing copy is logged and the cache
  // is left as it was.
  void Fetch(std::function<void(bool ok)> done = {});
  // Seconds of real time that must pass after a successful fetch before the
  // next one; the setting "remote.minFetchInterval" sets it too.
  static constexpr double kDefaultMinimumFetchInterval = 3600.0;
  void SetMinimumFetchInterval(double seconds) { minimumFetchInterval_ = seconds < 0 ? 0 : seconds; }
  double minimumFetchInterval() const { return minimumFetchInterval_; }
  bool fetching() const { return fetching_; }

  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 private:
  bool Store(const HttpDownload& download);
  bool LoadCopy(const std::string& text, std::map<std::string, std::string, std::less<>>& out, std::string& error) const;

  World& world_;
  std::string cachePath_;  // empty: no data folder, nothing cached
  std::string address_;
  double minimumFetchInterval_ = kDefaultMinimumFetchInterval;
  double lastFetch_ = -1;  // real time of the last successful fetch; -1: none in this run
  bool fetching_ = false;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace hl
