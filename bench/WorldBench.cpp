// Frame cost of worlds of 1,000 and 10,000 components with per-frame and
// physics-step callbacks.
#include <benchmark/benchmark.h>

#include "platform/core/FrameOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

class Spinner : public hl::Component {
  HL_COMPONENT(Spinner)
 public:
  void OnUpdate() override { transform().Rotate({0.0f, 1.0f, 0.0f}); }
  void OnFixedUpdate() override { ticks += 1; }
  int ticks = 0;
};

void BM_WorldFrame(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("spinner")->AddComponent<Spinner>();
  world.Step(1.0 / 60.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WorldFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A mission scene's worth of objects that are inactive or have no per-frame
// callbacks: they should cost nothing per frame.
class Passive : public hl::Component {
  HL_COMPONENT(Passive)
};

void BM_WorldFramePassiveComponents(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  for (int i = 0; i < 10000; ++i) {
    hl::GameObject* o = world.CreateObject("passive");
    o->AddComponent<Passive>();
    if (i % 2) o->SetActive(false);
  }
  world.Step(hl::kFixedDeltaTime);
  for (auto _ : state) world.Step(hl::kFixedDeltaTime);
}
BENCHMARK(BM_WorldFramePassiveComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
