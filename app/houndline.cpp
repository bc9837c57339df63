// houndline: the game's executable. `houndline run FILE` runs a scenario
// headless against a fresh world (see ScenarioRunner.h).
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "app/GameSetup.h"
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
  return 0;
}
