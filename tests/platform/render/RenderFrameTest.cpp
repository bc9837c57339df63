// What a frame asks of the renderer: the quality's costs and what an
// opaque full-screen item hides.
#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

// Low, Medium and High differ in each costly part, and out-of-range
// levels take the nearest.
TEST(RenderFrameTest, QualityLevelsSwitchShadowsSamplesAndDrawDistance) {
  RenderQuality low = RenderQuality::ForLevel(0), mid = RenderQuality::ForLevel(1), high = RenderQuality::ForLevel(2);
  EXPECT_FALSE(low.shadows);
  EXPECT_TRUE(mid.shadows);
  EXPECT_EQ(low.shadowMapSize, 0);
  EXPECT_LT(mid.shadowMapSize, high.shadowMapSize);
  EXPECT_LT(mid.shadowDistance, high.shadowDistance);
  EXPECT_EQ(low.samples, 0);
  EXPECT_LT(low.samples, mid.samples);
  EXPECT_LT(mid.samples, high.samples);
  EXPECT_LT(low.drawDistance, mid.drawDistance);
  EXPECT_LT(mid.drawDistance, high.drawDistance);
  EXPECT_GT(low.lowDetailBelow, mid.lowDetailBelow);  // coarser curves
  EXPECT_GT(mid.lowDetailBelow, high.lowDetailBelow);
  EXPECT_EQ(RenderQuality::ForLevel(-3).samples, low.samples);
  EXPECT_EQ(RenderQuality::ForLevel(9).drawDistance, high.drawDistance);
}

TEST(RenderFrameTest, OnlyAnOpaqueFlatBoxOverTheWholeScreenHidesWhatLiesUnder) {
  auto rect = [](RenderRect r, float alpha) {
    RenderUiItem i;
    i.rect = r;
    i.colour = {0, 0, 0, alpha};
    return i;
  };
  const RenderRect all{0, 0, 1280, 720};
  struct Case {
    const char* name;
    RenderUiItem item;
    bool covers;
  };
  RenderUiItem picture = rect(all, 1);
  picture.kind = RenderUiItem::Kind::Image;
  picture.image = "/a.png";  // may be see-through
  RenderUiItem rounded = rect(all, 1);
  rounded.radius = 8;
  const Case cases[] = {
      {"opaque box over all", rect(all, 1), true},
      {"translucent", rect(all, 0.9f), false},
      {"short of the edge", rect({0, 0, 1280, 700}, 1), false},
      {"a picture", picture, false},
      {"rounded corners", rounded, false},
  };
  for (const Case& c : cases) {
    RenderFrame f;
    f.width = 1280;
    f.height = 720;
    f.ui = {rect({10, 10, 50, 50}, 1), c.item, rect({20, 20, 40, 40}, 1)};
    auto cover = f.ScreenCover();
    EXPECT_EQ(cover.has_value(), c.covers) << c.name;
    if (c.covers) EXPECT_EQ(*cover, 1u) << c.name;  // the item over it still shows
  }
}

}  // namespace
}  // namespace hl
