// Cost of one placement pass over four networks that have no ad: the
// rotation, four adapter requests with their reload requests and log lines,
// and the counter.
#include <benchmark/benchmark.h>

#include "ads/AdsLoader.h"
#include "ads/AdsRunner.h"
#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/ProgressRunner.h"

namespace {

void BM_PlacementPassOverEmptyNetworks(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  hl::InstallGame(world);
  hl::CreateGameManagerObject(world);
  hl::CreateAdsObjects(world);
  world.ApplyEndOfFrame();
  world.StepFrames(120);  // the adapters are up and their first loads answered
  hl::AdsLoader* ads = hl::AdsLoader::instance();
  for (auto _ : state) {
    ads->GameOver_NextAds();
    benchmark::DoNotOptimize(ads->lastRequests().data());
  }
  if (ads->lastRequests().size() != 4) state.SkipWithError("the pass did not ask all four networks");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlacementPassOverEmptyNetworks)->Unit(benchmark::kMicrosecond);

}  // namespace
