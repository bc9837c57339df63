// Desktop events to the world: keys and the joystick to the touch axes,
// clicks to buttons, Escape to the back key.
#include "platform/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/World.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/TouchAxes.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

constexpr int kW = 1920, kH = 1080;

DesktopEvent Key(DesktopKey k, bool down) {
  DesktopEvent e;
  e.kind = down ? DesktopEvent::Kind::KeyDown : DesktopEvent::Kind::KeyUp;
  e.key = k;
  return e;
}

DesktopEvent Pointer(DesktopEvent::Kind kind, float x, float y) {
  DesktopEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

struct Fixture {
  int clicks = 0;
  World world;
  DesktopInput input;
  UiButton* button = nullptr;

  Fixture() {
    UiSystem::Of(world).SetScreenSize({kW, kH});
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    // A 200 x 100 button whose centre is 300 px right of the screen centre.
    GameObject* b = world.CreateObject("Play", canvas);
    b->AddComponent<UiRect>()->SetSize({200, 100}).SetPosition({300, 0});
    b->AddComponent<UiImage>();
    button = b->AddComponent<UiButton>();
    button->AddListener([this] { ++clicks; });
  }
  void Feed(std::vector<DesktopEvent> events) {
    input.Apply(world, events, kW, kH);
    world.Step(1.0 / 60.0);
  }
  glm::vec2 Axes() {
    return {TouchAxes::GetAxis(world, TouchAxes::kHorizontal), TouchAxes::GetAxis(world, TouchAxes::kVertical)};
  }
};

TEST(DesktopInputTest, KeysSetTouchAxesAndOppositeKeysCancel) {
  Fixture f;
  f.Feed({Key(DesktopKey::W, true), Key(DesktopKey::Right, true)});
  EXPECT_EQ(f.Axes(), (glm::vec2{1, 1}));
  f.Feed({Key(DesktopKey::Down, true)});
  EXPECT_EQ(f.Axes(), (glm::vec2{1, 0}));
  f.Feed({Key(DesktopKey::W, false), Key(DesktopKey::Right, false), Key(DesktopKey::A, true)});
  EXPECT_EQ(f.Axes(), (glm::vec2{-1, -1}));
  f.Feed({Key(DesktopKey::A, false), Key(DesktopKey::Down, false)});
  EXPECT_EQ(f.Axes(), (glm::vec2{0, 0}));
}

TEST(DesktopInputTest, EscapeIsTheBackKeyForOneFrameAndF3TogglesOverlay) {
  Fixture f;
  f.Feed({Key(DesktopKey::Escape, true), Key(DesktopKey::F3, true)});
  EXPECT_TRUE(TouchAxes::BackKeyDown(f.world));
  EXPECT_TRUE(f.input.overlayVisible());
  f.Feed({Key(DesktopKey::Escape, false), Key(DesktopKey::F3, false)});
  EXPECT_FALSE(TouchAxes::BackKeyDown(f.world));
  f.Feed({Key(DesktopKey::F3, true)});
  EXPECT_FALSE(f.input.overlayVisible());
}

TEST(DesktopInputTest, ClickPressesButtonOnReleaseOverItOnly) {
  using K = DesktopEvent::Kind;
  Fixture f;
  const float bx = kW / 2.0f + 300, by = kH / 2.0f;  // window pixels, y down
  f.Feed({Pointer(K::PointerDown, bx, by)});
  EXPECT_EQ(f.clicks, 0);
  EXPECT_EQ(f.input.pressedButton(f.world), f.button);  // drawn pressed while held
  f.Feed({Pointer(K::PointerUp, bx + 20, by + 10)});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.input.pressedButton(f.world), nullptr);

  // Sliding off before letting go cancels, as on a phone.
  f.Feed({Pointer(K::PointerDown, bx, by), Pointer(K::PointerMove, bx + 400, by)});
  EXPECT_EQ(f.input.pressedButton(f.world), nullptr);
  f.Feed({Pointer(K::PointerUp, bx + 400, by)});
  EXPECT_EQ(f.clicks, 1);

  // A click that misses every button presses nothing.
  f.Feed({Pointer(K::PointerDown, 10, 10), Pointer(K::PointerUp, 10, 10)});
  EXPECT_EQ(f.clicks, 1);
  // The tap went through the journal, so a run can be replayed.
  int taps = 0;
  for (const JournalEntry& j : f.world.input().Journal()) taps += j.event.kind == InputEvent::Kind::Tap;
  EXPECT_EQ(taps, 1);
}

// A portrait window shows the game in a landscape band with bars above and
// below: a click is read in the band's own pixels, so it lands on the
// button drawn there, and a click in a bar reaches nothing.
TEST(DesktopInputTest, ClicksInABoxedPictureAreReadInItsOwnPixels) {
  using K = DesktopEvent::Kind;
  Fixture f;
  const ScreenViewport area = ScreenFit::Fit(450, 800);
  ASSERT_GT(area.y, 0);
  UiSystem::Of(f.world).SetScreenSize(area.size());
  // The button's centre in the band: 300 of 1920 reference units right of
  // its middle; in the window, the band starts `area.y` pixels down.
  const float scale = static_cast<float>(area.width) / kW;
  const float bx = area.width / 2.0f + 300 * scale, by = area.height / 2.0f;
  auto feed = [&](std::vector<DesktopEvent> events) {
    DesktopInput::ToPictureArea(events, area);
    f.input.Apply(f.world, events, area.width, area.height);
    f.world.Step(1.0 / 60.0);
  };
  feed({Pointer(K::PointerDown, bx, by + area.y), Pointer(K::PointerUp, bx, by + area.y)});
  EXPECT_EQ(f.clicks, 1);
  feed({Pointer(K::PointerDown, bx, by), Pointer(K::PointerUp, bx, by)});  // the band's pixels read as the window's
  EXPECT_EQ(f.clicks, 1) << "that point lies in the bar above the band";
  std::vector<DesktopEvent> resized(1);
  resized[0].kind = K::Resized;
  resized[0].width = 450;
  resized[0].height = 800;
  DesktopInput::ToPictureArea(resized, area);
  EXPECT_EQ(resized[0].width, area.width);
  EXPECT_EQ(resized[0].height, area.height);
}

TEST(DesktopInputTest, JoystickDragSetsAxesClampedAndReleaseCentres) {
  using K = DesktopEvent::Kind;
  Fixture f;
  f.input.SetJoystickShown(true);
  glm::vec2 c = DesktopInput::DefaultJoystickCentre(kW, kH);
  float r = DesktopInput::DefaultJoystickRadius(kW, kH);
  f.Feed({Pointer(K::PointerDown, c.x, c.y), Pointer(K::PointerMove, c.x + r / 2, c.y)});
  EXPECT_NEAR(f.Axes().x, 0.5f, 1e-4f);
  EXPECT_NEAR(f.Axes().y, 0.0f, 1e-4f);
  f.Feed({Pointer(K::PointerMove, c.x, c.y - 3 * r)});  // far up: full forward
  EXPECT_NEAR(f.Axes().x, 0.0f, 1e-4f);
  EXPECT_NEAR(f.Axes().y, 1.0f, 1e-4f);
  // The stick wins over keys while held; letting go hands back to the keys.
  f.Feed({Key(DesktopKey::A, true)});
  EXPECT_NEAR(f.Axes().y, 1.0f, 1e-4f);
  f.Feed({Pointer(K::PointerUp, c.x, c.y - 3 * r)});
  EXPECT_EQ(f.Axes(), (glm::vec2{-1, 0}));

  // Without a steering scene the same press is not a joystick.
  Fixture g;
  g.Feed({Pointer(K::PointerDown, c.x, c.y), Pointer(K::PointerMove, c.x + r / 2, c.y)});
  EXPECT_EQ(g.Axes(), (glm::vec2{0, 0}));
}

// Two thumbs: one holds the stick while the other taps a button; neither
// finger's moves or release disturbs what the other holds.
TEST(DesktopInputTest, OneFingerSteersWhileAnotherTapsAButton) {
  using K = DesktopEvent::Kind;
  Fixture f;
  f.input.SetJoystickShown(true);
  glm::vec2 c = DesktopInput::DefaultJoystickCentre(kW, kH);
  float r = DesktopInput::DefaultJoystickRadius(kW, kH);
  auto finger = [](DesktopEvent e, long long id) {
    e.pointer = id;
    return e;
  };
  const float bx = kW / 2.0f + 300, by = kH / 2.0f;
  // A thumb lands off the pad's centre and, pushed forward, drifts a little
  // sideways: still straight ahead.
  f.Feed({finger(Pointer(K::PointerDown, c.x - r * 0.4f, c.y + r * 0.3f), 1),
          finger(Pointer(K::PointerMove, c.x - r * 0.32f, c.y - r * 0.7f), 1)});
  EXPECT_EQ(f.Axes().x, 0.0f);
  f.Feed({finger(Pointer(K::PointerDown, bx, by), 2), finger(Pointer(K::PointerMove, bx + 20, by), 2)});
  EXPECT_NEAR(f.Axes().y, 1.0f, 0.01f) << "the second finger must not move the stick";
  f.Feed({finger(Pointer(K::PointerUp, bx + 20, by), 2)});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_NEAR(f.Axes().y, 1.0f, 0.01f) << "lifting the second finger keeps the stick held";
  f.Feed({finger(Pointer(K::PointerMove, c.x + r * 0.6f, c.y + r * 0.3f), 1)});  // right of where it landed
  EXPECT_NEAR(f.Axes().x, 1.0f, 1e-4f);
  // A second finger on the stick's base while it is held is no second stick.
  f.Feed({finger(Pointer(K::PointerDown, c.x, c.y), 3), finger(Pointer(K::PointerUp, c.x, c.y), 3)});
  EXPECT_NEAR(f.Axes().x, 1.0f, 1e-4f);
  f.Feed({finger(Pointer(K::PointerUp, c.x + r * 0.6f, c.y + r * 0.3f), 1)});
  EXPECT_EQ(f.Axes(), (glm::vec2{0, 0}));
}

// A small button is pressed by a finger that lands just beside it, within
// the touch target; the mouse keeps to the drawn box, a covered button is
// out of reach, and of two targets the nearer button wins.
TEST(DesktopInputTest, FingersPressSmallButtonsWithinTheirTouchTarget) {
  using K = DesktopEvent::Kind;
  Fixture f;
  f.input.SetMinimumTouchTarget(160);
  auto finger = [](DesktopEvent e) {
    e.pointer = 1;
    return e;
  };
  // The 200 x 100 button centred at (1260, 540): a target 200 x 160.
  const float bx = kW / 2.0f + 300, by = kH / 2.0f;
  f.Feed({finger(Pointer(K::PointerDown, bx, by + 75)), finger(Pointer(K::PointerUp, bx, by + 75))});
  EXPECT_EQ(f.clicks, 1) << "25 px below the drawn box is inside the target";
  f.Feed({finger(Pointer(K::PointerDown, bx, by + 85)), finger(Pointer(K::PointerUp, bx, by + 85))});
  EXPECT_EQ(f.clicks, 1) << "past the target";
  f.Feed({Pointer(K::PointerDown, bx, by + 75), Pointer(K::PointerUp, bx, by + 75)});
  EXPECT_EQ(f.clicks, 1) << "the mouse keeps to the drawn box";

  // A second small button just above the first: each finger gets the nearer.
  GameObject* canvas = f.world.FindObject("Canvas");
  GameObject* other = f.world.CreateObject("Other", canvas);
  other->AddComponent<UiRect>()->SetSize({200, 40}).SetPosition({300, 90});
  other->AddComponent<UiImage>();
  int others = 0;
  other->AddComponent<UiButton>()->AddListener([&] { ++others; });
  f.Feed({finger(Pointer(K::PointerDown, bx, by - 62)), finger(Pointer(K::PointerUp, bx, by - 62))});
  EXPECT_EQ(others, 1);
  EXPECT_EQ(f.clicks, 1);

  // Under a cover the button cannot be reached, however near the finger.
  GameObject* cover = f.world.CreateObject("Cover", canvas);
  cover->AddComponent<UiRect>()->SetSize({400, 400}).SetPosition({300, 0});
  cover->AddComponent<UiImage>();
  f.Feed({finger(Pointer(K::PointerDown, bx, by + 75)), finger(Pointer(K::PointerUp, bx, by + 75))});
  EXPECT_EQ(f.clicks, 1);
}

// The pad a thumb can take: the scene's "Joystick" image, and none while
// something that catches taps lies over its centre (a panel sliding away
// over it); a picture that lets taps through leaves it in reach.
TEST(DesktopInputTest, ThePadIsOutOfReachWhileATapCatcherCoversItsCentre) {
  Fixture f;
  GameObject* canvas = f.world.FindObject("Canvas");
  EXPECT_FALSE(DesktopInput::ReachablePad(f.world, kH)) << "no pad in the scene";
  GameObject* pad = f.world.CreateObject("Joystick", canvas);
  pad->AddComponent<UiRect>()->SetSize({200, 200}).SetPosition({-700, -300});  // centre (260, 840) from the top
  pad->AddComponent<UiImage>();
  std::optional<RenderRect> box = DesktopInput::ReachablePad(f.world, kH);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->x + box->w / 2, 260.0f, 1e-3f);
  EXPECT_NEAR(box->y + box->h / 2, 840.0f, 1e-3f);

  GameObject* glass = f.world.CreateObject("Glass", canvas);
  glass->AddComponent<UiRect>()->SetSize({400, 400}).SetPosition({-700, -300});
  glass->AddComponent<UiImage>()->raycastTarget = false;
  EXPECT_TRUE(DesktopInput::ReachablePad(f.world, kH)) << "taps go through";
  GameObject* panel = f.world.CreateObject("Panel", canvas);
  panel->AddComponent<UiRect>()->SetSize({400, 400}).SetPosition({-650, -250});
  panel->AddComponent<UiImage>();
  EXPECT_FALSE(DesktopInput::ReachablePad(f.world, kH)) << "a panel over the pad's centre";
  panel->transform.localPosition.x = -300;  // slid on, past the centre
  EXPECT_TRUE(DesktopInput::ReachablePad(f.world, kH));
}

TEST(DesktopInputTest, SceneJoystickPadMovesTheStickAndDrawsOnlyTheKnob) {
  using K = DesktopEvent::Kind;
  Fixture f;
  f.input.SetJoystickShown(true);
  f.input.SetJoystickArea(RenderRect{1500, 600, 200, 200});  // centre (1600, 700), radius 100
  f.Feed({Pointer(K::PointerDown, 1600, 700), Pointer(K::PointerMove, 1600, 750)});
  EXPECT_NEAR(f.Axes().y, -0.5f, 1e-4f);  // dragged down: backwards
  RenderFrame frame;
  frame.width = kW;
  frame.height = kH;
  f.input.PaintJoystick(frame);
  ASSERT_EQ(frame.ui.size(), 1u);
  EXPECT_NEAR(frame.ui[0].rect.x + frame.ui[0].rect.w / 2, 1600.0f, 1e-3f);
}

TEST(DesktopInputTest, DraggingASliderSetsItsValueFromThePointer) {
  using K = DesktopEvent::Kind;
  Fixture f;
  GameObject* canvas = f.world.FindObject("Canvas");
  // 400 px wide, centred 200 px below the screen centre.
  GameObject* o = f.world.CreateObject("MusicVolume", canvas);
  o->AddComponent<UiRect>()->SetSize({400, 40}).SetPosition({0, -200});
  auto* slider = o->AddComponent<UiSlider>();
  std::vector<float> heard;
  slider->AddValueListener([&](float v) { heard.push_back(v); });
  const float left = kW / 2.0f - 200, y = kH / 2.0f + 200;
  f.Feed({Pointer(K::PointerDown, left + 100, y)});
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  f.Feed({Pointer(K::PointerMove, left + 1000, y)});  // past the end: held at the maximum
  EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
  f.Feed({Pointer(K::PointerUp, left + 1000, y), Pointer(K::PointerMove, left, y)});
  EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);  // released: moving no longer drags
  EXPECT_EQ(heard.size(), 2u);
  slider->interactable = false;
  f.Feed({Pointer(K::PointerDown, left + 100, y)});
  EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
}

struct PauseProbe : Component {
  HL_COMPONENT(PauseProbe)
 public:
  std::vector<bool>* heard = nullptr;
  void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};

TEST(DesktopInputTest, MinimisingPausesOnceAndFocusLossReleasesHeldKeys) {
  std::vector<bool> heard;
  Fixture f;
  f.world.CreateObject("Probe")->AddComponent<PauseProbe>()->heard = &heard;
  DesktopEvent hidden, shown, lost;
  hidden.kind = DesktopEvent::Kind::Hidden;
  shown.kind = DesktopEvent::Kind::Shown;
  lost.kind = DesktopEvent::Kind::FocusLost;
  f.Feed({hidden, hidden});
  f.Feed({shown, shown});
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  f.Feed({Key(DesktopKey::W, true)});
  EXPECT_EQ(f.Axes().y, 1.0f);
  f.Feed({lost});
  EXPECT_EQ(f.Axes().y, 0.0f);
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

// The mission's action buttons, as the play command binds them.
struct ActionKeys {
  Fixture f;
  std::map<std::string, int> presses;
  std::map<std::string, UiButton*> buttons;

  ActionKeys() {
    GameObject* canvas = f.world.FindObject("Canvas");
    float x = -600;
    for (const char* name : {"AttackButton", "BarkButton", "PickBagButton"}) {
      GameObject* b = f.world.CreateObject(name, canvas);
      b->AddComponent<UiRect>()->SetSize({150, 150}).SetPosition({x += 200, -300});
      b->AddComponent<UiImage>();
      buttons[name] = b->AddComponent<UiButton>();
      std::string n = name;
      buttons[name]->AddListener([this, n] { ++presses[n]; });
    }
    f.input.BindKey(DesktopKey::Space, {"AttackButton", "BarkButton"});
    f.input.BindKey(DesktopKey::E, {"PickBagButton"});
  }
  void Tap(DesktopKey k) { f.Feed({Key(k, true), Key(k, false)}); }
};

TEST(DesktopInputTest, SpaceAttacksWhenTheAttackButtonIsShownElseBarks) {
  ActionKeys k;
  k.Tap(DesktopKey::Space);
  EXPECT_EQ(k.presses["AttackButton"], 1);
  EXPECT_EQ(k.presses["BarkButton"], 0);

  k.buttons["AttackButton"]->gameObject()->SetActive(false);
  k.Tap(DesktopKey::Space);
  EXPECT_EQ(k.presses["AttackButton"], 1);
  EXPECT_EQ(k.presses["BarkButton"], 1);

  // Held down, the key repeats without pressing again.
  DesktopEvent repeat = Key(DesktopKey::Space, true);
  repeat.repeat = true;
  k.f.Feed({Key(DesktopKey::Space, true), repeat, repeat, Key(DesktopKey::Space, false)});
  EXPECT_EQ(k.presses["BarkButton"], 2);

  // A switched-off bark button refuses the key as it would a finger.
  k.buttons["BarkButton"]->interactable = false;
  k.Tap(DesktopKey::Space);
  EXPECT_EQ(k.presses["BarkButton"], 2);
  EXPECT_EQ(k.presses["AttackButton"], 1);
}

TEST(DesktopInputTest, EPicksUpOnlyWhenThePickUpButtonIsShownAndUncovered) {
  ActionKeys k;
  k.buttons["PickBagButton"]->gameObject()->SetActive(false);
  k.Tap(DesktopKey::E);
  EXPECT_EQ(k.presses["PickBagButton"], 0);

  k.buttons["PickBagButton"]->gameObject()->SetActive(true);
  k.Tap(DesktopKey::E);
  EXPECT_EQ(k.presses["PickBagButton"], 1);
  EXPECT_EQ(k.presses["BarkButton"] + k.presses["AttackButton"], 0);

  // A pop-up's button over it takes the finger, so the key does nothing.
  GameObject* cover = k.f.world.CreateObject("Cover", k.f.world.FindObject("Canvas"));
  cover->AddComponent<UiRect>()->SetSize({300, 300}).SetPosition({0, -300});
  cover->AddComponent<UiImage>();
  int coverPresses = 0;
  cover->AddComponent<UiButton>()->AddListener([&] { ++coverPresses; });
  k.Tap(DesktopKey::E);
  EXPECT_EQ(k.presses["PickBagButton"], 1);
  EXPECT_EQ(coverPresses, 0);
}

}  // namespace
}  // namespace hl
