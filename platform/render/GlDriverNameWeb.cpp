// A page's WebGL says only "WebKit WebGL" in GL_RENDERER; the rasteriser's
// own name comes from the browser's debug-renderer extension where it
// offers one (Chromium does), else the masked name stands.
#include <emscripten.h>

#include <algorithm>

#include "platform/render/GlDriverName.h"

namespace hl {
namespace {

// clang-format off
EM_JS(int, WebGlRendererName, (char* out, int capacity), {
  if (typeof GLctx === "undefined" || !GLctx) return 0;
  var info = GLctx.getExtension("WEBGL_debug_renderer_info");
  var name = String((info && GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) || "");
  stringToUTF8(name, out, capacity);
  return lengthBytesUTF8(name);
});
// clang-format on

}  // namespace

std::string GlDriverName::Unmasked() {
  std::string out(512, '\0');
  const int length = WebGlRendererName(out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(out.size()) - 1)));
  return out;
}

}  // namespace hl
