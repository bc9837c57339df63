// The icons drawn by our own code.
#include "platform/render/RenderIcons.h"

#include <gtest/gtest.h>

#include <set>

namespace hl {
namespace {

// Mean opacity from 0 to 1: sums the alpha bytes, every fourth one from index 3, and divides by
// 255 per pixel, so a bitmap with half its pixels solid and the rest clear gives 0.5.
double Coverage(const RenderBitmap& bm) {
  double sum = 0;
  for (std::size_t i = 3; i < bm.rgba.size(); i += 4) sum += bm.rgba[i];
  return sum / (255.0 * bm.width * bm.height);
}

TEST(RenderIconsTest, EveryIconIsAShapeOfItsOwnAndUnknownNamesDrawNothing) {
  std::set<std::vector<uint8_t>> seen;
  for (const std::string& name : RenderIcons::Names()) {
    RenderBitmap bm = RenderIcons::Draw(name, 64);
    // Has to end the test before Coverage runs, which would divide zero by zero on a zero-width
    // bitmap.
    ASSERT_EQ(bm.width, 64) << name;
    double c = Coverage(bm);
    EXPECT_GT(c, 0.05) << name;
    EXPECT_LT(c, 0.8) << name;
    // Soft edges: some pixels are neither clear nor solid.
    int partial = 0;
    for (std::size_t i = 3; i < bm.rgba.size(); i += 4) partial += bm.rgba[i] > 20 && bm.rgba[i] < 235;
    EXPECT_GT(partial, 20) << name;
    // The set compares whole pixel buffers, so only byte-identical icons count as a repeat.
    EXPECT_TRUE(seen.insert(bm.rgba).second) << name << " looks like another icon";
  }
  // Asked for by name, so these are checked even if Names() does not list them.
  for (const char* name : {"pause", "bark", "attack", "pickup", "settings", "coin", "star", "lock"})
    EXPECT_FALSE(RenderIcons::Draw(name, 32).empty()) << name;
  EXPECT_TRUE(RenderIcons::Draw("kettle", 32).empty());
  EXPECT_EQ(RenderIcons::IconName("icon:star"), "star");
  EXPECT_EQ(RenderIcons::IconName("/assets/star.png"), "");
}

}  // namespace
}  // namespace hl
