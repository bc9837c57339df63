// The name of the rasteriser behind the current GL context ("llvmpipe
// (LLVM 15.0.6, 256 bits)", "ANGLE (..., SwiftShader driver)"), which the
// renderer reads to choose what a software rasteriser can afford. A
// browser masks it in GL_RENDERER and gives it through an extension of its
// own, so the page has a backend of its own. Empty without a context.
#pragma once

#include <string>

namespace hl {

class GlDriverName {
 public:
  static std::string Current();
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
