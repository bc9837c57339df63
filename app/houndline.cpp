// houndline: the game's executable. `houndline run FILE` runs a scenario
// headless against a fresh world (see ScenarioRunner.h); `houndline play` opens
// the game in a window (see DesktopSession.h); `houndline autoplay` lets the
// player bot play missions from a fresh store.
#include <CLI/CLI.hpp>

#include <charconv>
#include <csignal>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/ExitStatus.h"
#include "app/GameSetup.h"
#include "app/MissionAutopilot.h"
#include "app/NotificationsCommand.h"
#include "app/PlayCommand.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/runner/ScenarioRunner.h"

namespace {

// A seed is a plain decimal number that fits 64 bits: no sign, no empty
// text, nothing past the range (which a lenient parse would clamp).
std::string CheckSeed(const std::string& text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ptr != end || ec != std::errc() || text.front() == '+' || text.front() == '-')
    return "a seed is a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
  return "";
}

int Main(int argc, char** argv) {
  CLI::App cli{"Houndline: steer a police dog through fifteen missions."};
  cli.require_subcommand(1);
  // The common options may also follow the subcommand
  // (`houndline run --data DIR FILE`); subcommands inherit this.
  cli.fallthrough();

  std::string dataFolder;
  uint64_t seed = 1;
  bool quiet = false;
  cli.add_option("--data", dataFolder, "data folder (default: a fresh temporary folder for runs)");
  cli.add_option("--seed", seed, "seed of the engine's random generator (0 to 2^64-1)")->check(CLI::Validator(CheckSeed, "SEED"));
  cli.add_flag("-q,--quiet", quiet, "echo only the debug log's error lines to stderr");
  std::string language;
  cli.add_option("--lang", language, "show the game's texts in this language for this run (en, de, es, ...)");

  std::string script;
  bool listRunner = false;
  CLI::App* run = cli.add_subcommand("run", "run a scenario file (- for standard input)");
  auto* fileOpt = run->add_option("FILE", script, "scenario file");
  run->add_flag("--list", listRunner, "print every scenario command, readout, object property and setting")
      ->excludes(fileOpt);

  int autoMission = 0;
  bool autoAll = false;
  CLI::App* autoplay = cli.add_subcommand("autoplay", "let the player bot play missions from a fresh store");
  auto* missionOpt = autoplay->add_option("--mission", autoMission, "the mission to play (1 to 15)")
                         ->check(CLI::Range(1, 15));
  autoplay->add_flag("--all", autoAll, "play all fifteen missions in order")->excludes(missionOpt);
  bool autoIdle = false;
  auto* idleOpt = autoplay->add_flag("--idle", autoIdle, "touch nothing, as a player who does nothing");
  bool autoNaive = false;
  auto* naiveOpt = autoplay->add_flag("--naive", autoNaive,
                                      "walk straight at the target without the navigation mesh, as a player who "
                                      "never looks for a way round")
                       ->excludes(idleOpt);
  bool autoFromStart = false;
  autoplay->add_flag("--from-start", autoFromStart,
                     "start as a first run does and go through consent and the menus (missions 1 to N with --mission N)")
      ->excludes(idleOpt)
      ->excludes(naiveOpt);

  hl::PlayOptions play;
  CLI::App* playCmd = cli.add_subcommand("play", "play in a window (or render N frames off screen)");
  // Counts and sizes below 1 are refused: a negative count would never end.
  playCmd->add_option("--frames", play.session.frames, "stop after N frames (N >= 1; without it: until the window closes)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  playCmd->add_option("--screenshot", play.session.screenshot, "save the last frame (or the one as the window closes) as a PNG");
  playCmd->add_option("--width", play.session.width, "window width in pixels")->check(CLI::Range(1, 16384));
  playCmd->add_option("--height", play.session.height, "window height in pixels")->check(CLI::Range(1, 16384));
  playCmd->add_option("--scene", play.scene,
                      "start in this scene instead of where the game starts: StartUp, Loading, MainMenu, GamePlay, "
                      "EngineDemo, the samples FirstScene, SecondScene, Pause and Panels (the stand-alone mission "
                      "grid, settings panel and free-cash control), BillboardPreview, PromoPreview, and ModelPreview "
                      "(every model in one street)");
  playCmd->add_option("--mission", play.mission, "mission to start with (1-based)");
  playCmd->add_option("--dog", play.dog, "dog to start with (1-based)");
  playCmd->add_option("--run,--then", play.lines,
                      "a runner line to run after the start, before the first frame (repeatable: "
                      "--run 'tap MainMenuPlayButton' --run 'advance 1')");
  bool noVsync = false, noAudio = false;
  playCmd->add_flag("--no-vsync", noVsync, "do not wait for the display");
  playCmd->add_flag("--no-audio", noAudio, "no sound output");
  playCmd->add_flag("--overlay", play.session.overlay, "show the frame-time overlay (F3 toggles it)");
  bool adsFilled = false;
  playCmd->add_flag("--ads", adsFilled, "fill every ad network in a counted run too (a window always does)");
  float fingertip = 0;
  playCmd->add_option("--fingertip", fingertip,
                      "lay the screens out for a phone's touch screen on which a fingertip is this many pixels "
                      "(the web build's 48 CSS px: 96 on a phone at 2 device pixels a CSS px), every control at "
                      "least that large")
      ->check(CLI::Range(0.0f, 4096.0f));

  CLI::App* notificationsCmd =
      cli.add_subcommand("notifications", "list the notification channels and scheduled notifications");

  CLI11_PARSE(cli, argc, argv);
  // Quiet hides the chatter, never an error: a store that cannot save must still say so.
  if (quiet) hl::Log::SetEchoThreshold(hl::LogLevel::Error);
  hl::Localization::SetRunLanguage(language);

  if (run->parsed()) {
    if (!listRunner && script.empty()) {
      std::cerr << "houndline run: give a scenario FILE (- for standard input) or --list\n";
      return 2;
    }
    hl::ScenarioRunner::Options options;
    options.dataFolder = dataFolder;
    options.seed = seed;
    if (listRunner) {
      hl::ScenarioRunner runner(hl::MakeGameHooks(), options);
      runner.PrintCatalogue(std::cout);
      return 0;
    }
    if (script == "-") {
      hl::ScenarioRunner runner(hl::MakeGameHooks(), options);
      return runner.Run(std::cin, std::cout, std::cerr);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) {
      std::cerr << "houndline: scenario " << script << " is a folder, not a file\n";
      return 2;
    }
    std::ifstream in(script);
    if (!in) {
      std::cerr << "houndline: cannot open scenario " << script << "\n";
      return 2;
    }
    options.scriptFolder = std::filesystem::absolute(script, ec).parent_path().lexically_normal().string();
    hl::ScenarioRunner runner(hl::MakeGameHooks(), options);
    return runner.Run(in, std::cout, std::cerr);
  }
  if (autoplay->parsed()) {
    if (!autoAll && autoMission == 0) {
      std::cerr << "houndline autoplay: give --mission N or --all\n";
      return 2;
    }
    if (autoFromStart)
      return hl::MissionAutopilot::RunFromStart(hl::MakeGameHooks(), dataFolder, seed, autoAll ? 0 : autoMission,
                                                std::cout);
    using Style = hl::MissionAutopilot::Style;
    Style style = autoIdle ? Style::kIdle : autoNaive ? Style::kNaive : Style::kPlayer;
    return hl::MissionAutopilot::Run(hl::MakeGameHooks(), dataFolder, seed, autoAll ? 0 : autoMission, style,
                                     std::cout);
  }
  if (notificationsCmd->parsed())
    return hl::ListNotifications(hl::ResolveDataFolder(dataFolder), std::cout, std::cerr);
  if (playCmd->parsed()) {
    // A played game keeps its progress in the user's data folder; a counted
    // run starts fresh each time, like a scenario.
    play.session.dataFolder = play.session.frames > 0 ? dataFolder : hl::ResolveDataFolder(dataFolder);
    play.session.seed = seed;
    play.session.vsync = !noVsync;
    play.session.audio = !noAudio;
    // A counted run is a check: the same frames whatever the machine's speed.
    play.session.fixedStep = play.session.frames > 0;
    play.session.adsFilled = adsFilled || !play.session.fixedStep;
    play.session.minimumButtonSize = fingertip;
    play.session.minimumTouchTarget = fingertip;
    return hl::RunPlayCommand(play);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write would kill the game with
  // SIGXFSZ and no word; ignored, the write fails with EFBIG and the store
  // or cache says so as it does for a full disk, and the game goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  // Nothing escapes main: whatever a subsystem let through ends the program
  // with one clear line and a status of its own instead of an abort.
  const int status = hl::RunGuarded([&] { return Main(argc, argv); }, std::cerr);
  return hl::EndProcess(status);
}
