// The mission HUD's tutorial as laid out on screens of every common shape:
// the dark overlay covers the whole screen, each hint sits beside the
// control it explains and points at it with its stem, and no hint covers a
// control or another hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/common.hpp>

#include "../mission/MissionFixture.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

struct Pair {
  const char* hint;
  const char* control;
};

// Every hint and the control it is about.
const Pair kHints[] = {
    {"PauseTutorial", "PauseButton"},   {"TutorialTime", "TimeText"},     {"TutorialDistance", "DistanceText"},
    {"TutorialJoyStick", "Joystick"},   {"DragObject", "Joystick"},       {"TutorialBark", "BarkButton"},
    {"TutorialAttack", "TutorialAttackButton"}, {"MapTutorial", "MiniMap"},
};
// What the hints must leave uncovered.
const char* kControls[] = {"PauseButton", "TimeText",   "DistanceText", "Joystick",   "BarkButton",
                           "TutorialAttackButton", "MiniMap", "SkipButton", "BannerSlot"};

const glm::ivec2 kWindows[] = {{1280, 720}, {1280, 800}, {1024, 768}, {2340, 1080}, {450, 800}};

bool Overlap(const UiBox& a, const UiBox& b) {
  glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return hi.x > lo.x + 0.5f && hi.y > lo.y + 0.5f;
}
bool Touch(const UiBox& a, const UiBox& b) {
  glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return hi.x >= lo.x - 0.5f && hi.y >= lo.y - 0.5f;
}

class Hud {
 public:
  Hud(World& world, glm::ivec2 window) : world_(world) {
    screen_ = ScreenFit::Fit(window.x, window.y).size();
    UiSystem::Of(world).SetScreenSize(screen_);
  }
  GameObject* Find(const std::string& name) {
    GameObject* o = world_.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // The object's box in screen pixels.
  UiBox Box(const std::string& name) {
    GameObject* o = Find(name);
    if (!o) return {};
    UiCanvas* canvas = UiCanvas::Of(*o);
    float f = canvas->ScaleFactor(screen_);
    UiBox b = UiRect::CanvasBox(*o, canvas->CanvasSize(screen_));
    return {b.min * f, b.max * f};
  }
  bool Inside(const UiBox& b) const {
    return b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= screen_.x + 0.5f && b.max.y <= screen_.y + 0.5f;
  }
  glm::vec2 screen() const { return screen_; }

 private:
  World& world_;
  glm::vec2 screen_;
};

TEST(GamePlayHudTest, TutorialHintsPointAtTheirControlsAndCoverNone) {
  test::MissionWorld m;
  m.Load(1);
  m.AdvanceTo(19.0);  // the hand-over at 6 s, then every hint, 1.5 s apart
  for (glm::ivec2 window : kWindows) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    Hud hud(*m.world, window);
    UiBox overlay = hud.Box("TutorialPanel");
    EXPECT_TRUE(overlay.min.x <= 0.5f && overlay.min.y <= 0.5f && overlay.max.x >= hud.screen().x - 0.5f &&
                overlay.max.y >= hud.screen().y - 0.5f)
        << "the dark overlay ends at " << overlay.max.x << "x" << overlay.max.y;
    for (const char* c : kControls) {
      EXPECT_TRUE(UiRect::ShownOnScreen(hud.Find(c))) << c << " is not shown for its hint to point at";
      EXPECT_TRUE(hud.Inside(hud.Box(c))) << c;
    }
    for (const Pair& p : kHints) {
      SCOPED_TRACE(p.hint);
      ASSERT_TRUE(UiRect::ShownOnScreen(hud.Find(p.hint)));
      UiBox hint = hud.Box(p.hint), stem = hud.Box(std::string(p.hint) + "Pointer");
      EXPECT_TRUE(hud.Inside(hint));
      EXPECT_TRUE(Touch(stem, hint)) << "the stem leaves from the hint";
      EXPECT_TRUE(Overlap(stem, hud.Box(p.control))) << "the stem reaches " << p.control;
      for (const char* c : kControls) {
        EXPECT_FALSE(Overlap(hint, hud.Box(c))) << "covers " << c;
        if (std::string(c) != p.control) {
          EXPECT_FALSE(Overlap(stem, hud.Box(c))) << "the stem crosses " << c;
        }
      }
      for (const Pair& other : kHints) {
        if (&other == &p) continue;
        EXPECT_FALSE(Overlap(hint, hud.Box(other.hint))) << "covers " << other.hint;
        EXPECT_FALSE(Overlap(stem, hud.Box(other.hint))) << "the stem crosses " << other.hint;
      }
    }
    // The attack button shows only near the criminal; the tutorial shows
    // where it will appear.
    UiBox place = hud.Box("TutorialAttackButton"), attack = hud.Box("AttackButton");
    EXPECT_EQ(place.min, attack.min);
    EXPECT_EQ(place.max, attack.max);
  }
}

// The desktop's frame-time overlay finds a place clear of the HUD while a
// mission plays: not on the timer and the pause button, where the top left
// corner would put it.
TEST(GamePlayHudTest, FrameTimeOverlayFindsAPlaceClearOfTheHud) {
  test::MissionWorld m;
  m.Load(2);
  m.AdvanceTo(8.0);
  for (glm::ivec2 window : kWindows) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    Hud hud(*m.world, window);
    UiSystem& ui = UiSystem::Of(*m.world);
    UiBox place = ui.FreeCorner(*m.world, DesktopSession::OverlaySize(static_cast<int>(hud.screen().y)), 6.0f);
    EXPECT_TRUE(hud.Inside(place));
    for (const char* c : {"TimeText", "DistanceText", "PauseButton", "Joystick", "BarkButton", "MiniMap", "BannerSlot"})
      EXPECT_FALSE(Overlap(place, hud.Box(c))) << "covers " << c;
  }
}

}  // namespace
}  // namespace hl
