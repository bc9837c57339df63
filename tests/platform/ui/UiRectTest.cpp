// Layout: point anchors, stretched anchors, pivots, and scales that nest.
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"

namespace hl {
namespace {

void ExpectBox(const UiBox& box, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(box.min.x, min.x, 1e-3);
  EXPECT_NEAR(box.min.y, min.y, 1e-3);
  EXPECT_NEAR(box.max.x, max.x, 1e-3);
  EXPECT_NEAR(box.max.y, max.y, 1e-3);
}

TEST(UiRectTest, BoxesFollowAnchorsPivotsPositionsAndNestedScales) {
  World world;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  const glm::vec2 size{1920.0f, 1080.0f};

  GameObject* panel = world.CreateObject("Panel", canvas);
  auto* r = panel->AddComponent<UiRect>();
  // With stretched anchors the size is added to the anchored span: 1920 - 100 = 1820 wide and 1080
  // - 100 = 980 high, centred, which leaves 50 on each side.
  r->SetAnchors({0, 0}, {1, 1}).SetSize({-100, -100});  // stretched with a 50 margin
  ExpectBox(UiRect::CanvasBox(*panel, size), {50, 50}, {1870, 1030});

  panel->transform.localPosition.y = -3000.0f;  // slid out
  ExpectBox(UiRect::CanvasBox(*panel, size), {50, -2950}, {1870, -1970});
  panel->transform.localPosition.y = 0.0f;

  GameObject* corner = world.CreateObject("Corner", panel);
  auto* c = corner->AddComponent<UiRect>();
  c->anchorMin = c->anchorMax = {1, 0};
  c->pivot = {1, 0};
  c->SetSize({200, 100}).SetPosition({-10, 10});
  // The anchor is the panel's lower right corner (1870, 50). The position moves the pivot to
  // (1860, 60), and as the pivot is the box's own lower right, the box reaches 200 left and 100 up
  // from there.
  ExpectBox(UiRect::CanvasBox(*corner, size), {1660, 60}, {1860, 160});

  // Halving the panel shrinks it about its centre, and the corner with it.
  panel->transform.localScale = glm::vec3(0.5f);
  // About the centre (960, 540), 1820 by 980 becomes 910 by 490.
  ExpectBox(UiRect::CanvasBox(*panel, size), {505, 295}, {1415, 785});
  // The panel's corner is now (1415, 295), and the offset is halved along with the size: the pivot
  // lands on (1410, 300), the box is 100 by 50.
  ExpectBox(UiRect::CanvasBox(*corner, size), {1310, 300}, {1410, 350});
  EXPECT_EQ(UiRect::CanvasScale(*corner), glm::vec2(0.5f));

  // A plain object in between lays out as one stretched over its parent.
  GameObject* group = world.CreateObject("Group", canvas);
  GameObject* dot = world.CreateObject("Dot", group);
  dot->AddComponent<UiRect>()->SetSize({10, 10});
  group->transform.localPosition.x = 100.0f;
  // The dot sits at the canvas centre moved by the group's 100, at (1060, 540), and reaches 5 each
  // way.
  ExpectBox(UiRect::CanvasBox(*dot, size), {1055, 535}, {1065, 545});
}

TEST(UiRectTest, TouchabilityNamesTheFirstReason) {
  World world;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  GameObject* popUp = world.CreateObject("PopUp", canvas);
  GameObject* b = world.CreateObject("B", popUp);
  auto* rect = b->AddComponent<UiRect>();
  EXPECT_EQ(UiRect::WhyNotTouchable(*rect, true), "");
  EXPECT_EQ(UiRect::WhyNotTouchable(*rect, false), "not pressable");
  popUp->transform.localScale = glm::vec3(0.0f);
  // Two reasons hold here, and the scale, set on the parent, is named before the button's own
  // state. Below, inactive comes before the scale in turn.
  EXPECT_EQ(UiRect::WhyNotTouchable(*rect, false), "scaled to 0");
  popUp->SetActive(false);
  EXPECT_EQ(UiRect::WhyNotTouchable(*rect, true), "inactive");
}

}  // namespace
}  // namespace hl
