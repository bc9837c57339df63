// Hit tests and tap routing: topmost wins, panels shield what is under
// them, closed (scale 0) pop-ups and inactive objects take no tap, and
// screen points map through the canvas's scaling.
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// A menu with a play button in the middle and a pop-up (a full-screen
// shield image holding its own close button) over it.
struct Menu {
  std::vector<std::string> pressed;  // before the world, which outlives no journal
  World world;
  GameObject* canvas;
  GameObject* play;
  GameObject* popUp;
  GameObject* close;

  Menu() {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    play = Button("Play", canvas, {0, 0}, {300, 100});
    popUp = world.CreateObject("PopUp", canvas);
    popUp->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
    popUp->AddComponent<UiImage>();
    close = Button("Close", popUp, {0, 0}, {200, 80});
    popUp->transform.localScale = glm::vec3(0.0f);  // closed
  }

  GameObject* Button(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    GameObject* o = world.CreateObject(name, parent);
    o->AddComponent<UiRect>()->SetSize(size).SetPosition(at);
    o->AddComponent<UiImage>();
    o->AddComponent<UiButton>()->AddListener([this, name] { pressed.push_back(name); });
    return o;
  }

  std::string Hit(glm::vec2 p) {
    UiButton* b = UiSystem::Of(world).HitTest(world, p);
    return b ? b->gameObject()->name : "";
  }
};

constexpr glm::vec2 kMiddle{960.0f, 540.0f};

TEST(UiSystemTest, ClosedPopUpLetsTapsThroughAndAnOpenOneShieldsTheMenu) {
  Menu m;
  EXPECT_EQ(m.Hit(kMiddle), "Play");
  m.popUp->transform.localScale = glm::vec3(1.0f);
  EXPECT_EQ(m.Hit(kMiddle), "Close");
  EXPECT_EQ(m.Hit({960.0f, 650.0f}), "");  // on the shield, above the close button
  EXPECT_EQ(m.Hit({100.0f, 100.0f}), "");
  m.popUp->transform.localScale = glm::vec3(0.0f, 1.0f, 1.0f);  // flat on one axis is closed too
  EXPECT_EQ(m.Hit(kMiddle), "Play");
}

TEST(UiSystemTest, InactiveAndNonPressableButtonsTakeNoTap) {
  Menu m;
  m.play->GetComponent<UiButton>()->interactable = false;
  EXPECT_EQ(m.Hit(kMiddle), "");
  m.play->GetComponent<UiButton>()->interactable = true;
  m.play->SetActive(false);
  EXPECT_EQ(m.Hit(kMiddle), "");
  m.play->SetActive(true);
  m.canvas->SetActive(false);
  EXPECT_EQ(m.Hit(kMiddle), "");
  m.canvas->SetActive(true);
  // A label does not stop taps; a child's image belongs to its button.
  GameObject* label = m.world.CreateObject("Label", m.play);
  label->AddComponent<UiText>()->text = "PLAY";
  GameObject* icon = m.world.CreateObject("Icon", m.play);
  icon->AddComponent<UiRect>()->SetSize({50, 50});
  icon->AddComponent<UiImage>();
  EXPECT_EQ(m.Hit(kMiddle), "Play");
  EXPECT_EQ(m.Hit({960.0f + 140.0f, 540.0f}), "Play");
  EXPECT_EQ(m.Hit({960.0f + 160.0f, 540.0f}), "");
}

TEST(UiSystemTest, HigherSortingOrderCanvasIsOnTop) {
  Menu m;
  GameObject* overlay = m.world.CreateObject("Overlay");
  overlay->AddComponent<UiCanvas>()->sortingOrder = 5;
  m.Button("Banner", overlay, {0, 0}, {100, 100});
  EXPECT_EQ(m.Hit(kMiddle), "Banner");
  overlay->GetComponent<UiCanvas>()->sortingOrder = -1;
  EXPECT_EQ(m.Hit(kMiddle), "Play");
}

TEST(UiSystemTest, ScreenPointsMapThroughTheCanvasScale) {
  Menu m;
  UiSystem& ui = UiSystem::Of(m.world);
  ui.SetScreenSize({960.0f, 540.0f});
  m.play->GetComponent<UiRect>()->anchorMin = m.play->GetComponent<UiRect>()->anchorMax = {1.0f, 1.0f};
  m.play->GetComponent<UiRect>()->pivot = {1.0f, 1.0f};
  // Top-right corner, 300 by 100 canvas units: 150 by 50 pixels.
  EXPECT_EQ(m.Hit({950.0f, 530.0f}), "Play");
  EXPECT_EQ(m.Hit({800.0f, 530.0f}), "");
  EXPECT_EQ(m.Hit({950.0f, 480.0f}), "");
  auto items = ui.DrawList(m.world);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().object->name, "Play");  // the closed pop-up is not drawn
  EXPECT_EQ(items.size(), 1u);
}

// On a small screen the canvas scale leaves buttons under a fingertip; a
// minimum grows each one about its centre, its label and text with it, and
// only along the side that is short.
TEST(UiSystemTest, ButtonsUnderTheMinimumSizeGrowAboutTheirCentresWithTheirLabels) {
  Menu m;
  UiSystem& ui = UiSystem::Of(m.world);
  ui.SetScreenSize({960.0f, 540.0f});  // half the reference: 300 x 100 units are 150 x 50 pixels
  GameObject* pause = m.Button("Pause", m.canvas, {-600, 0}, {100, 100});
  m.Button("Big", m.canvas, {600, 0}, {300, 300});
  for (GameObject* owner : {m.play, pause}) {
    GameObject* label = m.world.CreateObject(owner->name + "Label", owner);
    label->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
    label->AddComponent<UiText>()->text = "x";
  }
  auto drawn = [&](const std::string& name) {
    for (const UiDrawItem& d : ui.DrawList(m.world))
      if (d.object->name == name) return d;
    ADD_FAILURE() << name << " is not drawn";
    return UiDrawItem{};
  };
  struct Case {
    const char* name;
    glm::vec2 centre, size;
    float text;
  };
  // A canvas grows its buttons when it allows it and a minimum is set
  // (kept out of its compact layout, which grows them anyway, by an
  // ordinary button of 160 units: 80 pixels here).
  UiCanvas* canvas = m.canvas->GetComponent<UiCanvas>();
  canvas->ordinaryButtonHeight = 160.0f;
  for (auto [minimum, allowed] : {std::pair{0.0f, true}, {80.0f, false}, {80.0f, true}}) {
    ui.SetMinimumButtonSize(minimum);
    canvas->growsSmallButtons = allowed;
    const bool grown = minimum > 0.0f && allowed;
    const Case cases[] = {
        {"Play", {480, 270}, {150, grown ? 80 : 50}, 1.0f},  // only the short side grows
        {"PlayLabel", {480, 270}, {150, grown ? 80 : 50}, 1.0f},
        {"Pause", {180, 270}, {grown ? 80 : 50, grown ? 80 : 50}, grown ? 1.6f : 1.0f},
        {"PauseLabel", {180, 270}, {grown ? 80 : 50, grown ? 80 : 50}, grown ? 1.6f : 1.0f},
        {"Big", {780, 270}, {150, 150}, 1.0f},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at a minimum of " + std::to_string(minimum) + (allowed ? "" : ", not allowed"));
      UiDrawItem d = drawn(c.name);
      if (!d.object) continue;
      EXPECT_NEAR(d.screenBox.center().x, c.centre.x, 0.01f);
      EXPECT_NEAR(d.screenBox.center().y, c.centre.y, 0.01f);
      EXPECT_NEAR(d.screenBox.size().x, c.size.x, 0.01f);
      EXPECT_NEAR(d.screenBox.size().y, c.size.y, 0.01f);
      EXPECT_NEAR(d.scale.y, c.text, 1e-4f);
    }
  }
  // The grown box is the one a finger presses.
  EXPECT_EQ(m.Hit({180.0f, 270.0f + 35.0f}), "Pause");
  EXPECT_EQ(m.Hit({480.0f, 270.0f - 35.0f}), "Play");
  // A pop-up scaling in keeps its button's proportions on the way: half
  // way, half the grown size, not the minimum again.
  m.popUp->transform.localScale = glm::vec3(0.5f);
  UiDrawItem close = drawn("Close");  // 200 x 80 units: 100 x 40 pixels at rest, 100 x 80 grown
  EXPECT_NEAR(close.screenBox.size().x, 50.0f, 0.01f);
  EXPECT_NEAR(close.screenBox.size().y, 40.0f, 0.01f);
}

// A canvas is compact when its ordinary button (96 units) would be drawn
// under the minimum: a phone's small screen, not a small window without a
// minimum. Compact, elements take their compact placements, moved alike by
// what moves them (a slide), and buttons grow even where the canvas does
// not ask for it.
TEST(UiSystemTest, CompactCanvasesTakeTheirPhoneLayoutWhereTheOrdinaryButtonIsUnderTheMinimum) {
  Menu m;
  UiSystem& ui = UiSystem::Of(m.world);
  // Bottom left in full, a tall one at the top right when compact.
  m.play->GetComponent<UiRect>()->SetCompact({1.0f, 1.0f}, {-200, -150}, {300, 200});
  GameObject* other = m.Button("Other", m.canvas, {0, -300}, {100, 60});  // no compact placement
  GameObject* extra = m.Button("Extra", m.canvas, {600, 0}, {200, 200});
  m.world.CreateObject("ExtraLabel", extra)->AddComponent<UiText>()->text = "more";
  extra->GetComponent<UiRect>()->HideWhenCompact();  // no room for it on a phone
  struct Case {
    glm::vec2 screen;
    float minimum;
    glm::vec2 playCentre, playSize, otherSize;
  };
  const Case cases[] = {
      {{1920, 1080}, 0.0f, {960, 540}, {300, 100}, {100, 60}},
      {{1920, 1080}, 96.0f, {960, 540}, {300, 100}, {100, 60}},  // 96 units are 96 pixels: not compact
      {{960, 540}, 0.0f, {480, 270}, {150, 50}, {50, 30}},       // a small window, no minimum
      {{960, 540}, 48.0f, {480, 270}, {150, 50}, {50, 30}},      // 96 units are 48 pixels: just enough
      {{960, 540}, 60.0f, {860, 465}, {150, 100}, {60, 60}},     // compact; the other button grows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " wide, minimum " + std::to_string(c.minimum));
    ui.SetScreenSize(c.screen);
    ui.SetMinimumButtonSize(c.minimum);
    const bool compact = c.minimum == 60.0f;
    int extras = 0;
    for (const UiDrawItem& d : ui.DrawList(m.world)) {
      if (d.object == extra || d.object->parent() == extra) ++extras;
      if (d.object == m.play) {
        EXPECT_NEAR(d.screenBox.center().x, c.playCentre.x, 0.01f);
        EXPECT_NEAR(d.screenBox.center().y, c.playCentre.y, 0.01f);
        EXPECT_NEAR(d.screenBox.size().x, c.playSize.x, 0.01f);
        EXPECT_NEAR(d.screenBox.size().y, c.playSize.y, 0.01f);
      } else if (d.object == other) {
        EXPECT_NEAR(d.screenBox.size().x, c.otherSize.x, 0.01f);
        EXPECT_NEAR(d.screenBox.size().y, c.otherSize.y, 0.01f);
      }
    }
    EXPECT_EQ(extras, compact ? 0 : 2);
    EXPECT_EQ(m.Hit(glm::vec2{960 + 600, 540} * (c.screen.x / 1920.0f)), compact ? "" : "Extra");
  }
  // A slide moves the compact placement as it moves the full one, and the
  // compact box is the one a finger presses.
  m.play->transform.localPosition.y -= 100.0f;
  EXPECT_EQ(m.Hit({860, 465 - 50}), "Play");
  EXPECT_EQ(m.Hit({480, 270}), "");
  m.play->transform.localPosition.y += 100.0f;
  EXPECT_EQ(m.Hit({860, 465}), "Play");
}

TEST(UiSystemTest, TapsAndPressEventsReachButtonsInTheFrame) {
  Menu m;
  m.world.input().Push({InputEvent::Kind::Tap, "", kMiddle.x, kMiddle.y});
  m.world.input().Push({InputEvent::Kind::Tap, "", 5.0f, 5.0f});
  m.world.input().Push({InputEvent::Kind::PressButton, "Close"});
  m.world.input().Push({InputEvent::Kind::PressButton, "Play"});
  m.world.Step(1.0 / 60);
  EXPECT_EQ(m.pressed, (std::vector<std::string>{"Play", "Play"}));
  EXPECT_EQ(UiSystem::Of(m.world).PressByName(m.world, "Close"), "\"Close\" is scaled to 0");
  EXPECT_EQ(UiSystem::Of(m.world).PressByName(m.world, "Nobody"), "no object named \"Nobody\"");
  EXPECT_EQ(UiSystem::Of(m.world).PressByName(m.world, "Canvas"), "\"Canvas\" has no button");
}

// The front end's overlay goes to the first free corner (lower left, lower
// right, upper left, upper right, then the middles of the bottom and top),
// stays where it was while that place is free, ignores screen-wide
// backdrops, and with nothing free takes the place that covers least.
TEST(UiSystemTest, FreeCornerAvoidsEveryElementOnScreen) {
  Menu m;  // the pop-up is closed; its full-screen shield would be a backdrop
  m.popUp->transform.localScale = glm::vec3(1.0f);
  m.close->SetActive(false);
  UiSystem& ui = UiSystem::Of(m.world);
  const glm::vec2 size{300, 100};
  auto corner = [&](glm::vec2 anchor, const std::string& name) {
    GameObject* o = m.world.CreateObject(name, m.canvas);
    o->AddComponent<UiRect>()->SetAnchors(anchor, anchor).SetSize({200, 200});
    o->AddComponent<UiImage>();
    return o;
  };
  EXPECT_EQ(ui.FreeCorner(m.world, size, 6).min, glm::vec2(6, 6)) << "the backdrop and the middle button leave it free";
  corner({0, 0}, "LowerLeft");
  EXPECT_EQ(ui.FreeCorner(m.world, size, 6).min, glm::vec2(1920 - 306, 6));
  UiBox upperLeft{{6, 1080 - 106}, {306, 1074}};
  EXPECT_EQ(ui.FreeCorner(m.world, size, 6, &upperLeft).min, upperLeft.min) << "an earlier place that is still free";
  GameObject* taken = corner({1, 0}, "LowerRight");
  corner({0, 1}, "UpperLeft");
  corner({1, 1}, "UpperRight");
  EXPECT_EQ(ui.FreeCorner(m.world, size, 6, &upperLeft).min, glm::vec2(810, 6)) << "the middle of the bottom edge";
  GameObject* bottom = corner({0.5f, 0}, "Bottom");
  corner({0.5f, 1}, "Top");
  // Nothing is free: the lower right, made small, is covered least.
  taken->GetComponent<UiRect>()->SetSize({20, 20});
  EXPECT_EQ(ui.FreeCorner(m.world, size, 6).min, glm::vec2(1920 - 306, 6));
  bottom->SetActive(false);
  EXPECT_EQ(ui.FreeCorner(m.world, size, 6).min, glm::vec2(810, 6));
}

// A tap on a button that is shown but switched off runs no click; the
// button tells its refused listeners, so a screen can keep the press.
TEST(UiSystemTest, ATapOnASwitchedOffButtonIsHeardAsRefused) {
  Menu m;
  int refused = 0;
  UiButton* play = m.play->GetComponent<UiButton>();
  play->AddRefusedListener([&refused] { ++refused; });
  play->interactable = false;
  m.world.input().Push({InputEvent::Kind::Tap, "", kMiddle.x, kMiddle.y});
  m.world.Step(1.0 / 60);
  EXPECT_TRUE(m.pressed.empty());
  EXPECT_EQ(refused, 1);
  // A hidden or closed button hears nothing.
  m.play->transform.localScale = glm::vec3(0.0f);
  EXPECT_FALSE(play->Press());
  EXPECT_EQ(refused, 1);
}

}  // namespace
}  // namespace hl
