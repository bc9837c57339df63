// The page's document, as the web build's runtime sees it: a threaded
// page's game runs on a worker, whose runtime still reaches the page's
// canvas, so the test is for any browser scope as opposed to Node.
#include <emscripten.h>

#include "platform/desktop/PageDocument.h"

namespace hl {
namespace {

// clang-format off
EM_JS(int, InBrowser, (), {
  return typeof window !== "undefined" || typeof WorkerGlobalScope !== "undefined" ? 1 : 0;
});
// clang-format on

}  // namespace

bool PageDocumentAvailable() { return InBrowser() != 0; }

}  // namespace hl
