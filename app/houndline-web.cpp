// houndline.html's program: the game as a player meets it in a phone's
// browser. The same session as `houndline play`, stepped by the browser's
// frame loop instead of a loop of its own; progress stays in the page's
// data folder (kept in the browser's store, see platform/storage/StorageSync.h).
#include <exception>
#include <iostream>

#include "app/ExitStatus.h"
#include "app/GameSetup.h"
#include "app/PlayCommand.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/web/BrowserFrameLoop.h"

namespace {

// Mounted by web/storage.js over the browser's store before main starts.
constexpr const char* kPageDataFolder = "/houndline-data";

hl::DesktopSession* g_session = nullptr;

int Start() {
  hl::PlayOptions play;
  play.session.dataFolder = kPageDataFolder;
  play.session.seed = 1;
  play.session.vsync = true;
  play.session.audio = true;
  play.session.fixedStep = false;
  play.session.adsFilled = true;
  play.session.width = 844;
  play.session.height = 390;
  play.session.keyButtons[hl::DesktopKey::Space] = {"AttackButton", "BarkButton"};
  play.session.keyButtons[hl::DesktopKey::E] = {"PickBagButton"};
  g_session = new hl::DesktopSession(hl::MakeGameHooks(), play.session);  // lives as long as the page
  if (!g_session->Open()) {
    hl::BrowserFrameLoop::ShowError("The game cannot start here: " + g_session->error());
    return hl::kExitNoWindow;
  }
  bool started = false;
  std::string refused;
  for (const std::string& line : hl::PlayStartLines(g_session->world(), play)) {
    if (g_session->Start(line)) {
      started = true;
      break;
    }
    refused = g_session->error();
  }
  if (!started) {
    hl::BrowserFrameLoop::ShowError("The game cannot start: " + refused);
    return 2;
  }
  hl::BrowserFrameLoop::Run([](double delta) { return g_session->Frame(delta); });
  return 0;
}

}  // namespace

int main() {
  return hl::RunGuarded([] { return Start(); }, std::cerr);
}
