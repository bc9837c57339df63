// The page's calls into the game. Every entry runs on the main thread
// between frames (the page's event handlers and the frame loop share it).
#include "platform/desktop/PageBridge.h"

#include <exception>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace hl {
namespace {
PageBridge* g_current = nullptr;
}  // namespace

PageBridge::PageBridge(World& world) : world_(world), previous_(g_current) { g_current = this; }

PageBridge::~PageBridge() {
  if (g_current == this) g_current = previous_;
}

PageBridge* PageBridge::Current() { return g_current; }

void PageBridge::Back() { world_.input().Push(InputEvent{InputEvent::Kind::BackKey, ""}); }

void PageBridge::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  world_.Pause(hidden);
  if (!hidden) return;
  PreferenceStore& prefs = world_.prefs();
  prefs.FinishBackgroundSave(true);
  // A store that saves nothing has said so already; asking again would only
  // repeat the notice to a player who is not looking.
  if (prefs.WhyNotSaving().empty() && prefs.Dirty() && !prefs.Save())
    Log::Error("page: the progress could not be saved as the page was hidden");
  if (flush_) flush_();
}

void PageBridge::AddReadout(std::string name, Readout readout) {
  readouts_.emplace_back(std::move(name), std::move(readout));
}

Json PageBridge::State() const {
  Json state = Json::object();
  state["scene"] = world_.scenes().activeSceneName();
  state["frame"] = world_.time().frameCount();
  state["hidden"] = hidden_;
  state["saving"] = world_.prefs().WhyNotSaving().empty();
  for (const auto& [name, readout] : readouts_) {
    try {
      state[name] = readout(world_);
    } catch (const std::exception&) {
      state[name] = nullptr;
    }
  }
  return state;
}

// Text from the game is not always valid UTF-8; the page gets a stand-in
// character rather than no state at all.
std::string PageBridge::StateText() const { return State().dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace hl
