// houndline.html's program: the game as a player meets it in a phone's
// browser. The same session as `houndline play`, stepped by the browser's
// frame loop instead of a loop of its own; progress stays in the page's
// data folder (kept in the browser's store, see platform/storage/StorageSync.h).
#include <algorithm>
#include <deque>
#include <exception>
#include <iostream>
#include <vector>

#include "app/ExitStatus.h"
#include "app/GameSetup.h"
#include "app/PageAutopilot.h"
#include "app/PageReadouts.h"
#include "app/PlayCommand.h"
#include "promo/PromoRunner.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/PageBridge.h"
#include "platform/storage/StorageSync.h"
#include "platform/web/BrowserFrameLoop.h"

namespace {

// Mounted by web/storage.js over the browser's store before main starts.
constexpr const char* kPageDataFolder = "/houndline-data";

hl::DesktopSession* g_session = nullptr;

int Start() {
  // The page could not get the store's lock: the game is open in another
  // tab, so this one plays on what is saved, saves nothing and says so.
  if (hl::PageStoreHeldElsewhere()) hl::FolderLock::SetHolderElsewhere("the game is open in another tab");
  hl::PlayOptions play;
  play.session.dataFolder = kPageDataFolder;
  play.session.seed = 1;
  play.session.vsync = true;
  play.session.audio = true;
  play.session.fixedStep = false;
  play.session.adsFilled = true;
  play.session.width = 844;
  play.session.height = 390;
  // Touch targets of at least 48 CSS px (9 mm on a 6-inch phone): buttons
  // are drawn at least that large, and a finger that lands within that
  // distance of a button's centre presses it.
  const float touchTarget = static_cast<float>(48.0 * hl::PageDevicePixelsPerCssPixel());
  play.session.minimumTouchTarget = touchTarget;
  play.session.minimumButtonSize = touchTarget;
  play.session.finishFrames = hl::PageMeasuredFramesAsked();
  play.session.keyButtons[hl::DesktopKey::Space] = {"AttackButton", "BarkButton"};
  play.session.keyButtons[hl::DesktopKey::E] = {"PickBagButton"};
  g_session = new hl::DesktopSession(hl::MakeGameHooks(), play.session);  // lives as long as the page
  if (!g_session->Open()) {
    hl::BrowserFrameLoop::ShowError("The game cannot start here: " + g_session->error());
    return hl::kExitNoWindow;
  }
  // Promotions and remote settings come from the page's own origin, where
  // the sample catalogue is served with the page.
  hl::Application& app = g_session->world().app();
  app.SetSetting(hl::PromoRunner::kMoreAppsAddress, hl::PageAddress("promo/more_apps.json"));
  app.SetSetting(hl::PromoRunner::kVideoAddress, hl::PageAddress("promo/video_promo.json"));
  app.SetSetting("remote.address", hl::PageAddress("promo/remote-settings.json"));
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
  // The page's way in: back gesture, hiding, the read-only hook, and the
  // autopilot when the address asks for it (?autoplay=1).
  auto* page = new hl::PageBridge(g_session->world());  // lives as long as the page
  hl::AddGameReadouts(*page);
  page->SetFlushHandler([] { hl::StorageCommitted(); });
  if (hl::PageAutoplayAsked()) hl::PageAutopilot::Install(g_session->world());
  page->AddReadout("touchTarget", [touchTarget](hl::World&) -> hl::Json { return touchTarget; });
  // What the last frames cost (the page's performance figures read it).
  // With ?bench=1 also what each frame first waited for the GPU to finish
  // of earlier work (the browser's showing of the last frame).
  static std::deque<double> totals, backlogs;
  page->AddReadout("frameMs", [](hl::World&) -> hl::Json {
    if (totals.empty()) return nullptr;
    auto median = [](const std::deque<double>& v) {
      std::vector<double> sorted(v.begin(), v.end());
      std::sort(sorted.begin(), sorted.end());
      return sorted[sorted.size() / 2] * 1000.0;
    };
    return {{"median", median(totals)}, {"backlog", median(backlogs)}, {"frames", totals.size()},
            {"lastSimulation", g_session->lastFrame().simulation * 1000.0},
            {"lastRender", g_session->lastFrame().render * 1000.0}};
  });
  hl::BrowserFrameLoop::Run([](double delta) {
    bool goOn = g_session->Frame(delta);
    totals.push_back(g_session->lastFrame().total);
    backlogs.push_back(g_session->lastFrame().backlog);
    if (totals.size() > 240) totals.pop_front();
    if (backlogs.size() > 240) backlogs.pop_front();
    return goOn;
  });
  return 0;
}

}  // namespace

int main() {
  return hl::RunGuarded([] { return Start(); }, std::cerr);
}
