// Layout in canvas units of a 1920 x 1080 screen: title on top, the
// promotion's place in the middle, tip, bar and continue control below.
#include "scenes/LoadingWindow.h"

#include "loading/LoadingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "scenes/SceneUi.h"

namespace hl {

using namespace sceneui;

// Supplies the default tips and builds the hidden loading cover. The builder creates the widgets
// under one window object, then hands pointers to them to the LoadingManager, which drives them
// from then on. The same pointers go back to the caller, except the title, which only the loader
// receives.
std::vector<std::string> DefaultLoadingTips() {
  return {
      "Tip: bark to make a criminal run the other way.",
      "Tip: follow the arrow; the map shows where he is.",
      "Tip: attack only when the criminal is right in front of you.",
      "Tip: a found bag goes to the officer, not the policeman.",
      "Tip: finish missions quickly to earn more stars.",
      "Tip: spend your xp on a faster dog in the garage.",
  };
}

LoadingWindowParts BuildLoadingWindow(Scene& scene, LoadingManager& loader, std::vector<std::string> tips) {
  LoadingWindowParts parts;
  const glm::vec2 center{0.5f, 0.5f}, top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
  // Above the HUD and its fades.
  GameObject* canvas = Canvas(scene, "LoadingCanvas", 20);
  // Everything below hangs under this one object, so a single SetActive shows or hides it all.
  GameObject* window = Stretched(scene, canvas, "LoadingWindow");
  Image(window, {0.03f, 0.04f, 0.08f, 1.0f});
  UiText* title = Text(Element(scene, window, "LoadingTitle", top, {0, -110}, {1200, 120}),
                       LoadingManager::kLoadingTitle, 80.0f);

  GameObject* promo = Element(scene, window, "LoadingPromotion", center, {0, 90}, {960, 540});
  Image(promo, {1.0f, 1.0f, 1.0f, 0.06f})->raycastTarget = false;

  GameObject* tip = Element(scene, window, "TipText", bottom, {0, 330}, {1600, 90});
  parts.tip = Text(tip, "", 42.0f);

  GameObject* back = Element(scene, window, "LoadingBarBack", bottom, {0, 240}, {1200, 40});
  Image(back, {1.0f, 1.0f, 1.0f, 0.2f})->raycastTarget = false;
  // A child of the 1200-unit track, so a fill of 0.5 covers 600 units.
  GameObject* bar = Stretched(scene, back, "LoadingBar");
  parts.bar = Image(bar, kButton);
  parts.bar->raycastTarget = false;
  parts.bar->fillMethod = UiImage::FillMethod::Horizontal;
  parts.bar->SetFillAmount(0.0f);

  // The press is bound by operation name, so this string must match the one LoadingManager answers
  // to.
  parts.continueButton =
      Button(scene, window, "LoadButton", "CONTINUE", bottom, {0, 120}, {420, 120}, &loader, "SwitchScene");
  // Centred at 115 and 150 tall, it spans 40 to 190 and stays below the bar's track, which starts
  // at 220.
  Compact(parts.continueButton->gameObject(), bottom, {0, 115}, {420, 150});  // a phone's fingertip
  // Starts locked, so a tap cannot switch scenes before loading is done.
  parts.continueButton->interactable = false;

  window->SetActive(false);
  parts.window = window;
  parts.promotionPlace = promo;

  loader.loadingBar = parts.bar;
  loader.LoadButton = parts.continueButton;
  loader.LoadingWindow = window;
  // Moved, so `tips` must not be read after this line.
  loader.TipStrings = std::move(tips);
  loader.TipText = parts.tip;
  loader.TitleText = title;
  return parts;
}

}  // namespace hl
