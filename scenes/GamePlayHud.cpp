// HUD layout in canvas units of a 1920 x 1080 screen. Pop-up panels start
// at scale 0 (PlayUI scales them), full panels start inactive, the two
// slide-in images wait off screen.
#include "scenes/GamePlayHud.h"

#include <string>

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

}  // namespace

GamePlayHud BuildGamePlayHud(Scene& scene) {
  GamePlayHud hud;
  GameObject* canvas = scene.CreateObject("HUD");
  canvas->AddComponent<UiCanvas>();
  PlayUI* ui = canvas->AddComponent<PlayUI>();
  hud.ui = ui;
  const glm::vec2 center{0.5f, 0.5f}, top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
  const glm::vec2 topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottomLeft{0.0f, 0.0f}, bottomRight{1.0f, 0.0f};

  // Top bar: timer, distance, pause, and the banner's place.
  GameObject* timer = Element(scene, canvas, "TimeText", topLeft, {170, -60}, {260, 80});
  ui->TimeText = Text(timer, "", 56.0f);
  GameObject* distance = Element(scene, canvas, "DistanceText", topLeft, {170, -140}, {260, 70});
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
  hud.pickBagButton = Button(scene, controls, "PickBagButton", "PICK UP", bottomRight, {-180, 560}, {220, 160}, ui,
                             "OnPickBagButtonClick");
  ui->PickBagButton = hud.pickBagButton->gameObject();
  ui->PickBagButton->SetActive(false);
  Button(scene, controls, "PauseButton", "II", topLeft, {380, -60}, {100, 100}, ui, "OnPauseClick");

  // Briefing, open from the start until the hand-over.
  GameObject* briefing = Element(scene, canvas, "DescriptionPanel", center, {0, 0}, {1400, 500});
  Image(briefing, kPanel);
  ui->DescriptionPanel = briefing;
  ui->MissionDescriptionText = Text(Stretched(scene, briefing, "MissionDescriptionText"), "", 54.0f);

  // Slide-in images.
  GameObject* busted = Element(scene, canvas, "BustedImage", center, {-2200, 300}, {700, 220});
  Image(busted, {0.1f, 0.5f, 0.9f, 1.0f});
  Text(Stretched(scene, busted, "BustedLabel"), "BUSTED!", 90.0f);
  ui->BustedImage = busted;
  GameObject* escaped = Element(scene, canvas, "CriminalEscapeImage", center, {2200, 300}, {800, 220});
  Image(escaped, {0.85f, 0.15f, 0.1f, 1.0f});
  Text(Stretched(scene, escaped, "CriminalEscapeLabel"), "CRIMINAL ESCAPED", 80.0f);
  ui->CriminalEscapeImage = escaped;

  // Tutorial overlay with its hints and the skip button.
  GameObject* tutorial = PopUp(scene, canvas, "TutorialPanel", center, {0, 0}, {1920, 1080}, "");
  tutorial->GetComponent<UiImage>()->color = {0.0f, 0.0f, 0.0f, 0.4f};
  ui->TutorialPanel = tutorial;
  ui->TutorialJoyStick = PopUp(scene, tutorial, "TutorialJoyStick", bottomLeft, {320, 520}, {420, 140},
                               "Steer the dog with the joystick");
  ui->TutorialAttack = PopUp(scene, tutorial, "TutorialAttack", bottomRight, {-360, 520}, {420, 140},
                             "Attack when the criminal is close");
  ui->TutorialBark = PopUp(scene, tutorial, "TutorialBark", bottomRight, {-560, 320}, {380, 120}, "Bark to scare");
  ui->DragObject = PopUp(scene, tutorial, "DragObject", bottomLeft, {320, 80}, {160, 160}, "drag");
  ui->TutorialDistance = PopUp(scene, tutorial, "TutorialDistance", topLeft, {520, -140}, {420, 110},
                               "Distance to the target");
  ui->TutorialTime = PopUp(scene, tutorial, "TutorialTime", topLeft, {520, -40}, {420, 110}, "Time left");
  ui->MapTutorial = PopUp(scene, tutorial, "MapTutorial", topRight, {-640, -220}, {420, 110}, "The map shows him");
  ui->PauseTutorial = PopUp(scene, tutorial, "PauseTutorial", topLeft, {560, -240}, {360, 110}, "Pause here");
  Button(scene, tutorial, "SkipButton", "SKIP", bottom, {0, 120}, {320, 120}, ui, "OnSkipClick");

  // Result panels.
  GameObject* complete = Element(scene, canvas, "MissionCompletePanel", center, {0, 0}, {1100, 760});
  Image(complete, kPanel);
  Text(Element(scene, complete, "MissionCompleteTitle", top, {0, -90}, {900, 120}), "MISSION COMPLETE", 72.0f);
  ui->EarningText = Text(Element(scene, complete, "EarningText", center, {0, 80}, {800, 100}), "", 60.0f);
  ui->TotalTimeTakeText = Text(Element(scene, complete, "TotalTimeTakeText", center, {0, -20}, {800, 90}), "", 48.0f);
  ui->ResultStarsText =
      Text(Element(scene, complete, "ResultStars", center, {0, 190}, {600, 110}), "", 96.0f, {1.0f, 0.85f, 0.2f, 1.0f});
  Button(scene, complete, "NextButton", "NEXT", bottom, {180, 120}, {300, 120}, ui, "OnNextLevelClick");
  Button(scene, complete, "CompleteHomeButton", "HOME", bottom, {-180, 120}, {300, 120}, ui, "OnHomeClick");
  complete->SetActive(false);
  ui->MissionCompletePanel = complete;

  GameObject* fail = PopUp(scene, canvas, "MissionFailPanel", center, {0, 0}, {1100, 700}, "");
  Text(Element(scene, fail, "MissionFailTitle", top, {0, -90}, {900, 120}), "MISSION FAILED", 72.0f);
  Button(scene, fail, "FailRestartButton", "RESTART", bottom, {180, 120}, {300, 120}, ui, "OnRestartClick");
  Button(scene, fail, "FailHomeButton", "HOME", bottom, {-180, 120}, {300, 120}, ui, "OnHomeClick");
  ui->MissionFailPanel = fail;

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
