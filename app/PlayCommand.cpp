// Glue between the command line and the desktop session.
#include "app/PlayCommand.h"

#include <cstdlib>
#include <iostream>

#include "app/ExitStatus.h"
#include "app/GameSetup.h"
#include "platform/core/World.h"
#include "scenes/SceneTable.h"

namespace hl {

std::vector<std::string> PlayStartLines(World& world, const PlayOptions& o) {
  auto withChoice = [&](std::string line, int mission, int dog) {
    if (mission > 0) line += " mission " + std::to_string(mission);
    if (dog > 0) line += " dog " + std::to_string(dog);
    return line;
  };
  // A choice the player made is tried as made: a refusal is reported, not
  // replaced by something else.
  bool chosen = o.mission > 0 || o.dog > 0;
  if (!o.scene.empty()) return {withChoice("start " + o.scene, o.mission, o.dog)};
  auto first = world.scenes().NameAt(kFirstScenePosition);
  bool startUpExists = first && *first != "EngineDemo" && *first != "GamePlay";
  if (startUpExists && !chosen) return {"start"};
  if (world.scenes().Has("GamePlay")) {
    if (chosen) return {withChoice("start GamePlay", o.mission > 0 ? o.mission : 1, o.dog > 0 ? o.dog : 1)};
    return {withChoice("start GamePlay", 1, 1), "start GamePlay"};
  }
  return {"start ModelPreview"};
}

int RunPlayCommand(const PlayOptions& options) {
  DesktopSessionOptions sessionOptions = options.session;
  // The mission's action buttons on the keyboard: Space attacks when the
  // attack button is up and barks otherwise; E picks up the bag.
  sessionOptions.keyButtons[DesktopKey::Space] = {"AttackButton", "BarkButton"};
  sessionOptions.keyButtons[DesktopKey::E] = {"PickBagButton"};
  DesktopSession session(MakeGameHooks(), sessionOptions);
  if (!session.Open()) {
    std::cerr << "houndline play: " << session.error() << "\n";
    return kExitNoWindow;
  }
  // A game to be played needs a window someone can see: when the display
  // could not be reached and SDL fell back to rendering off screen, say so
  // rather than run unseen. Asked for (SDL_VIDEODRIVER) or counted, off
  // screen is fine.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string driver = session.videoDriver();
  if (options.session.frames == 0 && (driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    std::cerr << "houndline play: the display cannot be reached (only off-screen rendering is available)\n";
    return kExitNoWindow;
  }
  std::string refused;
  bool started = false;
  for (const std::string& line : PlayStartLines(session.world(), options)) {
    if (session.Start(line)) {
      started = true;
      break;
    }
    refused = session.error();
  }
  if (!started) {
    std::cerr << "houndline play: " << refused << "\n";
    return 2;
  }
  for (const std::string& line : options.lines) {
    if (!session.Start(line)) {
      std::cerr << "houndline play: --run \"" << line << "\": " << session.error() << "\n";
      return 2;
    }
  }
  int status = session.Run();
  // main ends the process next (EndProcess).
  if (kEndsProcessAtOnce) session.LeaveWindowToProcessEnd();
  if (status != 0) {
    std::cerr << "houndline play: " << session.error() << "\n";
    return status;
  }
  if (options.session.frames > 0)
    std::cout << "played " << options.session.frames << " frames, scene \"" << session.startedScene() << "\"\n";
  if (!options.session.screenshot.empty()) std::cout << "screenshot " << options.session.screenshot << "\n";
  return status;
}

}  // namespace hl
