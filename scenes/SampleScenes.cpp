// Each sample scene carries its own LoadingManager and loading window, a
// title and the buttons of its sample component; "Pause" also carries the
// stand-alone pause menu and game-over screen, "Panels" the stand-alone
// mission grid, settings panel and free-cash control.
#include "scenes/SampleScenes.h"

#include <string>

#include "loading/LoadingManager.h"
#include "menu/GameOverScreen.h"
#include "menu/LevelSelection.h"
#include "menu/PauseMenu.h"
#include "menu/SettingsView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "rewards/FreeCashScript.h"
#include "samples/MainMenuScripts.h"
#include "samples/TestSceneLoader.h"
#include "scenes/MainMenuHud.h"
#include "state/GameManager.h"
#include "scenes/LoadingWindow.h"
#include "scenes/PauseScreensUi.h"
#include "scenes/SceneUi.h"

namespace hl {

using namespace sceneui;

namespace {

// Builds and registers a handful of small test scenes. Three of them come from one builder driven
// by a table of buttons, whose operation names also decide which component each button calls. The
// panels scene has its own builder, which puts a mission grid and a settings panel on one canvas.
// Those two components are created on inactive objects, given their widgets and only then
// activated, and that order has to be kept. Both builders end by adding a loading manager and its
// window.
struct SampleButton {
  const char* object;
  const char* label;
  const char* op;
};

void BuildSample(Scene& scene, const std::string& title, glm::vec4 colour, const std::vector<SampleButton>& buttons) {
  // The pause sample carries the stand-alone pause menu and game-over screen.
  PauseMenu* pause = nullptr;
  GameOverScreen* gameOver = nullptr;
  // The title is also the switch for the extra screens, so renaming that scene would drop them and
  // leave both pointers null.
  if (title == "Pause") {
    pause = BuildPauseMenu(scene);
    gameOver = BuildGameOverScreen(scene);
    // The samples go round: next after the game over is the first sample.
    gameOver->NextScene = "FirstScene";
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
    // The loader script is the default target. The cast gives both branches of the conditional a
    // common pointer type, as the two script classes do not convert to each other.
    Component* target = op == "MainMenuPlay" ? static_cast<Component*>(menuScript) : loaderScript;
    // "Open" and "Show" go to the extra screens only where those were built; elsewhere the names
    // would be sent to the loader script.
    if (op == "Open" && pause) target = pause;
    if (op == "Show" && gameOver) target = gameOver;
    Button(scene, canvas, b.object, b.label, {0.5f, 0.5f}, {0, y}, {560, 130}, target, b.op);
    // Buttons run downwards from 60: three of them sit at 60, -110 and -280. At 130 units high,
    // they are 40 apart.
    y -= 170.0f;
  }
  auto* loader = scene.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
  BuildLoadingWindow(scene, *loader);
}

// The mission grid on its own: a button per mission with its lock and its
// glow, and the label the grid fills from its own currency key.
void BuildLevelGrid(Scene& scene, GameObject* canvas) {
  GameObject* area = Element(scene, canvas, "LevelGrid", {0.0f, 0.5f}, {500, -20}, {880, 700});
  Image(area, {1.0f, 1.0f, 1.0f, 0.06f}, false);
  Text(Element(scene, area, "LevelGridTitle", {0.5f, 1.0f}, {0, -50}, {900, 90}), "SELECT MISSION", 56.0f);
  // Configured before it is created, as the component reads its objects then.
  GameObject* holder = scene.CreateObject("LevelSelection", area);
  // An inactive holder keeps the component from waking before its lists are filled.
  holder->SetActive(false);
  auto* grid = holder->AddComponent<LevelSelection>();
  grid->CurrencyText = Text(Element(scene, area, "LevelGridCurrency", {1.0f, 1.0f}, {-90, -50}, {160, 80}), "", 40.0f);
  const int columns = 5;
  for (int i = 0; i < kMenuMissionCount; ++i) {
    const int row = i / columns, column = i % columns;
    // Five to a row in steps of 160. Mission 8 has i = 7, so row 1 and column 2, which puts it at
    // (0, -20).
    const glm::vec2 at{-320.0f + 160.0f * static_cast<float>(column), 140.0f - 160.0f * static_cast<float>(row)};
    const std::string n = std::to_string(i + 1);
    // The glow is made before the button and is 16 units larger each way, so 8 units of it show as
    // a rim around the button.
    GameObject* glow = Element(scene, area, "GridGlow" + n, {0.5f, 0.5f}, at, {152, 136});
    Image(glow, {1.0f, 0.9f, 0.3f, 0.95f}, false);
    glow->SetActive(false);
    // The glow list and the button list grow by one entry in each pass, so the same index means
    // the same mission in both.
    grid->LevelButtonGlow.push_back(glow);
    GameObject* button = Element(scene, area, "GridButton" + n, {0.5f, 0.5f}, at, {136, 120});
    Image(button, {0.2f, 0.45f, 0.85f, 1.0f});
    auto* b = button->AddComponent<UiButton>();
    // The operation takes the mission number counted from 1, while the two lists count from 0.
    b->AddOperation(grid, "OnLevelButtonClick", i + 1);
    // Each mission starts out locked: the button takes no presses and its lock picture is visible.
    b->interactable = false;
    Text(Stretched(scene, button, "Number"), n, 56.0f);
    GameObject* lock = Stretched(scene, button, "Lock");
    Image(lock, sceneui::kLockedTile, false);
    grid->Levels.push_back(button);
  }
  // The grid reads the missions as it wakes; a run that starts in this scene
  // has a progress object that has not started yet (the menu does the same).
  if (GameManager* gm = GameManager::Instance()) gm->EnsureStartedUp();
  // Comes last, once the lists are complete and the progress object has been started.
  holder->SetActive(true);
}

// The settings panel on its own: the two volume sliders and the three
// control types, each with its highlight; BACK (or the back key) closes it.
void BuildSettingsPanel(Scene& scene, GameObject* canvas) {
  GameObject* holder = scene.CreateObject("SettingsView");
  // Kept inactive until the panel, sliders and glows are assigned, for the same reason as in the
  // mission grid. The holder stands outside the canvas, so hiding the panel does not switch the
  // component off.
  holder->SetActive(false);
  auto* view = holder->AddComponent<SettingsView>();
  GameObject* panel = Element(scene, canvas, "SettingsPanel", {1.0f, 0.5f}, {-500, -20}, {880, 700});
  Image(panel, kPanel);
  view->settingsPanel = panel;
  Text(Element(scene, panel, "SettingsTitle", {0.5f, 1.0f}, {0, -60}, {800, 100}), "SETTINGS", 60.0f);
  view->currency = Text(Element(scene, panel, "SettingsCurrency", {1.0f, 1.0f}, {-90, -60}, {160, 80}), "", 40.0f);
  struct SliderRow {
    const char* name;
    const char* label;
    float y;
    // A pointer to member lets each table row name the view's field that its slider is stored in,
    // so one loop can fill different fields.
    UiSlider* SettingsView::*slider;
  };
  for (const SliderRow& row : {SliderRow{"BgMusicVolume", "MUSIC", 170.0f, &SettingsView::bgMusicVolume},
                               SliderRow{"SoundVolume", "SOUND", 60.0f, &SettingsView::soundVolume}}) {
    Text(Element(scene, panel, std::string(row.name) + "Label", {0.5f, 0.5f}, {-260, row.y}, {260, 80}), row.label,
         44.0f);
    GameObject* track = Element(scene, panel, row.name, {0.5f, 0.5f}, {120, row.y}, {460, 40});
    Image(track, {1.0f, 1.0f, 1.0f, 0.25f});
    auto* slider = track->AddComponent<UiSlider>();
    // Volumes run from 0 to 1, and the range is set before the view gets the slider.
    slider->SetRange(0.0f, 1.0f);
    view->*row.slider = slider;
  }
  struct ControlRow {
    const char* name;
    const char* label;
    float x;
    GameObject* SettingsView::*glow;
    const char* op;
  };
  for (const ControlRow& row :
       {ControlRow{"SteeringWheel", "WHEEL", -270.0f, &SettingsView::steeringWheelGlow, "OnSteeringWheelButtonClick"},
        ControlRow{"ArrowButtons", "ARROWS", 0.0f, &SettingsView::arrowButtonsGlow, "OnArrowControlButtonClick"},
        ControlRow{"Tilt", "TILT", 270.0f, &SettingsView::joyStickGlow, "OnTiltButtonClick"}}) {
    // The glow is 26 units larger than the button each way, which leaves a rim of 13. Neighbours
    // are 270 apart and a glow is 256 wide, so two of them never touch.
    GameObject* glow = Element(scene, panel, std::string(row.name) + "Glow", {0.5f, 0.5f}, {row.x, -90}, {256, 126});
    Image(glow, {1.0f, 0.9f, 0.3f, 0.95f}, false);
    glow->SetActive(false);
    // The row's field receives its own glow, so the view can light one control type at a time.
    view->*row.glow = glow;
    Button(scene, panel, std::string(row.name) + "Button", row.label, {0.5f, 0.5f}, {row.x, -90}, {230, 100}, view,
           row.op);
  }
  Button(scene, panel, "SettingsBackButton", "BACK", {0.5f, 0.0f}, {0, 80}, {300, 100}, view, "OnBackButtonClicked");
  // The view wakes here, after the fields above have been filled.
  holder->SetActive(true);
}

void BuildPanels(Scene& scene) {
  GameObject* canvas = Canvas(scene, "SampleCanvas");
  Image(Stretched(scene, canvas, "Background"), {0.15f, 0.15f, 0.3f, 1.0f});
  Text(Element(scene, canvas, "Title", {0.5f, 1.0f}, {0, -110}, {1400, 140}), "Panels", 96.0f);
  BuildLevelGrid(scene, canvas);
  BuildSettingsPanel(scene, canvas);
  GameObject* scripts = scene.CreateObject("SampleScripts");
  auto* loaderScript = scripts->AddComponent<TestSceneLoader>();
  auto* freeCash = scripts->AddComponent<FreeCashScript>();
  Button(scene, canvas, "FreeCashButton", "FREE XP", {0.5f, 0.0f}, {-200, 110}, {340, 120}, freeCash,
         "FreeCashVideoShow");
  Button(scene, canvas, "LoadFirstSceneButton", "FIRST SCENE", {0.5f, 0.0f}, {200, 110}, {340, 120}, loaderScript,
         "LoadFirstScene");
  auto* loader = scene.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
  BuildLoadingWindow(scene, *loader);
}

void Register(World& world, const char* name, int index, glm::vec4 colour, std::vector<SampleButton> buttons) {
  // Colour and buttons are copied into both lambdas, so the step does not depend on this call's
  // arguments. The name and the strings in the table are kept as bare pointers and must outlive
  // the registration, as the literals passed below do.
  world.scenes().Register(name, index, [name, colour, buttons](SceneBuild& build) {
    build.Step([&build, name, colour, buttons] { BuildSample(build.scene(), name, colour, buttons); });
  });
}

}  // namespace

// Takes three consecutive build indices from the first one, so the caller must keep all three
// free.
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

void RegisterPanelsScene(World& world, int index) {
  // The step holds the build by reference, so the build object has to live until the step has run.
  world.scenes().Register("Panels", index,
                          [](SceneBuild& build) { build.Step([&build] { BuildPanels(build.scene()); }); });
}

}  // namespace hl
