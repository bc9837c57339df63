// Remote settings with a fetched-copy cache: a fetch never changes the
// values of the running game, only what the next start activates, so a
// session sees one consistent set.
#include "platform/storage/RemoteConfig.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownload.h"
#include "platform/storage/DataFiles.h"

namespace hl {
namespace {

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

RemoteConfig& RemoteConfig::Of(World& world) {
  if (auto* s = world.GetSystem<RemoteConfig>()) return *s;
  return *world.AddSystem(std::make_unique<RemoteConfig>(world));
}

// Either early return leaves `values_` empty, so lookups give their fallbacks. An empty data
// folder also leaves `cachePath_` empty, which makes Store skip the write.
RemoteConfig::RemoteConfig(World& world) : world_(world) {
  const std::string& folder = world.options().dataFolder;
  if (folder.empty()) return;
  cachePath_ = folder + "/" + kCacheFile;
  std::string text;
  if (!ReadWhole(cachePath_, text)) return;  // never fetched: every key reads as its default
  std::string error;
  if (!LoadCopy(text, values_, error)) {
    values_.clear();
    Log::Error("remote settings: cached copy is unusable (" + error + "); using defaults");
  }
}

bool RemoteConfig::LoadCopy(const std::string& text, std::map<std::string, std::string, std::less<>>& out,
                            std::string& error) const {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Cleared only after both checks pass, so a rejected copy leaves the caller's map as it was.
  out.clear();
  for (auto& [key, value] : doc.items()) {
    // Strings are stored without their quotes, other values as their JSON text: 5 becomes "5",
    // which GetInt accepts, while 2.5 becomes "2.5", which it refuses. A null is left out, so Has
    // is false for that key and the fallback applies.
    if (value.is_string())
      out[key] = value.get<std::string>();
    else if (value.is_null())
      continue;
    else
      out[key] = value.dump();
  }
  return true;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

int RemoteConfig::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& s = it->second;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing stops at the first character that does not fit, so "12abc" gives 12 with `end` short
  // of the text's end, and the second test refuses it. Empty text and numbers too large for an int
  // set `ec`.
  if (ec != std::errc() || end != s.data() + s.size()) {
    Log::Warning("remote settings: " + std::string(key) + " = \"" + s + "\" is not a whole number; using " +
                 std::to_string(fallback));
    return fallback;
  }
  return v;
}

bool RemoteConfig::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

// Changes memory only; the cached file is not written, so the value lasts for this run.
void RemoteConfig::Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

void RemoteConfig::Fetch(std::function<void(bool ok)> done) {
  // Refusals are posted rather than called directly, so `done` does not run before Fetch has
  // returned to its caller.
  auto later = [this, done](bool ok) {
    if (done) world_.PostToMainThread([done, ok] { done(ok); });
  };
  if (address_.empty()) {
    Log::Error("remote settings: no address to fetch from");
    return later(false);
  }
  if (fetching_) {
    Log::Warning("remote settings: a fetch is already running; not fetching again");
    return later(false);
  }
  const double now = world_.time().real();
  // The initial -1 lets the first fetch through. With a success at 100 s and an interval of 3600
  // s, a call at 1000 s is refused and one at 3700 s goes ahead.
  if (lastFetch_ >= 0 && now - lastFetch_ < minimumFetchInterval_) {
    Log::Info("remote settings: fetched " + std::to_string(static_cast<long>(now - lastFetch_)) +
              " s ago; the next fetch is allowed after " + std::to_string(static_cast<long>(minimumFetchInterval_)) +
              " s");
    return later(false);
  }
  // A bare path is a local file.
  std::string url = address_.find("://") == std::string::npos ? HttpDownload::FileAddress(address_) : address_;
  HttpDownloadOptions options;
  options.maxBytes = 1u << 20;
  fetching_ = true;
  auto download = HttpDownload::Start(world_, url, options);
  download->OnDone([this, done](const HttpDownload& dl) {
    // Cleared before `done` runs, so the callback may call Fetch again without being refused as
    // already running. Only a success starts the interval, so a failure can be retried at once.
    fetching_ = false;
    bool ok = Store(dl);
    if (ok) lastFetch_ = world_.time().real();
    if (done) done(ok);
  });
}

bool RemoteConfig::Store(const HttpDownload& dl) {
  if (dl.outcome() != Outcome::Succeeded) {
    Log::Error("remote settings: cannot read " + address_ + ": " + dl.error());
    return false;
  }
  const std::string& text = dl.data();
  std::string error;
  std::map<std::string, std::string, std::less<>> fetched;
  if (!LoadCopy(text, fetched, error)) {
    Log::Error("remote settings: fetched copy is unusable (" + error + "); cache kept");
    return false;
  }
  // The text is written as received, so the next start puts the same bytes through LoadCopy. A
  // failed write counts as a failed fetch.
  if (!cachePath_.empty() && !DataFiles::Write(cachePath_, text, &error)) {
    Log::Error("remote settings: cannot store " + cachePath_ + " (" + error + ")");
    return false;
  }
  Log::Info("remote settings: fetched " + std::to_string(fetched.size()) + " values for the next start");
  return true;
}

}  // namespace hl
