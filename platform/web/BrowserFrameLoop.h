// The page's frame loop: the browser calls back once per display frame
// (requestAnimationFrame, through emscripten's main loop) and the game never
// blocks the page's thread between frames.
#pragma once

#include <functional>
#include <string>

namespace hl {

class BrowserFrameLoop {
 public:
  // One frame of `realDelta` seconds; false ends the loop.
  using Frame = std::function<bool(double realDelta)>;
  // Has the browser call `frame` once per display frame from now on; returns
  // at once, and the caller returns to the browser.
  static void Run(Frame frame);
  // Shows `text` over the page's canvas (a start that failed), so the page
  // is never left blank.
  static void ShowError(const std::string& text);
};

}  // namespace hl
