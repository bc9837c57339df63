// Each sample scene carries its own LoadingManager and loading window, a
// title and the buttons of its sample component; "Pause" also carries the
// stand-alone pause menu and game-over screen.
#include "scenes/SampleScenes.h"

#include <string>

#include "menu/GameOverScreen.h"
#include "loading/LoadingManager.h"
#include "samples/MainMenuScripts.h"
#include "menu/PauseMenu.h"
#include "samples/TestSceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "scenes/LoadingWindow.h"
#include "scenes/PauseScreensUi.h"
#include "scenes/SceneUi.h"

namespace hl {

using namespace sceneui;

namespace {

struct SampleButton {
  const char* object;
  const char* label;
  const char* op;
};

void BuildSample(Scene& scene, const std::string& title, glm::vec4 colour, const std::vector<SampleButton>& buttons) {
  // The pause sample carries the stand-alone pause menu and game-over screen.
  PauseMenu* pause = nullptr;
  GameOverScreen* gameOver = nullptr;
  if (title == "Pause") {
    pause = BuildPauseMenu(scene);
    gameOver = BuildGameOverScreen(scene);
  }
  GameObject* canvas = Canvas(scene, "SampleCanvas");
  Image(Stretched(scene, canvas, "Background"), colour);
  Text(Element(scene, canvas, "Title", {0.5f, 1.0f}, {0, -160}, {1400, 160}), title, 110.0f);
  GameObject* scripts = scene.CreateObject("SampleScripts");
  auto* loaderScript = scripts->AddComponent<TestSceneLoader>();
  auto* menuScript = scripts->AddComponent<MainMenuScripts>();
  float y = 60.0f;
  for (const SampleButton& b : buttons) {
    const std::string op = b.op;
    Component* target = op == "MainMenuPlay" ? static_cast<Component*>(menuScript) : loaderScript;
    if (op == "Open" && pause) target = pause;
    if (op == "Show" && gameOver) target = gameOver;
    Button(scene, canvas, b.object, b.label, {0.5f, 0.5f}, {0, y}, {560, 130}, target, b.op);
    y -= 170.0f;
  }
  auto* loader = scene.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
  BuildLoadingWindow(scene, *loader);
}

void Register(World& world, const char* name, int index, glm::vec4 colour, std::vector<SampleButton> buttons) {
  world.scenes().Register(name, index, [name, colour, buttons](SceneBuild& build) {
    build.Step([&build, name, colour, buttons] { BuildSample(build.scene(), name, colour, buttons); });
  });
}

}  // namespace

void RegisterSampleScenes(World& world, int firstIndex) {
  Register(world, "FirstScene", firstIndex, {0.1f, 0.25f, 0.4f, 1.0f},
           {{"LoadSecondSceneButton", "SECOND SCENE", "LoadSecondScene"}});
  Register(world, "SecondScene", firstIndex + 1, {0.2f, 0.35f, 0.15f, 1.0f},
           {{"LoadFirstSceneButton", "FIRST SCENE", "LoadFirstScene"}, {"MainMenuPlayButton", "PLAY", "MainMenuPlay"}});
  Register(world, "Pause", firstIndex + 2, {0.3f, 0.12f, 0.12f, 1.0f},
           {{"PauseButton", "PAUSE", "Open"},
            {"GameOverButton", "GAME OVER", "Show"},
            {"LoadFirstSceneButton", "FIRST SCENE", "LoadFirstScene"}});
}

}  // namespace hl
