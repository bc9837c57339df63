// The menu (with its settings pop-up) and the mission HUD (playing, paused,
// failed, complete) on windows of every common shape: each shown control lies inside
// the picture's area, no two shown controls cover each other, and the
// menu's panels that are not showing stay off screen. On a phone's small
// screen every control a finger can press is a fingertip wide and tall,
// no two of them share a point, and every text on screen is drawn at a
// readable size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../menu/MenuFixture.h"
#include "../mission/MissionFixture.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderText.h"
#include "platform/render/RenderUiPainter.h"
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

// Phones in landscape as the page sees them: CSS px times the page's
// capped 2 device pixels, and a 48 CSS px fingertip.
struct Phone {
  const char* name;
  int width, height;
  float fingertip;
};
const Phone kPhones[] = {{"844x390 CSS px", 1688, 780, 96.0f}, {"640x360 CSS px", 1280, 720, 96.0f}};

// What a finger can press: pressable buttons on screen and not covered at
// their centre (as the page lists them) and draggable sliders, on `panel`
// when given.
std::vector<UiDrawItem> Targets(World& world, const GameObject* panel) {
  UiSystem& ui = UiSystem::Of(world);
  std::vector<UiDrawItem> out;
  const glm::vec2 screen = ui.screenSize();
  for (const UiDrawItem& d : ui.DrawList(world)) {
    if (panel && !Within(d.object, panel)) continue;
    const glm::vec2 c = d.screenBox.center();
    if (c.x < 0.0f || c.y < 0.0f || c.x > screen.x || c.y > screen.y) continue;  // a panel slid away
    if (const UiButton* b = d.object->GetComponent<UiButton>(); b && b->IsPressable()) {
      if (ui.HitTest(world, d.screenBox.center()) == b) out.push_back(d);
    } else if (const UiSlider* s = d.object->GetComponent<UiSlider>(); s && s->WhyNotDraggable().empty()) {
      out.push_back(d);
    }
  }
  return out;
}

// Every text on screen as the renderer draws it on `phone`: at its size,
// wrapped where its box is tall enough and shrunk to fit its box, it is
// still 12 CSS px or more (the layout asks for 14 where the box has room;
// the smaller phone's promotion "Install" button has room for 12).
void ExpectReadableTexts(World& world, const Phone& phone) {
  const float readable = phone.fingertip * 12.0f / 48.0f;
  RenderUiPainter painter;
  RenderFrame frame;
  frame.width = phone.width;
  frame.height = phone.height;
  painter.Paint(world, nullptr, frame);
  int texts = 0;
  for (const RenderUiItem& item : frame.ui) {
    const RenderRect& r = item.rect;
    if (item.kind != RenderUiItem::Kind::Text || item.text.empty() || item.colour.a <= 0.0f) continue;
    if (r.x + r.w <= 0 || r.y + r.h <= 0 || r.x >= phone.width || r.y >= phone.height) continue;  // slid away
    const int px = static_cast<int>(std::lround(item.fontSize));
    RenderBitmap bm = RenderText::Rasterize(item.text, px, item.bold, 0, item.align);
    if (bm.width > r.w * 1.02f && r.h >= px * 2.4f && r.w >= px * 4)
      bm = RenderText::Rasterize(item.text, px, item.bold, static_cast<int>(r.w), item.align);
    ASSERT_FALSE(bm.empty());
    const float k = std::min({1.0f, r.w / bm.width, r.h / bm.height * 1.15f});
    EXPECT_GE(item.fontSize * k, readable - 0.5f)
        << "\"" << item.text << "\" at " << item.fontSize << " px in a " << r.w << "x" << r.h << " box";
    ++texts;
  }
  EXPECT_GT(texts, 0);
  RenderText::Shutdown();  // fonts stay open for the process otherwise
}

// The labels and texts too stay clear of each other and of the controls,
// and every text on screen is readable.
void ExpectFingertipTargets(World& world, const std::string& screen, const GameObject* panel = nullptr) {
  for (const Phone& phone : kPhones) {
    SCOPED_TRACE(std::string(phone.name) + ", " + screen);
    UiSystem& ui = UiSystem::Of(world);
    ui.SetScreenSize({static_cast<float>(phone.width), static_cast<float>(phone.height)});
    ui.SetMinimumButtonSize(phone.fingertip);
    std::vector<UiDrawItem> targets = Targets(world, panel);
    EXPECT_FALSE(targets.empty());
    for (const UiDrawItem& d : targets) {
      const UiBox& b = d.screenBox;
      EXPECT_TRUE(b.size().x >= phone.fingertip - 0.5f && b.size().y >= phone.fingertip - 0.5f)
          << Name(*d.object) << " is " << b.size().x << "x" << b.size().y;
      EXPECT_TRUE(b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= phone.width + 0.5f &&
                  b.max.y <= phone.height + 0.5f)
          << Name(*d.object) << " leaves the screen";
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
      for (std::size_t j = i + 1; j < targets.size(); ++j) {
        glm::vec2 lo = glm::max(targets[i].screenBox.min, targets[j].screenBox.min);
        glm::vec2 hi = glm::min(targets[i].screenBox.max, targets[j].screenBox.max);
        EXPECT_FALSE(hi.x > lo.x && hi.y > lo.y)
            << Name(*targets[i].object) << " and " << Name(*targets[j].object) << " share a point";
      }
    ExpectLaidOut(world, {phone.name, phone.width, phone.height}, screen, panel);
    ExpectReadableTexts(world, phone);
  }
  UiSystem::Of(world).SetMinimumButtonSize(0.0f);
}

TEST(ScreenShapesTest, OnAPhoneEveryMenuTargetIsAFingertipEachWayAndApart) {
  // Missions unlocked, so the grid's tiles take taps; the menu's privacy
  // notice accepted, so its two promotion places show.
  test::MenuWorld m([](World& w) {
    for (int level = 1; level <= 15; ++level) w.prefs().SetInt("Level" + std::to_string(level) + "_isLocked", 0);
    w.prefs().SetInt("Privacy", 1);
  });
  m.Advance(1.0);
  MainView& v = m.view();
  ASSERT_TRUE(m.Shown(v.PlayButtonAds));
  ExpectFingertipTargets(*m.world, "main menu");
  struct PopUpCase {
    const char* open;
    const char* panel;
  };
  const PopUpCase popUps[] = {{"OnSettingsButtonClicked", "SettingsPanel"},
                              {"OnFreeCashClicked", "WatchAdPopUp"},
                              {"OnExitClick", "QuitPopUp"},
                              {"OnPrivacyPolicyButtonClicked", "PrivacyPanel"}};
  for (const PopUpCase& c : popUps) {
    m.Call(c.open);
    m.Advance(1.0);
    ExpectFingertipTargets(*m.world, c.panel, m.world->FindObject(c.panel));
    m.Back();
    m.Advance(1.0);
  }
  for (const char* open : {"RateUsButton", "DailyRewardButton"}) {
    ASSERT_TRUE(m.Tap(open));
    m.Advance(1.0);
    const char* panel = std::string(open) == "RateUsButton" ? "RateUsPopUp" : "DailyRewardPanel";
    ExpectFingertipTargets(*m.world, panel, m.world->FindObject(panel));
    if (std::string(open) == "DailyRewardButton" && m.Tap("DailyClaimButton")) {
      m.Advance(0.5);
      ExpectFingertipTargets(*m.world, "daily prize claimed", m.world->FindObject(panel));
    }
    m.world->FindObject(panel)->SetActive(false);
    m.world->FindObject(panel)->transform.localScale = glm::vec3{0.0f};
  }
  ASSERT_TRUE(m.Tap("MainMenuPlayButton"));
  m.Advance(1.5);
  ExpectFingertipTargets(*m.world, "garage");
  ASSERT_TRUE(m.Tap("DogPlayButton"));
  m.Advance(1.5);
  ExpectFingertipTargets(*m.world, "mission grid");
}

TEST(ScreenShapesTest, OnAPhoneTheMissionsPanelsTargetsAreAFingertipEachWayAndApart) {
  test::MissionWorld m;
  m.Load(2);
  m.AdvanceTo(8.0);
  ExpectFingertipTargets(*m.world, "mission 2 playing");
  m.ui().OnPauseClick();
  ExpectFingertipTargets(*m.world, "paused", m.ui().MissionPausePanel);
  m.ui().OnResumeClick();
  m.ui().MissionFailed();
  m.Advance(1.5);
  ExpectFingertipTargets(*m.world, "failed", m.ui().MissionFailPanel);
  test::MissionWorld won;
  won.Load(1);
  won.AdvanceTo(8.0);
  won.ui().MissionComplete();
  won.Advance(3.0);
  GameObject* result = UiRect::ShownOnScreen(won.ui().RateUsPopUp) ? won.ui().RateUsPopUp : won.ui().MissionCompletePanel;
  ASSERT_TRUE(UiRect::ShownOnScreen(result));
  ExpectFingertipTargets(*won.world, "complete", result);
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
  // Mission 1's result: its title, stars, reward, time and buttons apart.
  test::MissionWorld won;
  won.Load(1);
  won.AdvanceTo(8.0);
  won.ui().MissionComplete();
  won.Advance(3.0);
  ASSERT_TRUE(UiRect::ShownOnScreen(won.ui().MissionCompletePanel));
  for (const Shape& s : kShapes) ExpectLaidOut(*won.world, s, "complete", won.ui().MissionCompletePanel);
}

}  // namespace
}  // namespace hl
