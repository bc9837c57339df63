// The per-scene background loader: shows the loading window with a random
// tip (and the loading promotion when a handler is set), loads the next
// scene in the background with its activation held back, fills the bar and
// lets the new scene in only when the continue control is pressed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneLoader.h"

namespace hl {

class GameObject;
class UiButton;
class UiImage;
class UiText;

class LoadingManager : public Component {
  HL_COMPONENT(LoadingManager)
 public:
  // The platform's progress stops here while activation is held back.
  static constexpr float kReadyProgress = 0.9f;

  enum class State { Idle, Loading, Ready, Switching };
  static const char* StateName(State state);

  // The most recently created one; each scene that switches scenes has its own.
  static LoadingManager* instance() { return instance_.Get(); }

  UiImage* loadingBar = nullptr;
  UiButton* LoadButton = nullptr;
  GameObject* LoadingWindow = nullptr;
  // The loading promotion's handler, reached through its named operation
  // PlayLoadingCrossPromotion; may be empty.
  Ref<Component> promotionHandler;
  std::vector<std::string> TipStrings;
  UiText* TipText = nullptr;
  // The window's title, which says when the new scene is ready; may be empty.
  UiText* TitleText = nullptr;
  static constexpr const char* kLoadingTitle = "LOADING";
  static constexpr const char* kReadyTitle = "READY";
  std::string unloadSceneName;
  std::string loadingSceneName;
  std::shared_ptr<SceneOperation> operation;

  void OnCreate() override { instance_ = this; }

  void LoadLevel(const std::string& LoadSceneName, const std::string& UnloadSceneName);
  Sequence LoadAsynchronously(std::string name);
  void SwitchScene();
  void CancelOperation();

  State state() const;
  float progress() const { return operation ? operation->progress() : 0.0f; }

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  // The runner's form: one argument, leaving the active scene.
  void LoadLevelFromActiveScene(const std::string& name);

  static Ref<LoadingManager> instance_;
  bool ready_ = false;  // the sequence has seen the load ready
};

}  // namespace hl
