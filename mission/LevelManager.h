// Turns the mission scene into the chosen mission: activates the chosen
// level object and dog, places the dog at the level's start, plays the
// intro (intro camera, fade to black, dog camera, fade back) and hands over
// to play at 6 s.
//
//   0 s  level and dummy dog shown, intro camera on
//   3 s  fade to black begins (EnableDogAndControls)
//   5 s  intro camera off, arrow, dog and dog camera on, fade back
//   6 s  fade over; arrow anchored, briefing closed, criminal started
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class LevelManager : public Component {
  HL_COMPONENT(LevelManager)
 public:
  static constexpr double kIntroSeconds = 3.0;
  static constexpr double kFadeInSeconds = 2.0;
  static constexpr double kFadeOutSeconds = 1.0;

  GameObject* DogControls = nullptr;
  GameObject* BlackIn = nullptr;
  GameObject* BlackOut = nullptr;
  GameObject* Arrow = nullptr;
  std::vector<GameObject*> Dogs;
  std::vector<GameObject*> DogsForAirplaneLevels;
  std::vector<GameObject*> DummyDogs;
  std::vector<GameObject*> PoliceManTargets;
  std::vector<GameObject*> DogsCameras;
  std::vector<GameObject*> DogsCamerasForAirplaneLevels;
  std::vector<GameObject*> Levels;
  int Level = 0;
  int CurrentDog = 0;
  GameObject* DummyDogObject = nullptr;
  GameObject* DogObject = nullptr;

  static LevelManager* Instance() { return instance_.Get(); }

  void OnCreate() override;

  void SetLevel();
  void SetDogPosition();
  void DisableAnimatedCamera();
  Sequence EnableDogAndControls();
  void SetArrowTarget();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  // The dog's camera of the chosen set, or null.
  GameObject* DogCamera() const;
  static Ref<LevelManager> instance_;
};

}  // namespace hl
