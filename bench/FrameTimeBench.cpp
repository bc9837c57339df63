// Frame time of the desktop front end at 1280x720 on SDL's offscreen driver
// (Mesa's software rasteriser): one frame is the world step, the draw list,
// the UI painting, the GL submission and the swap. Run with repetitions so
// the median is reported; sim_ms and render_ms split the last frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/image/RenderImageFile.h"
#include "platform/ui/UiRect.h"

#ifndef HOUNDLINE_REF_GL
#define HOUNDLINE_REF_GL "true"
#endif

namespace {

// Empty when the mission is in play proper: the hand-over, its panel, the
// tutorial and both fades gone, the HUD's controls and the dog up;
// otherwise what is still in the way.
std::string NotInPlay(const hl::World& world) {
  auto shown = [&](const char* name) { return hl::UiRect::ShownOnScreen(world.FindObject(name)); };
  auto active = [&](const char* name) {
    const hl::GameObject* o = world.FindObject(name);
    return o && o->activeInHierarchy();
  };
  for (const char* up : {"DescriptionPanel", "TutorialPanel"})
    if (shown(up)) return std::string(up) + " still shown";
  for (const char* fade : {"BlackIn", "BlackOut"})
    if (active(fade)) return std::string(fade) + " still on";
  if (!shown("DogControls")) return "DogControls not shown";
  if (!active("Dog1")) return "Dog1 not active";
  return "";
}

// The first mission as it opens (the overview under the hand-over panel),
// or, with `play`, past the hand-over with the HUD on and the dog running.
std::unique_ptr<hl::DesktopSession> OpenMissionSession(benchmark::State& state, bool play = false) {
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
  if (play) {
    // The overview hands over to the dog at 6 s and the fade from black
    // ends 0.5 s later; stepped without drawing, as a screenshot run does.
    // Skipped earlier, the tutorial would still open at the hand-over and
    // the fade cover the measured frames.
    for (const char* line : {"advance 6.3", "call PlayUI.OnSkipClick", "axes 0 1"}) {
      if (!session->Start(line)) {
        state.SkipWithError(session->error().c_str());
        return nullptr;
      }
    }
    for (int i = 0; i < 60; ++i) session->Frame(1.0 / 60.0);  // the HUD in, the run under way
    // Measured frames must be play proper: a changed timeline stops the
    // case here rather than timing the wrong picture.
    if (std::string why = NotInPlay(session->world()); !why.empty()) {
      state.SkipWithError(("not in play: " + why).c_str());
      return nullptr;
    }
  }
  return session;
}

// With HOUNDLINE_BENCH_SHOTS=PREFIX, the first and the last measured frame
// of a case are saved as PREFIX-NAME-first.png and -last.png, to look at
// what the figure is of.
void SaveMeasuredFrame(const hl::DesktopSession& session, const std::string& name, const char* which) {
  const char* prefix = std::getenv("HOUNDLINE_BENCH_SHOTS");
  if (!prefix || !*prefix) return;
  const std::string path = std::string(prefix) + "-" + name + "-" + which + ".png";
  if (!hl::RenderImageFile::SavePng(path, session.Screenshot())) std::fprintf(stderr, "cannot save %s\n", path.c_str());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The reference program's median full-screen frame in seconds
// (bench/reference/MinimalGlProgram.cpp); 0 when it did not run.
double ReferenceFrame(int frames) {
  const std::string command = std::string(HOUNDLINE_REF_GL) + " " + std::to_string(frames) + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return 0;
  double us = 0;
  if (std::fscanf(out, "reference frame %lf us", &us) != 1) us = 0;
  pclose(out);
  return us * 1e-6;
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

// Goal: a finished 720p mission frame in 3 ms, as the mission opens (the
// overview under the hand-over panel) and in play (past the hand-over and
// its fade: HUD on, the dog running and casting its shadow). Five rounds
// each time the game's frames and then the reference program's (a clear
// and one full-screen quad on the same rasteriser), so a loaded machine
// slows both; `ratio` is the game's frame over the reference's, the
// figure a load moves least.
void BM_GoalMissionFrame(benchmark::State& state) {
  auto session = OpenMissionSession(state, state.range(0) == 1);
  if (!session) return;
  constexpr int kRounds = 5, kFrames = 60;
  const std::string name = state.range(0) == 1 ? "play" : "overview";
  std::vector<double> game, reference;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::vector<double> frames;
      for (int i = 0; i < kFrames; ++i) {
        session->Frame(1.0 / 60.0);
        frames.push_back(session->lastFrame().total);
        if (i == 0 && round == 0) SaveMeasuredFrame(*session, name, "first");
        if (i == kFrames - 1 && round == kRounds - 1) SaveMeasuredFrame(*session, name, "last");
      }
      game.push_back(Median(frames));
      if (double r = ReferenceFrame(kFrames); r > 0) reference.push_back(r);
    }
  }
  const double frame = Median(game), ref = Median(reference);
  state.counters["frame_ms"] = frame * 1000.0;
  state.counters["reference_ms"] = ref * 1000.0;
  state.counters["ratio"] = ref > 0 ? frame / ref : 0.0;
  state.counters["goal_ratio"] = frame / 0.003;
  state.SetLabel(name);
}
BENCHMARK(BM_GoalMissionFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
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
  return Median(costs);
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
