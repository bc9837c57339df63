// houndline: the game's executable. `houndline run FILE` runs a scenario
// headless against a fresh world (see ScenarioRunner.h); `houndline autoplay`
// lets the player bot play missions from a fresh store.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "app/GameSetup.h"
#include "mission/MissionAutopilot.h"
#include "platform/Log.h"
#include "platform/ScenarioRunner.h"

int main(int argc, char** argv) {
  CLI::App cli{"Houndline: steer a police dog through fifteen missions."};
  cli.require_subcommand(1);

  std::string dataFolder;
  uint64_t seed = 1;
  bool quiet = false;
  cli.add_option("--data", dataFolder, "data folder (default: a fresh temporary folder for runs)");
  cli.add_option("--seed", seed, "seed of the engine's random generator");
  cli.add_flag("-q,--quiet", quiet, "do not echo the debug log to stderr");

  std::string script;
  CLI::App* run = cli.add_subcommand("run", "run a scenario file (- for standard input)");
  run->add_option("FILE", script, "scenario file")->required();

  int autoMission = 0;
  bool autoAll = false;
  CLI::App* autoplay = cli.add_subcommand("autoplay", "let the player bot play missions from a fresh store");
  auto* missionOpt = autoplay->add_option("--mission", autoMission, "the mission to play (1 to 15)")
                         ->check(CLI::Range(1, 15));
  autoplay->add_flag("--all", autoAll, "play all fifteen missions in order")->excludes(missionOpt);

  CLI11_PARSE(cli, argc, argv);
  if (quiet) hl::Log::SetEcho(false);

  if (run->parsed()) {
    hl::ScenarioRunner::Options options;
    options.dataFolder = dataFolder;
    options.seed = seed;
    hl::ScenarioRunner runner(hl::MakeGameHooks(), options);
    if (script == "-") return runner.Run(std::cin, std::cout, std::cerr);
    std::ifstream in(script);
    if (!in) {
      std::cerr << "houndline: cannot open scenario " << script << "\n";
      return 2;
    }
    return runner.Run(in, std::cout, std::cerr);
  }
  if (autoplay->parsed()) {
    if (!autoAll && autoMission == 0) {
      std::cerr << "houndline autoplay: give --mission N or --all\n";
      return 2;
    }
    return hl::MissionAutopilot::Run(hl::MakeGameHooks(), dataFolder, seed, autoAll ? 0 : autoMission, std::cout);
  }
  return 0;
}
