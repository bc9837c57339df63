// The looks of the stand-alone pause menu and game-over screen: each its own
// canvas over the scene, a dimmed full screen that takes every tap and a
// panel with the controls. Both start hidden.
#pragma once

namespace hl {

class GameOverScreen;
class PauseMenu;
class Scene;

PauseMenu* BuildPauseMenu(Scene& scene);
GameOverScreen* BuildGameOverScreen(Scene& scene);

}  // namespace hl
