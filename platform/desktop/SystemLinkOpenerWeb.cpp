// The page's link opener: a new browser tab (window.open, without access
// back to the game's page). Store links (market://) and the like open
// wherever the phone's browser hands them; a browser that blocks the tab
// is reported as a failed open, as a desktop opener that fails.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/SystemLinkOpener.h"

namespace hl {
namespace {

// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
  if (typeof window === "undefined" || typeof window.open !== "function") return 0;
  try {
    // With noopener a browser answers null even for a tab it opened.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

class WebLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    if (OpenInNewTab(url.c_str())) return true;
    error_ = "this browser cannot open " + url;
    return false;
  }
  std::string error() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace

std::unique_ptr<LinkOpener> MakeSystemLinkOpener(std::string) { return std::make_unique<WebLinkOpener>(); }

}  // namespace hl
