// Reachability in the web build. A page has no routing tables to read: the
// browser's own online flag says whether it could reach the internet. The
// command-line game under Node reads the machine's files, so it keeps the
// desktop's answer from the routing tables.
#include <emscripten.h>

#include "platform/core/Application.h"

namespace {

// 1 or 0 as the browser says; -1 where there is no browser (Node).
// clang-format off
EM_JS(int, BrowserOnline, (), {
  if (typeof navigator === "undefined" || typeof navigator.onLine !== "boolean") return -1;
  return navigator.onLine ? 1 : 0;
});
// clang-format on

}  // namespace

namespace hl {

bool SystemHasDefaultRoute() {
  const int online = BrowserOnline();
  return online < 0 ? RoutingTableHasDefaultRoute() : online == 1;
}

}  // namespace hl
