// Text rasterised with the system font: white glyphs sized by the request.
#include "platform/render/RenderText.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(RenderTextTest, GlyphsAreWhiteOnClearAndGrowWithSizeAndLines) {
  ASSERT_TRUE(RenderText::Available());
  RenderBitmap small = RenderText::Rasterize("BARK", 20, false);
  RenderBitmap large = RenderText::Rasterize("BARK", 40, true);
  RenderBitmap two = RenderText::Rasterize("BARK\nBARK", 20, false);
  ASSERT_FALSE(small.empty());
  EXPECT_GT(large.width, small.width);
  EXPECT_GT(large.height, small.height);
  EXPECT_GT(two.height, small.height * 3 / 2);
  bool clear = false, solid = false;
  for (std::size_t i = 0; i + 3 < small.rgba.size(); i += 4) {
    EXPECT_EQ(small.rgba[i], 255);  // colour comes from the draw, not the glyph
    clear |= small.rgba[i + 3] == 0;
    solid |= small.rgba[i + 3] == 255;
  }
  EXPECT_TRUE(clear && solid);
  EXPECT_TRUE(RenderText::Rasterize("", 20, false).empty());
  RenderText::Shutdown();  // fonts stay open for the process otherwise
}

}  // namespace
}  // namespace hl
