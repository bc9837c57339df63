// The performance goals of the game, each as a benchmark whose counter
// `goal_ratio` is the measured figure over its goal (1 or less: met).
// The whole-program goals run the real executable as a child process.
// Where a goal is relative, its reference runs beside it in the same round
// (the hand loop, a bare program, a minimal GL program), so a loaded
// machine slows both sides.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/MissionAutopilot.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/ui/TouchAxes.h"
#include "scenes/GamePlayScene.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

#ifndef HOUNDLINE_BIN
#define HOUNDLINE_BIN "houndline"
#endif
#ifndef HOUNDLINE_REF_BARE
#define HOUNDLINE_REF_BARE "true"
#endif
#ifndef HOUNDLINE_REF_GL
#define HOUNDLINE_REF_GL "true"
#endif
#ifndef HOUNDLINE_PEAK_MEMORY
#define HOUNDLINE_PEAK_MEMORY "true"
#endif

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// This thread's processor time: what a step costs the main thread, which
// the machine's load moves much less than the wall clock.
double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Child {
  int status = -1;
  double seconds = 0;
  long maxRssKb = 0;
  std::string output;  // standard output and error
};

// Runs an executable off screen and collects what it printed.
Child RunProgram(const std::string& program, const std::vector<std::string>& args) {
  Child result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    std::string bin = program;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  close(pipefd[1]);
  char buf[4096];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) result.output.append(buf, static_cast<std::size_t>(n));
  close(pipefd[0]);
  struct rusage usage {};
  wait4(pid, &result.status, 0, &usage);
  result.seconds = Now() - start;
  result.maxRssKb = usage.ru_maxrss;
  return result;
}

Child RunGame(const std::vector<std::string>& args) { return RunProgram(HOUNDLINE_BIN, args); }

// The game's own peak resident memory in MiB, through the small launcher
// (bench/reference/PeakMemory.cpp): a child of this process would count
// this process's memory too. 0 when the launcher did not report. With it,
// the launcher's largest reading of the mappings by kind, in MiB.
struct PeakMemory {
  double mib = 0;
  double compiler = 0, gl = 0, anonymous = 0, game = 0, libraries = 0;
};

PeakMemory GamePeak(const std::vector<std::string>& args) {
  std::vector<std::string> command{HOUNDLINE_BIN};
  command.insert(command.end(), args.begin(), args.end());
  Child c = RunProgram(HOUNDLINE_PEAK_MEMORY, command);
  static const std::regex kPeak(R"(peak resident memory (\d+) kB)");
  static const std::regex kKinds(
      R"(compiler (\d+) kB, gl driver (\d+) kB, heap and anonymous (\d+) kB, game (\d+) kB, other libraries (\d+) kB)");
  PeakMemory p;
  std::smatch m;
  if (std::regex_search(c.output, m, kPeak)) p.mib = std::stod(m[1]) / 1024.0;
  if (std::regex_search(c.output, m, kKinds)) {
    double* kinds[] = {&p.compiler, &p.gl, &p.anonymous, &p.game, &p.libraries};
    for (int i = 0; i < 5; ++i) *kinds[i] = std::stod(m[i + 1]) / 1024.0;
  }
  return p;
}

double GamePeakMib(const std::vector<std::string>& args) { return GamePeak(args).mib; }

// A headless world of the game with the progress object started.
std::unique_ptr<hl::World> MissionWorld() {
  auto world = std::make_unique<hl::World>();
  hl::InstallGame(*world);
  hl::CreateGameManagerObject(*world);
  world->ApplyEndOfFrame();
  world->Step(1.0 / 60.0);
  return world;
}

void Choose(int mission) {
  hl::GameManager::Instance()->SelectLevelById(mission);
  hl::GameManager::Instance()->SelectDogById(1);
}

// Mission load: from LoadScene("GamePlay") to the first frame of play.
// Goals: 30 ms median, 60 ms for the worst mission.
void BM_GoalMissionLoad(benchmark::State& state) {
  hl::Log::SetEcho(false);
  std::vector<double> loads;
  for (auto _ : state) {
    loads.clear();
    auto world = MissionWorld();
    for (int mission = 1; mission <= 15; ++mission) {
      Choose(mission);
      double t0 = Now();
      world->scenes().LoadScene(hl::kGamePlaySceneName);
      // The load takes effect at the end of this frame; the next joins the
      // background bake; the one after is the first frame of play.
      world->StepFrames(3);
      loads.push_back(Now() - t0);
    }
  }
  double median = Median(loads), worst = *std::max_element(loads.begin(), loads.end());
  state.counters["median_ms"] = median * 1000;
  state.counters["worst_ms"] = worst * 1000;
  state.counters["goal_ratio"] = std::max(median / 0.030, worst / 0.060);
}
BENCHMARK(BM_GoalMissionLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

// A cold mission load as the game makes it: the loading window's
// background load, with no mesh in memory, none in the build's cache and no
// data folder, so each mission's navigation mesh is baked on the loader's
// worker while the window's frames go on (a front-end world, which polls the
// worker; frames 2 ms apart). The figure is the main thread's time in those
// frames up to the first frame of play; the wall time, bake included, is
// reported beside it. Goal: 60 ms median.
void BM_GoalColdMissionLoad(benchmark::State& state) {
  hl::Log::SetEcho(false);
  std::vector<double> busy, wall;
  for (auto _ : state) {
    busy.clear();
    wall.clear();
    hl::WorldOptions options;
    options.headless = false;
    auto world = std::make_unique<hl::World>(options);
    hl::InstallGame(*world);
    hl::CreateGameManagerObject(*world);
    world->ApplyEndOfFrame();
    world->Step(1.0 / 60.0);
    world->app().SetSetting("navmesh.cache", "/nonexistent/houndline-bench");
    for (int mission = 1; mission <= 15; ++mission) {
      Choose(mission);
      hl::NavMeshCache::ClearMemory();
      double t0 = Now(), spent = 0;
      auto op = world->scenes().LoadSceneAsync(hl::kGamePlaySceneName);
      for (int frames = 0; !op->IsDone() && frames < 10000; ++frames) {
        double f0 = Now();
        world->Step(1.0 / 60.0);
        spent += Now() - f0;
        if (!op->IsDone()) usleep(2000);
      }
      double f0 = Now();
      world->Step(1.0 / 60.0);  // the first frame of play
      spent += Now() - f0;
      busy.push_back(spent);
      wall.push_back(Now() - t0);
    }
  }
  double median = Median(busy);
  state.counters["main_thread_median_ms"] = median * 1000;
  state.counters["main_thread_worst_ms"] = *std::max_element(busy.begin(), busy.end()) * 1000;
  state.counters["wall_median_ms"] = Median(wall) * 1000;
  state.counters["goal_ratio"] = median / 0.060;
}
BENCHMARK(BM_GoalColdMissionLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

// A component whose callbacks do nothing the compiler may drop: the frame
// loop's bench and the mission step's reference call them.
class Idle : public hl::Component {
  HL_COMPONENT(Idle)
 public:
  void OnUpdate() override { benchmark::ClobberMemory(); }
  void OnFixedUpdate() override { benchmark::ClobberMemory(); }
  void OnLateUpdate() override { benchmark::ClobberMemory(); }
};

// The reference beside the mission step: 2,000 components' three callbacks
// through a hand-written loop, about as long as a mission step. It is timed
// in turns with the mission's frames, so a loaded machine slows both, and
// its cost on the development machine's quiet cores (kReferenceQuietUs)
// turns a step measured under load back into the step on those cores.
class ReferenceStep {
 public:
  ReferenceStep() {
    for (int i = 0; i < 2000; ++i) all_.push_back(world_.CreateObject("idle")->AddComponent<Idle>());
  }
  void Run() {
    for (hl::Component* c : all_) c->OnFixedUpdate();
    for (hl::Component* c : all_) c->OnUpdate();
    for (hl::Component* c : all_) c->OnLateUpdate();
  }

 private:
  hl::World world_;
  std::vector<hl::Component*> all_;
};
// The least reference run seen on the development machine (15 cores,
// 2026-12) under `taskset -c 2-14`, in rounds at a load average of about 15
// whose median reference run took 11.5-13 us: 8.2-10.1 us. On another
// machine, take the bench's own reference_least_us from a quiet moment.
constexpr double kReferenceQuietUs = 9.0;

// One frame of play in each mission (past the hand-over, dog running).
// Goal: 15 us for the worst mission, in main-thread processor time on the
// reference's quiet cores. Each mission's frames are timed in eight runs of
// 30, each run followed by 30 reference steps (each side warmed by one
// untimed step first, since the other has just taken the caches); a
// mission's figure is its median run over the median reference run beside
// it, times kReferenceQuietUs. The raw processor and wall figures are
// reported too.
// Then 120 frames and 120 reference steps are timed one by one: a spike
// that both show is the machine's; one that only the frames show is the
// game's (the bench names its mission and frame).
void BM_GoalMissionStep(benchmark::State& state) {
  hl::Log::SetEcho(false);
  ReferenceStep reference;
  double worst = 0, worstRaw = 0, worstWall = 0, referenceAll = 0;
  double spike = 0, referenceSpike = 0, referenceLeast = 1e9;
  int worstMission = 0, spikeMission = 0, spikeFrame = 0;
  for (auto _ : state) {
    auto owned = MissionWorld();
    hl::World& world = *owned;
    std::vector<double> referenceMedians;
    for (int mission = 1; mission <= 15; ++mission) {
      Choose(mission);
      world.scenes().LoadScene(hl::kGamePlaySceneName);
      world.StepFrames(60 * 7);
      hl::TouchAxes::SetAxis(world, hl::TouchAxes::kVertical, 1.0f);
      hl::TouchAxes::SetAxis(world, hl::TouchAxes::kHorizontal, 0.05f);
      constexpr int kRuns = 8, kFrames = 30;
      std::vector<double> cpu, wall, ref;
      for (int run = 0; run < kRuns; ++run) {
        // Each side first runs once untimed: the other side has just taken
        // the caches, and a run should not pay for that.
        world.Step(hl::kFixedDeltaTime);
        double t0 = Now(), c0 = ThreadCpu();
        world.StepFrames(kFrames);
        cpu.push_back((ThreadCpu() - c0) / kFrames);
        wall.push_back((Now() - t0) / kFrames);
        reference.Run();
        double r0 = ThreadCpu();
        for (int i = 0; i < kFrames; ++i) reference.Run();
        ref.push_back((ThreadCpu() - r0) / kFrames);
      }
      const double step = Median(cpu), referenceStep = Median(ref);
      referenceLeast = std::min(referenceLeast, *std::min_element(ref.begin(), ref.end()));
      referenceMedians.push_back(referenceStep);
      const double atQuiet = referenceStep > 0 ? step / referenceStep * kReferenceQuietUs * 1e-6 : step;
      worstRaw = std::max(worstRaw, step);
      worstWall = std::max(worstWall, Median(wall));
      if (atQuiet > worst) {
        worst = atQuiet;
        worstMission = mission;
      }
      for (int frame = 0; frame < 120; ++frame) {
        double t0 = Now();
        world.Step(hl::kFixedDeltaTime);
        double t1 = Now();
        reference.Run();
        double t2 = Now();
        referenceSpike = std::max(referenceSpike, t2 - t1);
        if (t1 - t0 > spike) {
          spike = t1 - t0;
          spikeMission = mission;
          spikeFrame = frame;
        }
      }
      hl::TouchAxes::SetAxis(world, hl::TouchAxes::kVertical, 0.0f);
    }
    referenceAll = Median(referenceMedians);
  }
  state.counters["worst_us"] = worst * 1e6;
  state.counters["worst_mission"] = worstMission;
  state.counters["worst_raw_us"] = worstRaw * 1e6;
  state.counters["worst_wall_us"] = worstWall * 1e6;
  state.counters["reference_us"] = referenceAll * 1e6;
  state.counters["reference_least_us"] = referenceLeast * 1e6;
  state.counters["load"] = referenceAll * 1e6 / kReferenceQuietUs;
  state.counters["max_frame_us"] = spike * 1e6;
  state.counters["max_frame_mission"] = spikeMission;
  state.counters["max_frame_index"] = spikeFrame;
  state.counters["max_reference_us"] = referenceSpike * 1e6;
  state.counters["goal_ratio"] = worst / 15e-6;
}
BENCHMARK(BM_GoalMissionStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame loop's own cost against a hand-written loop making the same
// calls on 10,000 components. Goal: 1.2 times.
void BM_GoalFrameLoopOverhead(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  std::vector<hl::Component*> all;
  for (int i = 0; i < 10000; ++i) all.push_back(world.CreateObject("idle")->AddComponent<Idle>());
  world.Step(hl::kFixedDeltaTime);
  // Each round times both side by side, so load from other processes falls
  // on both; the median round is reported.
  std::vector<double> ratios;
  for (auto _ : state) {
    double t0 = Now();
    for (int i = 0; i < 20; ++i) world.Step(hl::kFixedDeltaTime);
    double t1 = Now();
    for (int i = 0; i < 20; ++i) {
      for (hl::Component* c : all) c->OnFixedUpdate();
      for (hl::Component* c : all) c->OnUpdate();
      for (hl::Component* c : all) c->OnLateUpdate();
    }
    double t2 = Now();
    ratios.push_back((t1 - t0) / (t2 - t1));
  }
  double ratio = Median(ratios);
  state.counters["ratio"] = ratio;
  state.counters["goal_ratio"] = ratio / 1.2;
}
BENCHMARK(BM_GoalFrameLoopOverhead)->Unit(benchmark::kMillisecond);

// Mission seconds in the bot's report.
double MissionSeconds(const std::string& report) {
  double seconds = 0;
  std::istringstream lines(report);
  static const std::regex kLine(R"(complete in (\d+) s)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kLine)) seconds += std::stod(m[1]);
  }
  return seconds;
}

// The bot's speed over all fifteen missions, in mission seconds per wall
// second. Goals: 800 times real time for `autoplay --all`, 500 for
// `autoplay --all --from-start` (consent, menus and loading windows too).
void AutoplaySpeed(benchmark::State& state, bool fromStart, double goal) {
  hl::Log::SetEcho(false);
  double missionSeconds = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    std::ostringstream out;
    double t0 = Now(), c0 = ThreadCpu();
    if (fromStart) hl::MissionAutopilot::RunFromStart(hl::MakeGameHooks(), "", 1, 0, out);
    else hl::MissionAutopilot::Run(hl::MakeGameHooks(), "", 1, 0, hl::MissionAutopilot::Style::kPlayer, out);
    wall += Now() - t0;
    cpu += ThreadCpu() - c0;
    missionSeconds += MissionSeconds(out.str());
  }
  double speed = wall > 0 ? missionSeconds / wall : 0;
  state.counters["times_real_time"] = speed;
  state.counters["times_main_thread_time"] = cpu > 0 ? missionSeconds / cpu : 0;
  state.counters["goal_ratio"] = speed > 0 ? goal / speed : 1e9;
}
void BM_GoalAutoplaySpeed(benchmark::State& state) { AutoplaySpeed(state, false, 800.0); }
BENCHMARK(BM_GoalAutoplaySpeed)->Iterations(3)->Unit(benchmark::kMillisecond);
void BM_GoalAutoplayFromStartSpeed(benchmark::State& state) { AutoplaySpeed(state, true, 500.0); }
BENCHMARK(BM_GoalAutoplayFromStartSpeed)->Iterations(3)->Unit(benchmark::kMillisecond);

// `houndline --help` beside a bare C++ program that prints as much: what
// the game's start costs in linking and set-up. Reported, no goal.
void BM_StartHelp(benchmark::State& state) {
  std::vector<double> game, bare;
  for (auto _ : state) {
    game.push_back(RunGame({"--help"}).seconds);
    bare.push_back(RunProgram(HOUNDLINE_REF_BARE, {}).seconds);
  }
  state.counters["help_ms"] = Median(game) * 1000;
  state.counters["bare_ms"] = Median(bare) * 1000;
  state.counters["ratio"] = Median(game) / Median(bare);
}
BENCHMARK(BM_StartHelp)->Iterations(9)->Unit(benchmark::kMillisecond);

// `houndline play --frames 1` off screen beside the minimal SDL2 and GL
// program (bench/reference), run in turns. Goals: 150 ms, and at most 1.6
// times the reference.
void BM_GoalPlayOneFrame(benchmark::State& state) {
  std::vector<double> wall, reference, first;
  for (auto _ : state) {
    Child c = RunGame({"play", "--frames", "1"});
    Child r = RunProgram(HOUNDLINE_REF_GL, {});
    if (c.status != 0 || r.status != 0) {
      state.SkipWithError("houndline play or the reference failed");
      return;
    }
    wall.push_back(c.seconds);
    reference.push_back(r.seconds);
    std::smatch m;
    static const std::regex kFirst(R"(first frame drawn (\d+) ms)");
    if (std::regex_search(c.output, m, kFirst)) first.push_back(std::stod(m[1]) / 1000.0);
  }
  double w = Median(wall), ref = Median(reference);
  state.counters["command_ms"] = w * 1000;
  state.counters["reference_ms"] = ref * 1000;
  state.counters["first_frame_ms"] = Median(first) * 1000;
  state.counters["ratio"] = w / ref;
  state.counters["goal_ratio"] = std::max(w / 0.150, w / ref / 1.6);
}
BENCHMARK(BM_GoalPlayOneFrame)->Iterations(9)->Unit(benchmark::kMillisecond);

// Peak memory of 600 frames of `houndline play` in each scene the player
// meets, and growth of the start over 10,000 frames against 300. Goals:
// 120 MiB in every scene, growth within 10 %. The worst scene's memory is
// also reported by kind: the GL driver's shader compiler (its library is
// mostly resident from the moment it loads), the rest of the driver, heap
// and anonymous memory, the game's own files and the other libraries
// (those of the video and download modules among them).
void BM_GoalPlayMemory(benchmark::State& state) {
  const std::vector<std::string> scenes = {"StartUp", "MainMenu", "GamePlay", "PromoPreview", "BillboardPreview"};
  double worstMib = 0;
  PeakMemory worst;
  double shortMib = 0, longMib = 0;
  for (auto _ : state) {
    for (const std::string& scene : scenes) {
      PeakMemory peak = GamePeak({"play", "--frames", "600", "--no-audio", "--scene", scene});
      state.counters["mib_" + scene] = peak.mib;
      if (peak.mib > worstMib) {
        worstMib = peak.mib;
        worst = peak;
      }
    }
    shortMib = GamePeakMib({"play", "--frames", "300", "--no-audio"});
    longMib = GamePeakMib({"play", "--frames", "10000", "--no-audio"});
  }
  if (worstMib <= 0 || shortMib <= 0) {
    state.SkipWithError("the peak-memory launcher reported nothing");
    return;
  }
  double growth = longMib / shortMib - 1.0;
  state.counters["peak_mib"] = worstMib;
  // Where the worst scene's memory was, at the launcher's largest reading.
  state.counters["worst_compiler_mib"] = worst.compiler;
  state.counters["worst_gl_driver_mib"] = worst.gl;
  state.counters["worst_heap_anonymous_mib"] = worst.anonymous;
  state.counters["worst_game_files_mib"] = worst.game;
  state.counters["worst_other_libraries_mib"] = worst.libraries;
  state.counters["growth_pct"] = growth * 100;
  state.counters["goal_ratio"] = std::max(worstMib / 120.0, growth / 0.10);
}
BENCHMARK(BM_GoalPlayMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
