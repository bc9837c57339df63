// A world with the progress object and the run-long ad objects, as the game
// sets them up, stepped with fixed frames.
#pragma once

#include <memory>
#include <string>

#include "ads/AdsLoader.h"
#include "ads/AdsRunner.h"
#include "ads/OnRewardedComplete.h"
#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/RemoteConfig.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

namespace hl::test {

class AdsWorld {
 public:
  // `before` runs after the services are installed and before the first
  // frame (remote values the ad object reads at its start).
  template <class F>
  explicit AdsWorld(F&& before, WorldOptions options = {}) : world(std::make_unique<World>(std::move(options))) {
    Log::Clear();
    InstallGame(*world);
    before(*world);
    CreateGameManagerObject(*world);
    CreateAdsObjects(*world);
    world->ApplyEndOfFrame();
    world->Step(1.0 / 60.0);
  }
  AdsWorld() : AdsWorld([](World&) {}) {}

  AdsLoader& ads() { return *AdsLoader::instance(); }
  GameManager& gm() { return *GameManager::Instance(); }
  PreferenceStore& prefs() { return world->prefs(); }
  void Remote(const std::string& key, const std::string& value) { RemoteConfig::Of(*world).Set(key, value); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0 / 60.0);
  }

  std::unique_ptr<World> world;
};

inline std::string Codes(const AdSequence& s) {
  std::string out;
  for (int32_t c : s) out += (out.empty() ? "" : " ") + std::to_string(c);
  return out;
}

inline std::string Requests(const AdsLoader& ads) {
  std::string out;
  for (int c : ads.lastRequests()) out += (out.empty() ? "" : " ") + std::to_string(c);
  return out;
}

inline int CountLog(std::string_view text) {
  int n = 0;
  for (auto& l : Log::Lines())
    if (l.text == text) ++n;
  return n;
}

}  // namespace hl::test
