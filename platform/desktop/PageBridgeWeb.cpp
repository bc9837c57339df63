// The page's script reaches the game's PageBridge through these exported
// functions (see web/page.js), and the game asks the page what it found out
// before the game started. Nothing thrown inside crosses into the script.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/desktop/PageBridge.h"

namespace hl {
namespace {

// clang-format off
EM_JS(int, PageFoundStoreHeldElsewhere, (), {
  return (Module["houndlinePage"] && Module["houndlinePage"].storeHeldElsewhere) ? 1 : 0;
});
EM_JS(int, PageAskedForAutoplay, (), {
  return (Module["houndlinePage"] && Module["houndlinePage"].autoplay) ? 1 : 0;
});
EM_JS(int, PageAskedForMeasuredFrames, (), {
  return (Module["houndlinePage"] && Module["houndlinePage"].measureFrames) ? 1 : 0;
});
EM_JS(double, PagePixelRatio, (), {
  return window.devicePixelRatio || 1;
});
// The page's own address with `relative` resolved against it.
EM_JS(int, PageResolveAddress, (const char* relative, char* out, int capacity), {
  var address = new URL(UTF8ToString(relative), location.href).href;
  stringToUTF8(address, out, capacity);
  return lengthBytesUTF8(address);
});
// clang-format on

template <class F>
void Guarded(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("page: ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("page: ") + what + " failed");
  }
}

}  // namespace

bool PageStoreHeldElsewhere() { return PageFoundStoreHeldElsewhere() != 0; }
bool PageAutoplayAsked() { return PageAskedForAutoplay() != 0; }
bool PageMeasuredFramesAsked() { return PageAskedForMeasuredFrames() != 0; }

double PageDevicePixelsPerCssPixel() { return PagePixelRatio(); }

std::string PageAddress(const std::string& relative) {
  std::string out(2048, '\0');
  int length = PageResolveAddress(relative.c_str(), out.data(), static_cast<int>(out.size()));
  if (length >= static_cast<int>(out.size())) {
    out.assign(static_cast<std::size_t>(length) + 1, '\0');
    length = PageResolveAddress(relative.c_str(), out.data(), static_cast<int>(out.size()));
  }
  out.resize(static_cast<std::size_t>(std::max(length, 0)));
  return out;
}

}  // namespace hl

extern "C" {

EMSCRIPTEN_KEEPALIVE void houndline_page_back() {
  hl::Guarded("back", [] {
    if (hl::PageBridge* b = hl::PageBridge::Current()) b->Back();
  });
}

EMSCRIPTEN_KEEPALIVE void houndline_page_hidden(int hidden) {
  hl::Guarded("hiding", [hidden] {
    if (hl::PageBridge* b = hl::PageBridge::Current()) b->SetHidden(hidden != 0);
  });
}

// The state as JSON text, valid until the next call; "{}" before the game
// runs.
EMSCRIPTEN_KEEPALIVE const char* houndline_page_state() {
  static std::string text;
  text = "{}";
  hl::Guarded("state", [] {
    if (hl::PageBridge* b = hl::PageBridge::Current()) text = b->StateText();
  });
  return text.c_str();
}

}  // extern "C"
