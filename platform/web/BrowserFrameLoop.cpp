// The frame loop on emscripten's main loop (requestAnimationFrame).
#include "platform/web/BrowserFrameLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/core/Log.h"

namespace hl {
namespace {

struct LoopState {
  BrowserFrameLoop::Frame frame;
  double previous = 0;
};

// A tab in the background gets no frames; the first one after it must not
// step the world by the whole time away.
constexpr double kMaxDelta = 0.25;

void Tick(void* arg) {
  auto* state = static_cast<LoopState*>(arg);
  double now = emscripten_get_now() / 1000.0;
  double delta = state->previous > 0 ? std::clamp(now - state->previous, 0.0, kMaxDelta) : 1.0 / 60.0;
  state->previous = now;
  bool goOn = false;
  try {
    goOn = state->frame(delta);
  } catch (const std::exception& e) {
    BrowserFrameLoop::ShowError(std::string("The game stopped: ") + e.what());
  } catch (...) {
    BrowserFrameLoop::ShowError("The game stopped on an unknown error.");
  }
  if (!goOn) emscripten_cancel_main_loop();
}

// clang-format off
EM_JS(void, ShowPageError, (const char* text), {
  const message = UTF8ToString(text);
  if (typeof Module.houndlineShowError === "function") Module.houndlineShowError(message);
  else console.error(message);
});
// clang-format on

}  // namespace

void BrowserFrameLoop::Run(Frame frame) {
  auto* state = new LoopState{std::move(frame)};  // lives as long as the page
  // 0 frames a second: the browser's own display rate. The call returns,
  // and main with it; the runtime stays for the frames.
  emscripten_set_main_loop_arg(Tick, state, 0, 0);
}

void BrowserFrameLoop::ShowError(const std::string& text) {
  Log::Error(text);
  ShowPageError(text.c_str());
}

}  // namespace hl
