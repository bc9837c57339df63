// Remote settings: strings and integers by key, with a default for a key
// the service does not hold. At start the copy fetched last time (cached in
// the data folder as "remote-config.json") is activated; Fetch reads the
// configured address (a local file path or file:// address for now) and
// stores a new copy, which takes effect at the next start. The cached copy
// is a flat JSON object of strings and numbers.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/WorldSystem.h"

namespace hl {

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
  // Reads the address, checks the copy and caches it for the next start.
  // `done` gets the outcome on the main thread in the next frame. A bad or
  // missing copy is logged and the cache is left as it was.
  void Fetch(std::function<void(bool ok)> done = {});

  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 private:
  bool LoadCopy(const std::string& text, std::map<std::string, std::string, std::less<>>& out, std::string& error) const;

  World& world_;
  std::string cachePath_;  // empty: no data folder, nothing cached
  std::string address_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace hl
