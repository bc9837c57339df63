// Which UI items may be left out or drawn together without changing the
// picture: off-picture items (their shadow's reach and turn counted), and
// the soft shadow under the flat box that casts it.
#include "platform/render/RenderUiLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace hl {
namespace {

RenderUiItem Box(RenderRect r, float alpha = 1.0f) {
  RenderUiItem i;
  i.rect = r;
  i.colour = {0.1f, 0.12f, 0.2f, alpha};
  i.radius = 20;
  return i;
}

// The painter's shadow under a panel: lifted, soft, of the panel's shape.
RenderUiItem ShadowOf(const RenderUiItem& box) {
  RenderUiItem s = Box({box.rect.x, box.rect.y + 7, box.rect.w, box.rect.h}, 0.33f);
  s.colour = {0, 0, 0.05f, 0.33f};
  s.softness = 12;
  return s;
}

TEST(RenderUiLayersTest, OnlyItemsWhollyOffThePictureAreLeftOut) {
  RenderUiItem turned = Box({-20, 300, 10, 200});
  turned.rotation = 45;  // a tall bar just off the left edge, leaning in
  RenderUiItem shadow = ShadowOf(Box({-110, 300, 100, 50}));  // its blur reaches in
  struct Case {
    const char* name;
    RenderUiItem item;
    bool off;
  } cases[] = {
      {"on the picture", Box({100, 100, 200, 80}), false},
      {"slid away left", Box({-1080, 8, 507, 117}), true},
      {"slid away right", Box({1807, 8, 600, 117}), true},
      {"below", Box({100, 730, 200, 80}), true},
      {"above", Box({100, -90, 200, 80}), true},
      {"touching the left edge from inside", Box({-199, 100, 200, 80}), false},
      {"turned into the picture", turned, false},
      {"a shadow whose blur reaches in", shadow, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderUiLayers::OffScreen(c.item, 1280, 720), c.off) << c.name;
}

TEST(RenderUiLayersTest, ASoftShadowPairsOnlyWithTheFlatUnturnedBoxOverIt) {
  const RenderUiItem panel = Box({173, 193, 933, 333}, 0.88f);
  RenderUiItem turned = panel, soft = panel, picture = panel, text = panel, small = Box({10, 10, 30, 30});
  turned.rotation = 5;
  soft.softness = 4;
  picture.kind = RenderUiItem::Kind::Image;
  picture.image = "icon:paw";
  text.kind = RenderUiItem::Kind::Text;
  text.text = "MISSION 01";
  RenderUiItem flatImage = panel;
  flatImage.kind = RenderUiItem::Kind::Image;  // no picture: drawn as a shape
  RenderUiItem hollowShadow = ShadowOf(panel);
  hollowShadow.hollow = 29;
  RenderUiItem elsewhere = Box({600, 600, 300, 100}, 0.88f);
  struct Case {
    const char* name;
    RenderUiItem shadow, box;
    bool paired;
  } cases[] = {
      {"a translucent panel", ShadowOf(panel), panel, true},
      {"a box without a picture", ShadowOf(panel), flatImage, true},
      {"a turned box", ShadowOf(panel), turned, false},
      {"a soft box", ShadowOf(panel), soft, false},
      {"a picture", ShadowOf(panel), picture, false},
      {"a text", ShadowOf(panel), text, false},
      {"a shadow already hollow", hollowShadow, panel, false},
      {"no shadow: the first is sharp", panel, panel, false},
      {"too small to share a middle", ShadowOf(small), small, false},
      {"a box away from the shadow", ShadowOf(panel), elsewhere, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderUiLayers::ShadowUnderBox(c.shadow, c.box), c.paired) << c.name;
}

// The shape program's coverage at offset (x, y) from the centre of a box
// of half size (hw, hh), as its fragment shader works it out.
float Coverage(float x, float y, float hw, float hh, float radius, float softness) {
  const float qx = std::fabs(x) - hw + radius, qy = std::fabs(y) - hh + radius;
  const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  return std::clamp(0.5f - d / softness, 0.0f, 1.0f);
}

TEST(RenderUiLayersTest, AShapesFlatMiddleIsAtFullStrengthAndReachesNearItsEdge) {
  struct Case {
    const char* name;
    float hw, hh, radius, softness;
  } cases[] = {
      {"a sharp box", 200, 100, 0, 1},
      {"a rounded panel", 466, 166, 20, 1},
      {"a disc", 120, 120, 120, 1},
      {"a soft shadow", 466, 166, 20, 12},
      {"a blur wider than the radius", 100, 60, 4, 30},
  };
  for (const Case& c : cases) {
    const float inset = RenderUiLayers::FullCoverageInset(c.radius, c.softness);
    const float mx = c.hw - inset, my = c.hh - inset;
    ASSERT_GT(mx, 0.0f) << c.name;
    // The field is convex, so the corners and edge middles stand for the whole middle.
    for (auto [x, y] : {std::pair{mx, my}, {mx, 0.0f}, {0.0f, my}, {-mx, -my}})
      EXPECT_EQ(Coverage(x, y, c.hw, c.hh, c.radius, c.softness), 1.0f) << c.name;
    // Not timid: two pixels further out along the diagonal the shape already fades.
    const float step = 2.0f / std::sqrt(2.0f) + 1.0f;
    EXPECT_LT(Coverage(mx + step, my + step, c.hw, c.hh, c.radius, c.softness), 1.0f) << c.name;
  }
}

}  // namespace
}  // namespace hl
