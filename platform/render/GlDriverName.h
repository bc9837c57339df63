// The rasteriser behind the current GL context, for the choices the
// renderer makes per driver: what a software rasteriser can afford, and
// where an instanced draw costs a draw per instance. A browser masks the
// name in GL_RENDERER ("WebKit WebGL") and gives the real one through an
// extension of its own, so the page has a backend of its own.
#pragma once

#include <string>

namespace hl {

class GlDriverName {
 public:
  // The rasteriser's own name where the platform masks it in GL_RENDERER
  // (a page); empty where GL_RENDERER itself names it (the desktop) or
  // without a context.
  static std::string Unmasked();

  // Whether `name` is a rasteriser on the processor: Mesa's llvmpipe,
  // softpipe and swrast, and SwiftShader (a browser without a usable GPU).
  static bool IsSoftware(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
      if (name.find(soft) != std::string::npos) return true;
    return false;
  }
  // Whether each instance of an instanced draw costs about a draw of its
  // own there: SwiftShader's does (some 50 us an instance, measured), so
  // small meshes are better drawn as copies in one call.
  static bool DrawsEachInstance(const std::string& name) { return name.find("SwiftShader") != std::string::npos; }
};

}  // namespace hl
