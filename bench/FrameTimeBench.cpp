// Frame time of the desktop front end at 1280x720 on SDL's offscreen driver
// (Mesa's software rasteriser): one frame is the world step, the draw list,
// the UI painting, the GL submission and the swap. Run with repetitions so
// the median is reported; sim_ms and render_ms split the last frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopSession.h"

namespace {

void BM_DesktopFrame(benchmark::State& state) {
  hl::Log::SetEcho(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hl::DesktopSessionOptions o;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  o.audio = false;
  o.fixedStep = true;
  hl::DesktopSession session(hl::MakeGameHooks(), o);
  if (!session.Open()) {
    state.SkipWithError(("no offscreen GL: " + session.error()).c_str());
    return;
  }
  bool mission = session.world().scenes().Has("GamePlay");
  if (!(mission && (session.Start("start GamePlay mission 1 dog 1") || session.Start("start GamePlay"))) &&
      !session.Start("start ModelPreview")) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  // Past the shader compiles and the first texture uploads.
  for (int i = 0; i < 30; ++i) session.Frame(1.0 / 60.0);
  double sim = 0, render = 0;
  for (auto _ : state) {
    session.Frame(1.0 / 60.0);
    sim += session.lastFrame().simulation;
    render += session.lastFrame().render;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["sim_ms"] = sim / n * 1000.0;
  state.counters["render_ms"] = render / n * 1000.0;
  state.SetLabel(session.startedScene());
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
