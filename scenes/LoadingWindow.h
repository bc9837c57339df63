// The loading window that every scene switching scenes carries: a full
// screen cover on its own canvas above the scene's HUD with the progress
// bar, a tip, the continue control (pressable once the next scene is
// ready) and an empty, named place for the loading promotion. It starts
// hidden; LoadingManager shows it.
#pragma once

#include <string>
#include <vector>

namespace hl {

class GameObject;
class LoadingManager;
class Scene;
class UiButton;
class UiImage;
class UiText;

struct LoadingWindowParts {
  GameObject* window = nullptr;          // "LoadingWindow"
  UiImage* bar = nullptr;                // "LoadingBar", horizontal fill
  UiText* tip = nullptr;                 // "TipText"
  UiButton* continueButton = nullptr;    // "LoadButton", calls SwitchScene
  // "LoadingPromotion": an empty place the loading promotion's video fills;
  // its handler goes into loader.promotionHandler.
  GameObject* promotionPlace = nullptr;
};

// The tips shown while a scene loads.
std::vector<std::string> DefaultLoadingTips();

// Builds the window in `scene` and wires it into `loader` (bar, continue
// control, window, tips, tip label).
LoadingWindowParts BuildLoadingWindow(Scene& scene, LoadingManager& loader,
                                      std::vector<std::string> tips = DefaultLoadingTips());

}  // namespace hl
