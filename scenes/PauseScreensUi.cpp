// Canvas units of a 1920 x 1080 screen, drawn over the scene's own canvases.
#include "scenes/PauseScreensUi.h"

#include <string>

#include "menu/GameOverScreen.h"
#include "menu/PauseMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scenes/SceneUi.h"

namespace hl {

using namespace sceneui;

namespace {

// Builds two pop-up screens along the same lines. A shared helper makes the dimmed layer, leaves
// it switched off and hands back the box that the buttons go into. Each button is bound by
// operation name to the screen's component. That component sits on the canvas rather than on the
// layer, so hiding the layer does not switch off the object the component lives on.
constexpr int kOverlayOrder = 5;

// The dimmed screen (returned, inactive) with its panel and title.
GameObject* Overlay(Scene& scene, GameObject* canvas, const std::string& name, const std::string& title,
                    GameObject*& box) {
  GameObject* dim = Stretched(scene, canvas, name);
  Image(dim, {0.0f, 0.0f, 0.0f, 0.6f});
  box = Element(scene, dim, name + "Box", {0.5f, 0.5f}, {0, 0}, {900, 760});
  Image(box, {0.08f, 0.1f, 0.16f, 1.0f});
  Text(Element(scene, box, name + "Title", {0.5f, 1.0f}, {0, -100}, {800, 130}), title, 80.0f,
       {1.0f, 0.85f, 0.2f, 1.0f});
  // The box and the title are descendants of this layer, so one switch hides them with it.
  dim->SetActive(false);
  return dim;
}

}  // namespace

PauseMenu* BuildPauseMenu(Scene& scene) {
  GameObject* canvas = Canvas(scene, "PauseMenuCanvas", kOverlayOrder);
  auto* pause = canvas->AddComponent<PauseMenu>();
  GameObject* box = nullptr;
  // The panel is the dimmed layer, not the box: showing only the box would leave its inactive
  // parent hiding it.
  pause->Panel = Overlay(scene, canvas, "PauseMenuPanel", "PAUSED", box);
  const glm::vec2 center{0.5f, 0.5f};
  Button(scene, box, "PauseResumeButton", "RESUME", center, {0, 60}, {420, 130}, pause, "OnResumeClick");
  Button(scene, box, "PauseRestartButton", "RESTART", center, {0, -100}, {420, 130}, pause, "OnRestartClick");
  Button(scene, box, "PauseHomeButton", "HOME", center, {0, -260}, {420, 130}, pause, "OnHomeClick");
  return pause;
}

GameOverScreen* BuildGameOverScreen(Scene& scene) {
  // Order 6 against the pause menu's 5 keeps a fixed stacking if both are open.
  GameObject* canvas = Canvas(scene, "GameOverCanvas", kOverlayOrder + 1);
  auto* over = canvas->AddComponent<GameOverScreen>();
  GameObject* box = nullptr;
  over->Panel = Overlay(scene, canvas, "GameOverPanel", "GAME OVER", box);
  const glm::vec2 center{0.5f, 0.5f};
  Button(scene, box, "GameOverNextButton", "NEXT", center, {0, 80}, {420, 130}, over, "OnNextClick");
  Button(scene, box, "GameOverRestartButton", "RESTART", center, {0, -80}, {420, 130}, over, "OnRestartClick");
  Button(scene, box, "GameOverHomeButton", "HOME", center, {0, -240}, {420, 130}, over, "OnHomeClick");
  return over;
}

}  // namespace hl
