// HUD layout in canvas units of a 1920 x 1080 screen. Pop-up panels start
// at scale 0 (PlayUI scales them), full panels start inactive, the two
// slide-in images wait off screen.
#include "scenes/GamePlayHud.h"

#include <string>

#include <glm/common.hpp>

#include "menu/FiveStarRateUs.h"
#include "mission/BubbleFast.h"
#include "mission/PlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/MinimapOverlay.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "scenes/FiveStarRateUsUi.h"
#include "scenes/SceneUi.h"

namespace hl {
namespace {

using sceneui::Element;
using sceneui::Image;
using sceneui::Stretched;
using sceneui::Text;

const glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.88f};
const glm::vec4 kButton{0.95f, 0.75f, 0.1f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

UiButton* Button(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, PlayUI* ui, const char* op) {
  GameObject* o = Element(scene, parent, name, anchor, position, size);
  Image(o, kButton);
  auto* b = o->AddComponent<UiButton>();
  b->AddOperation(ui, op);
  Text(Stretched(scene, o, name + "Label"), label, 40.0f, {0.1f, 0.1f, 0.1f, 1.0f});
  return b;
}

GameObject* PopUp(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size, const std::string& hint) {
  GameObject* o = Element(scene, parent, name, anchor, position, size);
  Image(o, kPanel);
  if (!hint.empty()) Text(Stretched(scene, o, name + "Text"), hint, 32.0f);
  o->transform.localScale = glm::vec3{0.0f};
  return o;
}

constexpr glm::vec2 kReference{1920.0f, 1080.0f};
constexpr float kStemWidth = 14.0f;

// A tutorial hint: a pop-up at `box` of the reference screen, anchored at
// `anchor`, and a stem from its nearest edge to `target`, a point inside the
// control it explains. The stem is the hint's child, so it opens and closes
// with it.
GameObject* Hint(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, UiBox box,
                 glm::vec2 target, const std::string& hint) {
  GameObject* o = PopUp(scene, parent, name, anchor, box.center() - anchor * kReference, box.size(), hint);
  glm::vec2 from, to;
  if (target.x >= box.min.x && target.x <= box.max.x) {  // above or below
    from = {target.x, target.y > box.max.y ? box.max.y : box.min.y};
    to = target;
  } else {  // beside
    from = {target.x > box.max.x ? box.max.x : box.min.x, target.y};
    to = target;
  }
  glm::vec2 span = glm::abs(to - from);
  glm::vec2 size = span.x > span.y ? glm::vec2{span.x, kStemWidth} : glm::vec2{kStemWidth, span.y};
  GameObject* stem = Element(scene, o, name + "Pointer", {0.5f, 0.5f}, (from + to) * 0.5f - box.center(), size);
  Image(stem, kPanel, false);
  return o;
}

}  // namespace

GamePlayHud BuildGamePlayHud(Scene& scene) {
  GamePlayHud hud;
  GameObject* canvas = scene.CreateObject("HUD");
  // Its buttons stand apart, so on a small screen they can grow to a
  // fingertip's size.
  canvas->AddComponent<UiCanvas>()->growsSmallButtons = true;
  PlayUI* ui = canvas->AddComponent<PlayUI>();
  hud.ui = ui;
  const glm::vec2 center{0.5f, 0.5f}, top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
  const glm::vec2 topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottomLeft{0.0f, 0.0f}, bottomRight{1.0f, 0.0f};

  // Top bar: pause in the corner, then timer and distance, the banner's
  // place in the middle.
  GameObject* timer = Element(scene, canvas, "TimeText", topLeft, {265, -60}, {200, 80});
  ui->TimeText = Text(timer, "", 56.0f);
  GameObject* distance = Element(scene, canvas, "DistanceText", topLeft, {485, -60}, {200, 80});
  ui->DistanceText = Text(distance, "", 44.0f);
  GameObject* banner = Element(scene, canvas, "BannerSlot", top, {0, -55}, {728, 90});
  Image(banner, {1.0f, 1.0f, 1.0f, 0.15f})->raycastTarget = false;
  Text(Stretched(scene, banner, "BannerSlotLabel"), "banner", 28.0f, {1, 1, 1, 0.4f});

  // Minimap frame; the overlay centres on the dog (set by the mission set-up).
  GameObject* minimap = Element(scene, canvas, "MiniMap", topRight, {-220, -220}, {380, 380});
  Image(minimap, {0.0f, 0.0f, 0.0f, 0.35f})->raycastTarget = false;
  minimap->AddComponent<MinimapOverlay>();
  ui->MiniMap = minimap;

  // Controls: joystick, bark, attack, pick-up, pause.
  GameObject* controls = Stretched(scene, canvas, "DogControls");
  controls->transform.localScale = glm::vec3{0.0f};
  ui->DogControls = controls;
  Image(Element(scene, controls, "Joystick", bottomLeft, {260, 260}, {360, 360}), {1, 1, 1, 0.25f});
  hud.barkButton =
      Button(scene, controls, "BarkButton", "BARK", bottomRight, {-420, 160}, {200, 200}, ui, "OnBarkButtonClick");
  hud.attackButton = Button(scene, controls, "AttackButton", "ATTACK", bottomRight, {-180, 300}, {220, 220}, ui,
                            "OnAttackButtonClick");
  ui->AttackButton = hud.attackButton->gameObject();
  ui->AttackButton->SetActive(false);
  // The tutorial switches on the hint animation.
  hud.attackButton->gameObject()->AddComponent<BubbleFast>()->SetEnabled(false);
  hud.pickBagButton = Button(scene, controls, "PickBagButton", "PICK UP", bottomRight, {-200, 560}, {280, 160}, ui,
                             "OnPickBagButtonClick");
  ui->PickBagButton = hud.pickBagButton->gameObject();
  ui->PickBagButton->SetActive(false);
  Button(scene, controls, "PauseButton", "II", topLeft, {85, -85}, {120, 120}, ui, "OnPauseClick");

  // Briefing, open from the start until the hand-over.
  GameObject* briefing = Element(scene, canvas, "DescriptionPanel", center, {0, 0}, {1400, 500});
  Image(briefing, kPanel);
  ui->DescriptionPanel = briefing;
  ui->MissionDescriptionText = Text(Stretched(scene, briefing, "MissionDescriptionText"), "", 54.0f);


  // Tutorial overlay over the whole screen, with its hints and the skip
  // button. Each hint sits beside the control it explains, anchored as that
  // control is (so they move together on any screen shape), and points at it
  // with a stem; no hint covers a control or another hint. The attack
  // button shows only near the criminal, so the tutorial shows where it
  // will appear.
  GameObject* tutorial = Stretched(scene, canvas, "TutorialPanel");
  Image(tutorial, {0.0f, 0.0f, 0.0f, 0.4f});
  tutorial->transform.localScale = glm::vec3{0.0f};
  ui->TutorialPanel = tutorial;
  GameObject* attackPlace =
      Element(scene, tutorial, "TutorialAttackButton", bottomRight, {-180, 300}, {220, 220});
  Image(attackPlace, {kButton.r, kButton.g, kButton.b, 0.55f}, false);
  Text(Stretched(scene, attackPlace, "TutorialAttackButtonLabel"), "ATTACK", 40.0f, {0.1f, 0.1f, 0.1f, 1.0f});
  // Boxes and targets in units of the 1920 x 1080 reference, lower left origin.
  ui->PauseTutorial = Hint(scene, tutorial, "PauseTutorial", topLeft, {{25, 690}, {385, 800}}, {85, 960}, "Pause here");
  ui->TutorialTime = Hint(scene, tutorial, "TutorialTime", topLeft, {{165, 830}, {545, 940}}, {265, 1000}, "Time left");
  ui->TutorialDistance = Hint(scene, tutorial, "TutorialDistance", topLeft, {{520, 690}, {940, 800}}, {560, 1000},
                              "Distance to the target");
  ui->TutorialJoyStick = Hint(scene, tutorial, "TutorialJoyStick", bottomLeft, {{50, 500}, {470, 640}}, {260, 400},
                              "Steer the dog with the joystick");
  ui->DragObject = Hint(scene, tutorial, "DragObject", bottomLeft, {{520, 180}, {680, 340}}, {400, 260}, "drag");
  ui->TutorialBark = Hint(scene, tutorial, "TutorialBark", bottomRight, {{1220, 300}, {1600, 420}}, {1500, 200},
                          "Bark to scare");
  ui->TutorialAttack = Hint(scene, tutorial, "TutorialAttack", bottomRight, {{1450, 480}, {1870, 620}}, {1740, 350},
                            "Attack when the criminal is close");
  ui->MapTutorial = Hint(scene, tutorial, "MapTutorial", topRight, {{1000, 795}, {1420, 905}}, {1600, 850},
                         "The map shows him");
  Button(scene, tutorial, "SkipButton", "SKIP", bottom, {0, 120}, {440, 120}, ui, "OnSkipClick");

  // Result panels. The complete panel's lines stack from the top without
  // touching: title (20 to 140 units down), stars, reward, time, then the
  // buttons (60 to 180 up from the bottom).
  GameObject* complete = Element(scene, canvas, "MissionCompletePanel", center, {0, -20}, {1100, 700});
  Image(complete, kPanel);
  Text(Element(scene, complete, "MissionCompleteTitle", top, {0, -80}, {900, 120}), "MISSION COMPLETE", 72.0f);
  ui->EarningText = Text(Element(scene, complete, "EarningText", center, {0, 40}, {800, 100}), "", 60.0f);
  ui->TotalTimeTakeText = Text(Element(scene, complete, "TotalTimeTakeText", center, {0, -60}, {800, 90}), "", 48.0f);
  ui->ResultStarsText =
      Text(Element(scene, complete, "ResultStars", center, {0, 150}, {600, 110}), "", 96.0f, {1.0f, 0.85f, 0.2f, 1.0f});
  Button(scene, complete, "NextButton", "NEXT", bottom, {180, 120}, {300, 120}, ui, "OnNextLevelClick");
  Button(scene, complete, "CompleteHomeButton", "HOME", bottom, {-180, 120}, {300, 120}, ui, "OnHomeClick");
  complete->SetActive(false);
  ui->MissionCompletePanel = complete;

  GameObject* fail = PopUp(scene, canvas, "MissionFailPanel", center, {0, -20}, {1100, 700}, "");
  Text(Element(scene, fail, "MissionFailTitle", top, {0, -90}, {900, 120}), "MISSION FAILED", 72.0f);
  Button(scene, fail, "FailRestartButton", "RESTART", bottom, {180, 120}, {300, 120}, ui, "OnRestartClick");
  Button(scene, fail, "FailHomeButton", "HOME", bottom, {-180, 120}, {300, 120}, ui, "OnHomeClick");
  ui->MissionFailPanel = fail;

  // Slide-in banners, made after the result panels so they stand in front
  // of them, above the panels' titles (a two-line translation included).
  GameObject* busted = Element(scene, canvas, "BustedImage", center, {-2200, 440}, {760, 176});
  Image(busted, {0.1f, 0.5f, 0.9f, 1.0f});
  Text(Stretched(scene, busted, "BustedLabel"), "BUSTED!", 90.0f);
  ui->BustedImage = busted;
  GameObject* escaped = Element(scene, canvas, "CriminalEscapeImage", center, {2200, 440}, {900, 176});
  Image(escaped, {0.85f, 0.15f, 0.1f, 1.0f});
  Text(Stretched(scene, escaped, "CriminalEscapeLabel"), "CRIMINAL ESCAPED", 72.0f);
  ui->CriminalEscapeImage = escaped;

  GameObject* pause = Element(scene, canvas, "MissionPausePanel", center, {0, 0}, {900, 700});
  Image(pause, kPanel);
  Text(Element(scene, pause, "PauseTitle", top, {0, -90}, {700, 120}), "PAUSED", 72.0f);
  Button(scene, pause, "ResumeButton", "RESUME", center, {0, 60}, {360, 120}, ui, "OnResumeClick");
  Button(scene, pause, "PauseRestartButton", "RESTART", center, {0, -90}, {360, 120}, ui, "OnRestartClick");
  Button(scene, pause, "PauseHomeButton", "HOME", center, {0, -240}, {360, 120}, ui, "OnHomeClick");
  pause->SetActive(false);
  ui->MissionPausePanel = pause;

  GameObject* rate = Element(scene, canvas, "RateUsPopUp", center, {0, 0}, {1000, 640});
  Image(rate, kPanel);
  // Five stars, submit and later; once rated (or put off) the pop-up's way
  // out is next and home.
  GameObject* leave = Stretched(scene, rate, "RateUsLeaveControls");
  Button(scene, leave, "RateUsNextButton", "NEXT", bottom, {180, 100}, {300, 110}, ui, "OnNextLevelClick");
  Button(scene, leave, "RateUsHomeButton", "HOME", bottom, {-180, 100}, {300, 110}, ui, "OnHomeClick");
  BuildFiveStarRateUs(scene, rate, leave)->StoreLinkHost = ui;
  rate->SetActive(false);
  ui->RateUsPopUp = rate;

  // The loading panel is the scene's loading window (see LoadingWindow.h).

  // Parts of the HUD that other parts of the game fill in.
  auto placeholder = [&](const char* name) {
    GameObject* o = Element(scene, canvas, name, center, {0, 0}, {400, 300});
    o->SetActive(false);
    return o;
  };
  ui->CrossPromotoion = placeholder("CrossPromotoion");
  ui->Native = placeholder("Native");
  ui->FireWorks = placeholder("FireWorks");

  // Fades over everything.
  GameObject* fades = scene.CreateObject("Fades");
  fades->AddComponent<UiCanvas>()->sortingOrder = 10;
  hud.blackIn = Stretched(scene, fades, "BlackIn");
  Image(hud.blackIn, {0.0f, 0.0f, 0.0f, 1.0f});
  hud.blackIn->SetActive(false);
  hud.blackOut = Stretched(scene, fades, "BlackOut");
  Image(hud.blackOut, {0.0f, 0.0f, 0.0f, 0.6f});
  hud.blackOut->SetActive(false);
  return hud;
}

}  // namespace hl
