// Frame time of the desktop front end at 1280x720 on SDL's offscreen driver
// (Mesa's software rasteriser): one frame is the world step, the draw list,
// the UI painting, the GL submission and the swap. Run with repetitions so
// the median is reported; sim_ms and render_ms split the last frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopSession.h"

namespace {

std::unique_ptr<hl::DesktopSession> OpenMissionSession(benchmark::State& state) {
  hl::Log::SetEcho(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hl::DesktopSessionOptions o;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  o.audio = false;
  o.fixedStep = true;
  auto session = std::make_unique<hl::DesktopSession>(hl::MakeGameHooks(), o);
  if (!session->Open()) {
    state.SkipWithError(("no offscreen GL: " + session->error()).c_str());
    return nullptr;
  }
  bool mission = session->world().scenes().Has("GamePlay");
  if (!(mission && (session->Start("start GamePlay mission 1 dog 1") || session->Start("start GamePlay"))) &&
      !session->Start("start ModelPreview")) {
    state.SkipWithError(session->error().c_str());
    return nullptr;
  }
  // Past the shader compiles and the first texture uploads.
  for (int i = 0; i < 30; ++i) session->Frame(1.0 / 60.0);
  return session;
}

// Goal: a finished 720p mission frame in 3 ms.
void BM_DesktopFrame(benchmark::State& state) {
  auto session = OpenMissionSession(state);
  if (!session) return;
  double sim = 0, render = 0, total = 0;
  for (auto _ : state) {
    session->Frame(1.0 / 60.0);
    sim += session->lastFrame().simulation;
    render += session->lastFrame().render;
    total += session->lastFrame().total;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["sim_ms"] = sim / n * 1000.0;
  state.counters["render_ms"] = render / n * 1000.0;
  state.counters["frame_ms"] = total / n * 1000.0;
  state.counters["goal_ratio"] = total / n / 0.003;
  state.SetLabel(session->startedScene());
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The same frame at each graphics quality (0 Low, 1 Medium, 2 High): what
// the costly parts (shadows, draw distance, detail) add on the software
// rasteriser, which never multisamples.
void BM_DesktopFrameAtQuality(benchmark::State& state) {
  auto session = OpenMissionSession(state);
  if (!session) return;
  session->world().app().SetQualityLevel(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) session->Frame(1.0 / 60.0);
  for (auto _ : state) session->Frame(1.0 / 60.0);
  state.SetLabel(session->startedScene());
}
BENCHMARK(BM_DesktopFrameAtQuality)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime();

// Objects with no callbacks, half of them inactive: scenery, markers,
// switched-off props.
class Passive : public hl::Component {
  HL_COMPONENT(Passive)
};

// The main-thread part of a desktop frame (world step, frame build and UI
// painting; GL excluded), median over frames.
double MainThreadFrame(hl::DesktopSession& session, int frames) {
  std::vector<double> costs;
  for (int i = 0; i < frames; ++i) {
    session.Frame(1.0 / 60.0);
    costs.push_back(session.lastFrame().simulation + session.lastFrame().prepare);
  }
  std::sort(costs.begin(), costs.end());
  return costs[costs.size() / 2];
}

std::vector<hl::GameObject*> AddPassive(hl::World& world, int count) {
  std::vector<hl::GameObject*> made;
  for (int i = 0; i < count; ++i) {
    hl::GameObject* o = world.CreateObject("Passive" + std::to_string(i));
    o->AddComponent<Passive>();
    if (i % 2) o->SetActive(false);
    made.push_back(o);
  }
  return made;
}

// Goal: at 100,000 passive objects the main-thread frame costs at most 1.2
// times what it costs at 1,000. The small scene is timed before and after
// the large one and its mean is the reference.
void BM_GoalDesktopFramePassiveObjects(benchmark::State& state) {
  auto session = OpenMissionSession(state);
  if (!session) return;
  hl::World& world = session->world();
  AddPassive(world, 1000);
  constexpr int kFrames = 60;
  double small = 0, large = 0;
  for (auto _ : state) {
    double before = MainThreadFrame(*session, kFrames);
    std::vector<hl::GameObject*> extra = AddPassive(world, 99000);
    MainThreadFrame(*session, 5);
    large = MainThreadFrame(*session, kFrames);
    for (hl::GameObject* o : extra) world.Destroy(o);
    MainThreadFrame(*session, 5);
    double after = MainThreadFrame(*session, kFrames);
    small = (before + after) / 2;
  }
  state.counters["ms_at_1000"] = small * 1000;
  state.counters["ms_at_100000"] = large * 1000;
  state.counters["ratio"] = large / small;
  state.counters["goal_ratio"] = large / small / 1.2;
}
BENCHMARK(BM_GoalDesktopFramePassiveObjects)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
