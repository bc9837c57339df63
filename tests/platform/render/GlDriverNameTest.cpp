// Which rasterisers count as software ones (no multisampling there): the
// names as Mesa and a browser's WebGL give them, against phones' and
// desktops' GPUs and the browser's masked name.
#include "platform/render/GlDriverName.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

// Software rasterisers get no multisampling; only SwiftShader pays a draw
// for each instance.
TEST(GlDriverNameTest, SoftwareRasterisersAreToldFromGpus) {
  const struct {
    const char* name;
    bool software, eachInstance;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
      {"softpipe", true, false},
      {"Mesa DRI swrast", true, false},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true, true},
      {"Mali-G78", false, false},
      {"Adreno (TM) 730", false, false},
      {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false, false},
      {"WebKit WebGL", false, false},  // masked: nothing known, so the GPU's choices stand
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlDriverName::IsSoftware(c.name), c.software) << c.name;
    EXPECT_EQ(GlDriverName::DrawsEachInstance(c.name), c.eachInstance) << c.name;
  }
}

}  // namespace
}  // namespace hl
