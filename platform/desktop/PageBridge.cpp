// The page's calls into the game. Every entry runs on the main thread
// between frames (the page's event handlers and the frame loop share it).
#include "platform/desktop/PageBridge.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ads/AdServer.h"
#include "platform/render/RenderAdOverlay.h"
#include "platform/ui/TouchAxes.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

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

namespace {

Json Box(const UiDrawItem& item, float screenHeight) {
  const glm::vec2 size = item.screenBox.size();
  return {{"x", item.screenBox.min.x}, {"y", screenHeight - item.screenBox.max.y}, {"w", size.x}, {"h", size.y}};
}

bool Within(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The controls a finger can use now: buttons pressable, on the screen and
// not covered at their centre, and sliders that can be dragged there
// (marked "slider"). Boxes in picture pixels from the top left, as the
// canvas shows them.
Json Controls(World& world) {
  Json list = Json::array();
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) return list;
  const glm::vec2 screen = ui->screenSize();
  for (const UiDrawItem& item : ui->DrawList(world)) {
    UiButton* button = item.object->GetComponent<UiButton>();
    UiSlider* slider = button ? nullptr : item.object->GetComponent<UiSlider>();
    if (button ? !button->IsPressable() : !slider || !slider->WhyNotDraggable().empty()) continue;
    const glm::vec2 centre = (item.screenBox.min + item.screenBox.max) * 0.5f;
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
    if (button && ui->HitTest(world, centre) != button) continue;
    if (slider && !Within(ui->CatcherAt(world, centre), item.object)) continue;  // covered
    Json entry = Box(item, screen.y);
    entry["name"] = item.object->name;
    if (slider) entry["slider"] = true;
    list.push_back(entry);
  }
  return list;
}

}  // namespace

Json PageBridge::ScreenBox(World& world, const GameObject* object) {
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui || !object) return nullptr;
  for (const UiDrawItem& item : ui->DrawList(world))
    if (item.object == object) return Box(item, ui->screenSize().y);
  return nullptr;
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
  state["timeScale"] = world_.time().scale();
  state["axes"] = {TouchAxes::GetAxis(world_, TouchAxes::kHorizontal), TouchAxes::GetAxis(world_, TouchAxes::kVertical)};
  if (UiSystem* ui = world_.GetSystem<UiSystem>()) state["screen"] = {ui->screenSize().x, ui->screenSize().y};
  state["controls"] = Controls(world_);
  // A full-screen ad covers the controls; its close control is all a finger
  // reaches until it is gone.
  state["ad"] = nullptr;
  if (AdServer* ads = world_.GetSystem<AdServer>(); ads && ads->showing()) {
    const UiSystem& ui = UiSystem::Of(world_);
    const glm::vec2 screen = ui.screenSize();
    const RenderRect close = RenderAdOverlay::CloseControl(static_cast<int>(screen.x), static_cast<int>(screen.y),
                                                           ui.minimumButtonSize());
    state["ad"] = {{"close", {{"x", close.x}, {"y", close.y}, {"w", close.w}, {"h", close.h}}}};
  }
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
