// The menu (with its settings pop-up) and the mission HUD (playing, paused,
// failed) on windows of every common shape: each shown control lies inside
// the picture's area, no two shown controls cover each other, and the
// menu's panels that are not showing stay off screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menu/MenuFixture.h"
#include "../mission/MissionFixture.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

struct Shape {
  const char* name;
  int width, height;
};

const Shape kShapes[] = {
    {"16:9", 1280, 720},     {"16:10", 1280, 800}, {"4:3", 1024, 768},
    {"19.5:9", 2340, 1080},  {"portrait", 450, 800}, {"tall portrait", 1080, 2340},
};

bool IsControl(const GameObject& o) {
  if (o.GetComponent<UiButton>() || o.GetComponent<UiSlider>()) return true;
  const UiText* t = o.GetComponent<UiText>();
  return t && !t->text.empty();
}

bool Within(const GameObject* a, const GameObject* b) {
  for (const GameObject* o = a; o; o = o->parent())
    if (o == b) return true;
  return false;
}

// The button a control belongs to (itself, or the nearest above it).
const UiButton* ButtonOf(const GameObject* o) {
  for (; o; o = o->parent())
    if (const auto* b = o->GetComponent<UiButton>()) return b;
  return nullptr;
}

std::string Name(const GameObject& o) { return o.name; }

// The shown controls (on screen in part at least) of the world as the player sees them on `shape`.
std::vector<UiDrawItem> ShownControls(World& world, const Shape& shape) {
  ScreenViewport area = ScreenFit::Fit(shape.width, shape.height);
  UiSystem::Of(world).SetScreenSize(area.size());
  const glm::vec2 size = area.size();
  std::vector<UiDrawItem> out;
  for (const UiDrawItem& d : UiSystem::Of(world).DrawList(world)) {
    // A panel slid away is drawn but wholly off screen (checked apart).
    const UiBox& b = d.screenBox;
    bool onScreen = b.max.x > 0.0f && b.max.y > 0.0f && b.min.x < size.x && b.min.y < size.y;
    if (IsControl(*d.object) && onScreen) out.push_back(d);
  }
  return out;
}

// `panel`: an open pop-up or panel over the screen; only its own controls
// are compared, as it covers the rest by design.
void ExpectLaidOut(World& world, const Shape& shape, const std::string& screen, const GameObject* panel = nullptr) {
  SCOPED_TRACE(std::string(shape.name) + ", " + screen);
  std::vector<UiDrawItem> controls = ShownControls(world, shape);
  if (panel) std::erase_if(controls, [&](const UiDrawItem& d) { return !Within(d.object, panel); });
  ASSERT_FALSE(controls.empty());
  const glm::vec2 size = UiSystem::Of(world).screenSize();
  for (const UiDrawItem& d : controls) {
    const UiBox& b = d.screenBox;
    EXPECT_TRUE(b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= size.x + 0.5f && b.max.y <= size.y + 0.5f)
        << Name(*d.object) << " leaves the screen: " << b.min.x << "," << b.min.y << " to " << b.max.x << ","
        << b.max.y << " of " << size.x << "x" << size.y;
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const UiDrawItem &a = controls[i], &b = controls[j];
      // A label on its button, a button on its panel: one control.
      if (Within(a.object, b.object) || Within(b.object, a.object)) continue;
      // The parts of one button (its number, stars and lock) are one control.
      if (ButtonOf(a.object) && ButtonOf(a.object) == ButtonOf(b.object)) continue;
      // A panel over the screen (a pop-up, the pause panel) covers what is
      // below it by design; compare only the controls on the same layer.
      if (a.canvas != b.canvas) continue;
      glm::vec2 lo = glm::max(a.screenBox.min, b.screenBox.min), hi = glm::min(a.screenBox.max, b.screenBox.max);
      EXPECT_FALSE(hi.x > lo.x + 0.5f && hi.y > lo.y + 0.5f) << Name(*a.object) << " overlaps " << Name(*b.object);
    }
}

// A panel that is not showing has no part on screen.
void ExpectOffScreen(GameObject* panel, const Shape& shape) {
  ASSERT_NE(panel, nullptr);
  UiCanvas* canvas = UiCanvas::Of(*panel);
  ASSERT_NE(canvas, nullptr);
  glm::vec2 screen = ScreenFit::Fit(shape.width, shape.height).size();
  float factor = canvas->ScaleFactor(screen);
  UiBox b = UiRect::CanvasBox(*panel, canvas->CanvasSize(screen));
  b = {b.min * factor, b.max * factor};
  EXPECT_TRUE(b.max.y <= 0.0f || b.min.y >= screen.y || b.max.x <= 0.0f || b.min.x >= screen.x)
      << shape.name << ": " << Name(*panel) << " shows from y " << b.min.y << " to " << b.max.y << " of " << screen.y;
}

TEST(ScreenShapesTest, EveryWindowShapeGetsALandscapeAreaInsideTheWindow) {
  struct Case {
    int w, h;
    ScreenViewport want;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},     // 16:9 fills
      {1280, 800, {0, 0, 1280, 800}},     // 16:10 fills
      {1024, 768, {0, 0, 1024, 768}},     // 4:3 fills
      {2340, 1080, {0, 0, 2340, 1080}},   // 19.5:9 fills
      {450, 800, {0, 231, 450, 337}},     // portrait: a 4:3 band in the middle
      {3000, 1000, {333, 0, 2333, 1000}}, // wider than 21:9: bars at the sides
      {0, 0, {0, 0, 1, 1}},               // a window of no size still gets a pixel
  };
  for (const Case& c : cases) {
    ScreenViewport v = ScreenFit::Fit(c.w, c.h);
    EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
  }
}

TEST(ScreenShapesTest, MenuScreensFitEveryShapeAndHiddenPanelsStayOff) {
  test::MenuWorld m;
  m.Advance(1.0);
  MainView& v = m.view();
  for (const Shape& s : kShapes) {
    ExpectLaidOut(*m.world, s, "main menu");
    ExpectOffScreen(v.DogPanel, s);
    ExpectOffScreen(v.LevelsPanel, s);
  }
  m.Call("OnSettingsButtonClicked");
  m.Advance(1.0);
  for (const Shape& s : kShapes) ExpectLaidOut(*m.world, s, "settings", m.world->FindObject("SettingsPanel"));
  m.Back();
  m.Advance(1.0);
  ASSERT_TRUE(m.Tap("MainMenuPlayButton"));
  m.Advance(1.0);
  for (const Shape& s : kShapes) {
    ExpectLaidOut(*m.world, s, "garage");
    ExpectOffScreen(v.MainMenuPanel, s);
    ExpectOffScreen(v.LevelsPanel, s);
  }
  ASSERT_TRUE(m.Tap("DogPlayButton"));
  m.Advance(1.0);
  for (const Shape& s : kShapes) {
    ExpectLaidOut(*m.world, s, "mission grid");
    ExpectOffScreen(v.MainMenuPanel, s);
    ExpectOffScreen(v.DogPanel, s);
  }
}

TEST(ScreenShapesTest, MissionHudFitsEveryShape) {
  test::MissionWorld m;
  m.Load(2);
  m.AdvanceTo(8.0);  // after the hand-over: controls, timer and distance
  ASSERT_TRUE(UiRect::ShownOnScreen(m.ui().DogControls));
  for (const Shape& s : kShapes) ExpectLaidOut(*m.world, s, "mission 2 playing");
  m.ui().OnPauseClick();
  for (const Shape& s : kShapes) ExpectLaidOut(*m.world, s, "paused", m.ui().MissionPausePanel);
  m.ui().OnResumeClick();
  m.ui().MissionFailed();
  m.Advance(1.5);
  for (const Shape& s : kShapes) ExpectLaidOut(*m.world, s, "failed", m.ui().MissionFailPanel);
}

}  // namespace
}  // namespace hl
