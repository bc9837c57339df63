// The UI as painted: boxes flipped to a top-left origin, fill bars cut,
// pressed and disabled looks, closed pop-ups left out, readable text.
#include "platform/render/RenderUiPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

struct Fixture {
  World world;
  GameObject* canvas;
  RenderFrame frame;
  RenderUiPainter painter;

  Fixture() {
    UiSystem::Of(world).SetScreenSize({1920, 1080});
    frame.width = 1920;
    frame.height = 1080;
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
  }
  GameObject* Element(const char* name, glm::vec2 size, glm::vec2 at, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent ? parent : canvas);
    o->AddComponent<UiRect>()->SetSize(size).SetPosition(at);
    return o;
  }
  void Paint(const UiButton* pressed = nullptr) {
    frame.ui.clear();
    painter.Paint(world, pressed, frame);
  }
};

TEST(RenderUiPainterTest, FillBarIsCutAndFlippedToTopLeftOrigin) {
  Fixture f;
  // Anchored at the canvas's centre, 100 px above it (UI y runs up).
  auto* bar = f.Element("Bar", {400, 40}, {0, 100})->AddComponent<UiImage>();
  bar->fillMethod = UiImage::FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  f.Paint();
  ASSERT_EQ(f.frame.ui.size(), 1u);
  const RenderUiItem& item = f.frame.ui[0];
  EXPECT_FLOAT_EQ(item.rect.x, 960 - 200);
  EXPECT_FLOAT_EQ(item.rect.y, 540 - 100 - 20);
  EXPECT_FLOAT_EQ(item.rect.w, 100);
  EXPECT_FLOAT_EQ(item.uv.z, 0.25f);
}

// A picture in memory (a video frame, a downloaded icon) is painted in
// place of the sprite; one with no pixels yet leaves the sprite.
TEST(RenderUiPainterTest, ImagesShowTheirTextureBeforeTheirSprite) {
  Fixture f;
  auto* video = f.Element("Video", {320, 180}, {0, 0})->AddComponent<UiImage>();
  video->sprite = "/assets/still.png";
  auto tex = std::make_shared<RenderTexture>();
  video->texture = tex;
  f.Paint();
  ASSERT_EQ(f.frame.ui.size(), 1u);
  EXPECT_FALSE(f.frame.ui[0].texture);
  EXPECT_EQ(f.frame.ui[0].image, "/assets/still.png");
  tex->Set(RenderBitmap{2, 2, std::vector<uint8_t>(16, 200)});
  f.Paint();
  ASSERT_EQ(f.frame.ui.size(), 1u);
  EXPECT_EQ(f.frame.ui[0].texture.get(), tex.get());
}

// A button's face: the opaque item (its shadow and shine are translucent).
const RenderUiItem& Face(const RenderFrame& frame) {
  for (const RenderUiItem& i : frame.ui)
    if (i.colour.a >= 0.99f) return i;
  return frame.ui.at(0);
}

// A picture's place (a video, an icon still downloading) shows nothing, not
// a white box, until its picture has pixels; a plain image is a coloured box.
TEST(RenderUiPainterTest, PictureOnlyImagesWaitForTheirPicture) {
  Fixture f;
  GameObject* place = f.Element("Video", {320, 180}, {0, 0});
  auto* video = place->AddComponent<UiImage>();
  video->pictureOnly = true;
  place->AddComponent<UiButton>();  // a tappable video has no button face either
  f.Element("Panel", {100, 100}, {400, 0})->AddComponent<UiImage>();
  auto shows = [&](auto&& match) {
    return std::any_of(f.frame.ui.begin(), f.frame.ui.end(), match);
  };
  place->SetActive(false);
  f.Paint();
  const std::size_t panelOnly = f.frame.ui.size();  // the plain panel (with its shadow)
  place->SetActive(true);
  auto tex = std::make_shared<RenderTexture>();
  video->texture = tex;  // a player's texture before its first frame
  f.Paint();
  EXPECT_EQ(f.frame.ui.size(), panelOnly) << "nothing drawn for the waiting picture";
  tex->Set(RenderBitmap{2, 2, std::vector<uint8_t>(16, 200)});
  f.Paint();
  EXPECT_TRUE(shows([&](const RenderUiItem& i) { return i.texture.get() == tex.get(); }));
  video->texture = nullptr;
  video->sprite = "/assets/still.png";
  f.Paint();
  EXPECT_TRUE(shows([&](const RenderUiItem& i) { return i.image == "/assets/still.png"; })) << "a picture file shows too";
}

TEST(RenderUiPainterTest, ButtonLooksPressedAndDisabledAndClosedPopUpsVanish) {
  Fixture f;
  GameObject* b = f.Element("Play", {200, 100}, {0, 0});
  b->AddComponent<UiImage>()->color = {1, 1, 1, 1};
  auto* button = b->AddComponent<UiButton>();
  f.Paint();
  RenderUiItem normal = Face(f.frame);
  EXPECT_GT(normal.radius, 0.0f);  // rounded
  f.Paint(button);
  RenderUiItem pressed = Face(f.frame);
  EXPECT_LT(pressed.colour.r, normal.colour.r);
  EXPECT_LT(pressed.rect.w, normal.rect.w);
  button->interactable = false;
  f.world.StepFrames(30, 1.0 / 60.0);  // past the spring back
  f.Paint(button);  // a disabled button never looks pressed
  EXPECT_EQ(Face(f.frame).rect.w, normal.rect.w);
  EXPECT_LT(Face(f.frame).colour.r, normal.colour.r);

  GameObject* popUp = f.Element("PopUp", {600, 400}, {0, 0});
  popUp->AddComponent<UiImage>();
  f.Element("Label", {300, 60}, {0, 0}, popUp)->AddComponent<UiText>()->text = "Paused";
  popUp->transform.localScale = {0, 0, 1};
  f.Paint();
  for (const RenderUiItem& i : f.frame.ui) {
    EXPECT_LE(i.rect.w, 210.0f) << "only the button is drawn";
    EXPECT_NE(i.kind, RenderUiItem::Kind::Text);
  }
}

// A press sinks the face in over a few frames and springs it back after
// the release; each panel and button casts a soft shadow.
TEST(RenderUiPainterTest, PressAnimatesInAndOutAndPanelsCastShadows) {
  Fixture f;
  GameObject* b = f.Element("Play", {200, 100}, {0, 0});
  b->AddComponent<UiImage>()->color = {1, 1, 1, 1};
  auto* button = b->AddComponent<UiButton>();
  auto width = [&](const UiButton* held) {
    f.Paint(held);
    return Face(f.frame).rect.w;
  };
  const float rest = width(nullptr);
  bool shadowed = false;
  for (const RenderUiItem& i : f.frame.ui) shadowed |= i.softness > 0.0f && i.colour.a > 0.0f && i.colour.r == 0.0f;
  EXPECT_TRUE(shadowed);
  const float first = width(button);
  f.world.StepFrames(2, 1.0 / 60.0);
  const float held = width(button);
  EXPECT_LT(first, rest);
  EXPECT_LT(held, first);  // still sinking
  f.world.StepFrames(1, 1.0 / 60.0);
  const float released = width(nullptr);
  EXPECT_GT(released, held);
  EXPECT_LT(released, rest);  // on its way back
  f.world.StepFrames(20, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(width(nullptr), rest);
}

// Controls carry icons by name; a label shares the face with its icon and
// keeps a margin; stars are drawn, lit as the text says.
TEST(RenderUiPainterTest, ControlsShowTheirIconsAndStarsAreDrawn) {
  Fixture f;
  auto button = [&](const char* name, const char* label) {
    GameObject* b = f.Element(name, {220, 220}, {0, 0});
    b->AddComponent<UiImage>()->color = {1, 0.8f, 0.1f, 1};
    b->AddComponent<UiButton>();
    GameObject* l = f.Element((std::string(name) + "Label").c_str(), {220, 220}, {0, 0}, b);
    l->AddComponent<UiText>()->text = label;
    return b;
  };
  button("BarkButton", "BARK");
  button("PauseButton", "II");
  GameObject* stars = f.Element("Stars", {220, 44}, {0, 300});
  stars->AddComponent<UiText>()->text = "\u2605\u2605\u2606";
  f.Paint();
  std::vector<std::string> icons;
  std::vector<std::string> texts;
  for (const RenderUiItem& i : f.frame.ui) {
    if (i.kind == RenderUiItem::Kind::Image && !i.image.empty()) icons.push_back(i.image);
    if (i.kind == RenderUiItem::Kind::Text) {
      texts.push_back(i.text);
      EXPECT_LT(i.rect.w, 220.0f) << i.text << ": a label keeps a margin";
      EXPECT_LT(i.rect.h, 120.0f) << i.text << ": under its icon";
    }
  }
  EXPECT_EQ(icons, (std::vector<std::string>{"icon:bark", "icon:pause", "icon:star", "icon:star", "icon:star-empty"}));
  EXPECT_EQ(texts, std::vector<std::string>{"BARK"});  // the pause icon stands alone
}

TEST(RenderUiPainterTest, TextFollowsCanvasScaleAndStaysReadable) {
  Fixture f;
  auto* text = f.Element("Label", {600, 80}, {0, 0})->AddComponent<UiText>();
  text->text = "Mission complete";
  text->fontSize = 40;
  f.frame.width = 960;
  f.frame.height = 540;
  UiSystem::Of(f.world).SetScreenSize({960, 540});
  f.Paint();
  ASSERT_EQ(f.frame.ui.size(), 1u);
  EXPECT_FLOAT_EQ(f.frame.ui[0].fontSize, 20.0f);  // half-size window, half-size text
  UiSystem::Of(f.world).SetScreenSize({192, 108});
  f.frame.width = 192;
  f.frame.height = 108;
  f.Paint();
  EXPECT_FLOAT_EQ(f.frame.ui.at(0).fontSize, RenderUiPainter::kMinFontPixels);
}

TEST(RenderUiPainterTest, VisibleToastIsPainted) {
  Fixture f;
  Toasts::Of(f.world).Show("Reward collected");
  f.Paint();
  bool found = false;
  for (const RenderUiItem& i : f.frame.ui) found |= i.kind == RenderUiItem::Kind::Text && i.text == "Reward collected";
  EXPECT_TRUE(found);
}

TEST(RenderUiPainterTest, FadeCoversRampOnTheScaledClockAndRestartWhenShownAgain) {
  Fixture f;
  GameObject* in = f.Element("BlackIn", {1920, 1080}, {0, 0});
  in->AddComponent<UiImage>()->color = {0, 0, 0, 1};
  GameObject* out = f.Element("BlackOut", {1920, 1080}, {0, 0});
  out->AddComponent<UiImage>()->color = {0, 0, 0, 0.6f};
  out->SetActive(false);
  auto alphaOf = [&](const char* name) {
    f.Paint();
    GameObject* o = f.world.FindObject(name);
    for (std::size_t i = 0; i < f.frame.ui.size(); ++i)
      if (f.frame.ui[i].rect.w == 1920 && o->activeSelf()) return f.frame.ui[i].colour.a;
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(alphaOf("BlackIn"), 0.0f);  // just shown: still clear
  f.world.StepFrames(45, 1.0 / 60.0);          // half of the fade
  EXPECT_NEAR(alphaOf("BlackIn"), 0.5f, 0.02f);
  f.world.StepFrames(60, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(alphaOf("BlackIn"), 1.0f);  // holds at its own colour

  in->SetActive(false);
  out->SetActive(true);
  EXPECT_NEAR(alphaOf("BlackOut"), 0.6f, 1e-4f);  // starts from its own colour
  f.world.StepFrames(54, 1.0 / 60.0);
  EXPECT_NEAR(alphaOf("BlackOut"), 0.0f, 1e-4f);
  f.world.time().SetScale(0.0f);  // a paused game holds a fade where it is
  out->SetActive(false);
  f.Paint();
  in->SetActive(true);
  EXPECT_FLOAT_EQ(alphaOf("BlackIn"), 0.0f);
  f.world.StepFrames(60, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(alphaOf("BlackIn"), 0.0f);
}

}  // namespace
}  // namespace hl
