// The performance goals of the game, each as a benchmark whose counter
// `goal_ratio` is the measured figure over its goal (1 or less: met).
// The whole-program goals run the real executable as a child process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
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
#include "platform/ui/TouchAxes.h"
#include "scenes/GamePlayScene.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

#ifndef HOUNDLINE_BIN
#define HOUNDLINE_BIN "houndline"
#endif

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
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

// Runs the game's executable off screen and collects what it printed.
Child RunGame(const std::vector<std::string>& args) {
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
    std::string bin = HOUNDLINE_BIN;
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

// One frame of play in each mission (past the hand-over, dog running).
// Goal: 20 us for the worst mission.
void BM_GoalMissionStep(benchmark::State& state) {
  hl::Log::SetEcho(false);
  double worst = 0;
  int worstMission = 0;
  for (auto _ : state) {
    auto owned = MissionWorld();
    hl::World& world = *owned;
    for (int mission = 1; mission <= 15; ++mission) {
      Choose(mission);
      world.scenes().LoadScene(hl::kGamePlaySceneName);
      world.StepFrames(60 * 7);
      hl::TouchAxes::SetAxis(world, hl::TouchAxes::kVertical, 1.0f);
      hl::TouchAxes::SetAxis(world, hl::TouchAxes::kHorizontal, 0.05f);
      constexpr int kFrames = 240;
      double t0 = Now();
      world.StepFrames(kFrames);
      double perFrame = (Now() - t0) / kFrames;
      if (perFrame > worst) {
        worst = perFrame;
        worstMission = mission;
      }
      hl::TouchAxes::SetAxis(world, hl::TouchAxes::kVertical, 0.0f);
    }
  }
  state.counters["worst_us"] = worst * 1e6;
  state.counters["worst_mission"] = worstMission;
  state.counters["goal_ratio"] = worst / 20e-6;
}
BENCHMARK(BM_GoalMissionStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame loop's own cost against a hand-written loop making the same
// calls on 10,000 components. Goal: 1.2 times.
class Idle : public hl::Component {
  HL_COMPONENT(Idle)
 public:
  void OnUpdate() override { benchmark::ClobberMemory(); }
  void OnFixedUpdate() override { benchmark::ClobberMemory(); }
  void OnLateUpdate() override { benchmark::ClobberMemory(); }
};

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

// The bot's speed over all fifteen missions, in mission seconds per wall
// second. Goal: 500 times real time.
void BM_GoalAutoplaySpeed(benchmark::State& state) {
  hl::Log::SetEcho(false);
  double missionSeconds = 0, wall = 0;
  for (auto _ : state) {
    std::ostringstream out;
    double t0 = Now();
    hl::MissionAutopilot::Run(hl::MakeGameHooks(), "", 1, 0, hl::MissionAutopilot::Style::kPlayer, out);
    wall += Now() - t0;
    std::istringstream lines(out.str());
    static const std::regex kLine(R"(complete in (\d+) s)");
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, kLine)) missionSeconds += std::stod(m[1]);
    }
  }
  double speed = wall > 0 ? missionSeconds / wall : 0;
  state.counters["times_real_time"] = speed;
  state.counters["goal_ratio"] = speed > 0 ? 500.0 / speed : 1e9;
}
BENCHMARK(BM_GoalAutoplaySpeed)->Iterations(3)->Unit(benchmark::kMillisecond);

// `houndline play --frames 1 --screenshot` off screen. Goals: the command
// in 200 ms, the first frame drawn 150 ms after launch.
void BM_GoalPlayOneFrame(benchmark::State& state) {
  std::string shot = "/tmp/houndline-bench-" + std::to_string(getpid()) + ".png";
  std::vector<double> wall, first;
  for (auto _ : state) {
    Child c = RunGame({"play", "--frames", "1", "--screenshot", shot});
    if (c.status != 0) {
      state.SkipWithError("houndline play failed");
      return;
    }
    wall.push_back(c.seconds);
    std::smatch m;
    static const std::regex kFirst(R"(first frame drawn (\d+) ms)");
    if (std::regex_search(c.output, m, kFirst)) first.push_back(std::stod(m[1]) / 1000.0);
  }
  std::remove(shot.c_str());
  double w = Median(wall), f = Median(first);
  state.counters["command_ms"] = w * 1000;
  state.counters["first_frame_ms"] = f * 1000;
  state.counters["goal_ratio"] = std::max(w / 0.200, f / 0.150);
}
BENCHMARK(BM_GoalPlayOneFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

// Peak memory of `houndline play --frames 10000` off screen, and its growth
// after 300 frames. Goals: 150 MB, and within 10 % of the 300-frame run.
void BM_GoalPlayMemory(benchmark::State& state) {
  long short_kb = 0, long_kb = 0;
  for (auto _ : state) {
    short_kb = RunGame({"play", "--frames", "300", "--no-audio"}).maxRssKb;
    long_kb = RunGame({"play", "--frames", "10000", "--no-audio"}).maxRssKb;
  }
  double peakMb = long_kb / 1024.0;
  double growth = short_kb > 0 ? static_cast<double>(long_kb) / static_cast<double>(short_kb) - 1.0 : 1.0;
  state.counters["peak_mb"] = peakMb;
  state.counters["growth_pct"] = growth * 100;
  state.counters["goal_ratio"] = std::max(peakMb / 150.0, growth / 0.10);
}
BENCHMARK(BM_GoalPlayMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
