// The menu's screens over the 3D view: the three sliding panels (main menu,
// garage, mission grid), the pop-ups at scale 0 (settings, free-cash offer,
// quit confirmation, press-again message, the two transient messages), the
// privacy notice and the named places of the menu's two ad display
// objects. The loading window is built by the scene (see LoadingWindow.h).
#pragma once

namespace hl {

class GameObject;
class MainView;
class Scene;

inline constexpr int kMenuMissionCount = 15;

struct MainMenuHud {
  GameObject* canvas = nullptr;
};

// Builds the screens and wires every screen field of `view`.
MainMenuHud BuildMainMenuHud(Scene& scene, MainView& view);

}  // namespace hl
