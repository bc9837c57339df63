// Per-frame cost of the engine services: a thousand tweens in flight, and
// a hit test over a menu of a few hundred UI elements.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {

// Times two per-frame costs on worlds built in memory: World::Step with many tweens running, and a
// single UiSystem::HitTest over a canvas of panels and buttons. Each benchmark silences the log
// echo and builds its world before the timed loop, so set-up stays out of the figures. The Arg
// given at registration sets the size: 1000 tweened objects, or 20 panels.
void BM_TweenFrame(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  hl::TweenService& tweens = hl::TweenService::Of(world);
  int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    hl::GameObject* o = world.CreateObject("o");
    if (i % 2)
      tweens.ShakeScale(*o, 1.0f, 0.1f, 10, 45.0f, true).SetLoops(-1);
    else
      tweens.MoveLocalY(*o, -3000.0f, 1.0f).SetLoops(-1).SetEase(hl::Ease::InOutBack);
  }
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  hl::GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<hl::UiCanvas>();
  int panels = static_cast<int>(state.range(0));
  for (int p = 0; p < panels; ++p) {
    hl::GameObject* panel = world.CreateObject("Panel", canvas);
    panel->AddComponent<hl::UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
    panel->AddComponent<hl::UiImage>();
    // With 20 panels, 19 are scaled to zero along with their 285 buttons, and only the last
    // panel's 15 keep their size.
    if (p + 1 < panels) panel->transform.localScale = glm::vec3(0.0f);  // closed pop-ups
    for (int b = 0; b < 15; ++b) {
      hl::GameObject* o = world.CreateObject("Level", panel);
      // The row runs from x = -800 to 740 in steps of 110, so neighbours 120 wide overlap by 10.
      o->AddComponent<hl::UiRect>()->SetSize({120, 120}).SetPosition({-800.0f + 110.0f * b, 0.0f});
      o->AddComponent<hl::UiImage>();
      o->AddComponent<hl::UiButton>();
    }
  }
  hl::UiSystem& ui = hl::UiSystem::Of(world);
  // DoNotOptimize keeps the compiler from dropping a call whose result is unused.
  for (auto _ : state) benchmark::DoNotOptimize(ui.HitTest(world, {960.0f, 540.0f}));
}
BENCHMARK(BM_UiHitTest)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
