// A stand-alone game-over screen for any scene: restart reloads the scene
// it is in, next loads the scene that follows it and home loads the main
// menu, each after its own placement and with the click sound. The scene
// that ends its game shows it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hl {

class GameOverScreen : public Component {
  HL_COMPONENT(GameOverScreen)
 public:
  static constexpr const char* kHomeScene = "MainMenu";

  GameObject* Panel = nullptr;  // scene content
  std::string NextScene;        // where next leads; scene content
  bool IsShown = false;

  void Show();
  void Hide();

  // Controls.
  void OnRestartClick();
  void OnHomeClick();
  // Without a NextScene that exists, next leads home (with a line).
  void OnNextClick();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
