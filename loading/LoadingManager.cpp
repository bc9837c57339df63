// The loading sequence advances once a frame: the bar follows the
// platform's progress (full at 0.9), and the continue control turns
// pressable in the same frame the bar fills.
#include "loading/LoadingManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hl {

// Takes a background scene load from the request to the switch. LoadLevel checks the request,
// starts the LoadAsynchronously sequence and shows the window; the sequence then polls the
// operation once a frame and updates the bar, title and button. SwitchScene releases the held
// scene, while CancelOperation goes back to the scene named in unloadSceneName. All of them share
// the operation pointer: a null or finished one makes SwitchScene and CancelOperation only warn,
// and an unfinished one makes LoadLevel refuse a second load.
Ref<LoadingManager> LoadingManager::instance_;

const char* LoadingManager::StateName(State state) {
  switch (state) {
    case State::Idle: return "idle";
    case State::Loading: return "loading";
    case State::Ready: return "ready";
    case State::Switching: return "switching";
  }
  return "idle";
}

void LoadingManager::LoadLevel(const std::string& LoadSceneName, const std::string& UnloadSceneName) {
  Log::Info("LoadingManager.LoadLevel(" + QuoteJson(LoadSceneName) + ", " + QuoteJson(UnloadSceneName) + ")");
  World& w = world();
  // A load of a scene that does not exist would leave the player behind a
  // window whose continue control never comes: stay in this scene instead.
  if (!w.scenes().Has(LoadSceneName)) {
    Logger().Error("no scene named " + QuoteJson(LoadSceneName) + "; staying in " +
               QuoteJson(w.scenes().activeSceneName()));
    if (LoadingWindow) LoadingWindow->SetActive(false);
    return;
  }
  // Returns before the scene names are overwritten, so a refused request leaves the running load's
  // names in place for CancelOperation. A finished operation does not block a new load.
  if (operation && !operation->IsDone()) {
    Logger().Warning("" + QuoteJson(loadingSceneName) + " is already loading; " +
                 QuoteJson(LoadSceneName) + " not started");
    return;
  }
  if (Component* promo = promotionHandler.Get()) {
    OpStatus status = OpStatus::Ok;
    w.Guard(promo, "PlayLoadingCrossPromotion", [&] { status = promo->CallOp("PlayLoadingCrossPromotion"); });
    // A promotion that cannot play costs only this warning; the load goes on.
    if (status != OpStatus::Ok) Logger().Warning("the promotion handler cannot play a loading promotion");
  }
  StartSequence(LoadAsynchronously(LoadSceneName), "LoadAsynchronously");
  loadingSceneName = LoadSceneName;
  unloadSceneName = UnloadSceneName;
  if (LoadingWindow) LoadingWindow->SetActive(true);
  // The load and the window are already under way here, so an empty list costs only the tip.
  if (TipStrings.empty()) {
    Logger().Error("no tips to show; the tip stays empty");
    if (TipText) TipText->SetText("");
    return;
  }
  // The result indexes TipStrings directly, so it must stay below size(); the early return above
  // rules out an empty range.
  int r = w.random().Range(0, static_cast<int>(TipStrings.size()));
  if (TipText) TipText->SetText(TipStrings[static_cast<std::size_t>(r)]);
}

// The name is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first co_await.
Sequence LoadingManager::LoadAsynchronously(std::string name) {
  ready_ = false;
  if (TitleText) TitleText->SetText(kLoadingTitle);
  // Passing false holds activation back, so progress waits at kReadyProgress until SwitchScene
  // sets the flag.
  operation = world().scenes().LoadSceneAsync(name, false);
  while (!operation->IsDone()) {
    float p = operation->progress();
    // Rescales so that the held-back load reads as full: progress 0.45 fills half the bar, 0.9
    // fills it, and the clamp keeps anything above at 1.
    if (loadingBar) loadingBar->SetFillAmount(std::clamp(p / kReadyProgress, 0.0f, 1.0f));
    if (p >= kReadyProgress) {
      ready_ = true;
      if (LoadButton) LoadButton->interactable = true;
      if (TitleText) TitleText->SetText(kReadyTitle);
    }
    co_await NextFrame{};
  }
}

void LoadingManager::LoadLevelFromActiveScene(const std::string& name) {
  LoadLevel(name, world().scenes().activeSceneName());
}

void LoadingManager::SwitchScene() {
  if (!operation || operation->IsDone()) {
    Log::Warning("LoadingManager.SwitchScene: no scene is loading");
    return;
  }
  // Only sets a flag; the loader does the switch later, and the sequence keeps polling until the
  // operation is done.
  operation->allowSceneActivation = true;
}

void LoadingManager::CancelOperation() {
  if (!operation || operation->IsDone()) {
    Log::Warning("LoadingManager.CancelOperation: no scene is loading");
    return;
  }
  SceneLoader& loader = world().scenes();
  // Checked before anything is unloaded, so an unknown return scene leaves the load untouched.
  if (!loader.Has(unloadSceneName)) {
    Logger().Error("cannot return to " + QuoteJson(unloadSceneName) + ": no such scene; the load goes on");
    return;
  }
  // A load held back at 0.9 has not opened its scene; the load at once
  // below discards it with every load in flight.
  for (Scene* s : world().loadedScenes())
    if (s->name() == loadingSceneName && s->activated() && s != loader.activeScene()) {
      // Reached only for a scene that has been activated without being the active one. The break
      // ends the walk at once, since unloading may change the set of loaded scenes.
      loader.UnloadSceneAsync(loadingSceneName);
      break;
    }
  loader.LoadScene(unloadSceneName);
}

// The order of the tests matters: a load that failed or was aborted after its activation was
// allowed reads Idle, not Switching.
LoadingManager::State LoadingManager::state() const {
  if (!operation || operation->outcome() == Outcome::Failed || operation->outcome() == Outcome::Aborted)
    return State::Idle;
  if (operation->allowSceneActivation) return State::Switching;
  // Ready as the player sees it: from the frame the bar is full.
  return ready_ ? State::Ready : State::Loading;
}

void LoadingManager::Describe(OpBinder& b) {
  b.Op("LoadLevel", &LoadingManager::LoadLevelFromActiveScene);
  b.Op("SwitchScene", &LoadingManager::SwitchScene);
  b.Op("CancelOperation", &LoadingManager::CancelOperation);
  // Wrapped in a lambda because calling the coroutine merely returns a Sequence; StartSequence is
  // what hands it to the component to run.
  b.Func(
      "LoadAsynchronously",
      [this](std::string name) { StartSequence(LoadAsynchronously(std::move(name)), "LoadAsynchronously"); },
      {"name"});
}

void LoadingManager::Inspect(Inspector& in) {
  in.Field("state", std::string(StateName(state())));
  in.Field("progress", progress());
  in.Field("fill", loadingBar ? loadingBar->fillAmount() : 0.0f);
  in.Field("continuePressable", LoadButton ? LoadButton->IsPressable() : false);
  in.Field("loadingSceneName", loadingSceneName);
  in.Field("unloadSceneName", unloadSceneName);
  in.Field("tip", TipText ? TipText->text : std::string());
  in.Field("windowShown", LoadingWindow ? LoadingWindow->activeInHierarchy() : false);
}

}  // namespace hl
