// The mission HUD of the "GamePlay" scene: briefing, controls, timer and
// distance, minimap frame, tutorial with its hints, the result, failure,
// pause and rate-us panels, the busted and escape images, a marked
// place for banners, and the two full-screen fades.
#pragma once

namespace hl {

class GameObject;
class PlayUI;
class Scene;
class UiButton;

struct GamePlayHud {
  PlayUI* ui = nullptr;
  UiButton* barkButton = nullptr;
  UiButton* attackButton = nullptr;
  UiButton* pickBagButton = nullptr;
  GameObject* blackIn = nullptr;
  GameObject* blackOut = nullptr;
};

GamePlayHud BuildGamePlayHud(Scene& scene);

}  // namespace hl
