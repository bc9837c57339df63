// The mission scene's frame cost during a chase (dog running after the
// criminal on mission 4, criminal on his route, policeman following), and
// the wall time of the bot playing all fifteen missions.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "app/GameSetup.h"
#include "app/MissionAutopilot.h"
#include "mission/PlayUI.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/TouchAxes.h"
#include "scenes/GamePlayScene.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

namespace {

std::unique_ptr<hl::World> ChaseWorld() {
  auto world = std::make_unique<hl::World>();
  hl::InstallGame(*world);
  hl::CreateGameManagerObject(*world);
  world->ApplyEndOfFrame();
  world->Step(1.0 / 60.0);
  hl::GameManager::Instance()->SelectLevelById(4);
  hl::GameManager::Instance()->SelectDogById(1);
  world->scenes().LoadScene(hl::kGamePlaySceneName);
  world->ApplyEndOfFrame();
  world->StepFrames(60 * 7);  // past the hand-over: the chase is on
  hl::TouchAxes::SetAxis(*world, hl::TouchAxes::kVertical, 1.0f);
  hl::TouchAxes::SetAxis(*world, hl::TouchAxes::kHorizontal, 0.05f);
  return world;
}

void BM_MissionChaseFrame(benchmark::State& state) {
  hl::Log::SetEcho(false);
  auto world = ChaseWorld();
  int frames = 0;
  for (auto _ : state) {
    world->Step(1.0 / 60.0);
    // A chase lasts a while; start a fresh one well before it could end.
    if (++frames == 60 * 20) {
      state.PauseTiming();
      world = ChaseWorld();
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MissionChaseFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoplayAll(benchmark::State& state) {
  hl::Log::SetEcho(false);
  for (auto _ : state) {
    std::ostringstream out;
    int status = hl::MissionAutopilot::Run(hl::MakeGameHooks(), "", 1, 0, hl::MissionAutopilot::Style::kPlayer, out);
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_AutoplayAll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
