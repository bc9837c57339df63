// The mission set-up and its intro timeline. All waits are on the scaled
// clock, so the intro stands still while the game is paused.
#include "mission/LevelManager.h"

#include "sound/SoundManager.h"
#include "mission/ArrowFollowTarget.h"
#include "mission/LevelsData.h"
#include "mission/Patrol.h"
#include "mission/PlayUI.h"
#include "mission/PolicemanMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/MinimapOverlay.h"
#include "state/GameManager.h"

namespace hl {

// Set-up runs in OnCreate: it clears the outcome flags, switches the sounds and calls SetLevel,
// which fills in the dog index and the two dog objects that the later steps read. A scheduled call
// then starts the fade sequence, which trades the dummy dog and the intro camera for the playing
// ones, and SetArrowTarget hands over to play once the fades are done.
Ref<LevelManager> LevelManager::instance_;

namespace {

// Scene arrays are indexed by catalogue Id - 1; a hole in them is a broken
// scene, reported once instead of crashing the mission.
GameObject* At(const std::vector<GameObject*>& list, int index, const char* what) {
  // An empty slot counts as missing just like an index out of range, so the caller gets either an
  // object or null.
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)]) {
    Log::Error(std::string("LevelManager: no ") + what + " at index " + std::to_string(index));
    return nullptr;
  }
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

void LevelManager::OnCreate() {
  instance_ = this;
  if (GameManager* gm = GameManager::Instance()) {
    // The flags live in GameManager, not in the scene, so an earlier mission's outcome could
    // otherwise carry over into this one.
    gm->IsGameEnded = false;
    gm->IsBusted = false;
  }
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->StopMainMenuLoop();
    sound->StartGamePlayLoop();
    sound->StartWavesLoop();
  }
  SetLevel();
  Schedule("DisableAnimatedCamera", kIntroSeconds);
}

void LevelManager::SetLevel() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SelectedLevel || !gm->SelectedDog) {
    Log::Error("LevelManager: no mission or dog chosen; the mission scene stays empty");
    return;
  }
  Level = gm->SelectedLevel->Id;
  // Level keeps the Id and is shifted at the lookup, while CurrentDog is stored already shifted:
  // mission 3 with dog 2 gives Level 3, Levels[2] and CurrentDog 1.
  CurrentDog = gm->SelectedDog->Id - 1;
  GameObject* level = At(Levels, Level - 1, "level object");
  if (!level) return;
  // The level object registers its LevelsData on creation, so the instance is read after this
  // activation.
  level->SetActive(true);
  LevelsData* data = LevelsData::Instance();
  if (!data) {
    Log::Error("LevelManager: level object " + level->name + " carries no LevelsData");
    return;
  }
  DogObject = At(data->IsAirplaneLevel ? DogsForAirplaneLevels : Dogs, CurrentDog, "dog");
  DummyDogObject = At(DummyDogs, CurrentDog, "dummy dog");
  if (data->IsPoliceManMoving) {
    if (PolicemanMovement* police = PolicemanMovement::Instance())
      police->Target = At(PoliceManTargets, CurrentDog, "policeman target");
  }
  SetDogPosition();
  SetActive(DummyDogObject, true);
}

void LevelManager::SetDogPosition() {
  LevelsData* data = LevelsData::Instance();
  if (!data || !data->DogStartPoint) return;
  const Transform& start = data->DogStartPoint->transform;
  // Both dogs get the same pose, so the playing dog appears exactly where the dummy stood.
  for (GameObject* o : {DummyDogObject, DogObject}) {
    if (!o) continue;
    o->transform.SetPosition(start.position());
    o->transform.SetRotation(start.rotation());
  }
  if (auto* minimap = world().FindObjectOfType<MinimapOverlay>(true); minimap && DogObject)
    minimap->SetTarget(&DogObject->transform);
}

void LevelManager::DisableAnimatedCamera() {
  StartSequence("EnableDogAndControls");
  // Due 2 + 1 = 3 s from now, which is 6 s after the set-up, when the sequence takes down its last
  // fade.
  Schedule("SetArrowTarget", kFadeInSeconds + kFadeOutSeconds);
}

Sequence LevelManager::EnableDogAndControls() {
  SetActive(BlackIn, true);
  co_await WaitSeconds{kFadeInSeconds};
  LevelsData* data = LevelsData::Instance();
  // The exchange of cameras and dogs waits for the fade to black to end, so the cut itself is
  // hidden.
  if (data) SetActive(data->StartCamera, false);
  SetActive(Arrow, true);
  SetActive(DummyDogObject, false);
  SetActive(DogObject, true);
  SetActive(DogCamera(), true);
  SetActive(BlackIn, false);
  SetActive(BlackOut, true);
  co_await WaitSeconds{kFadeOutSeconds};
  SetActive(BlackOut, false);
}

GameObject* LevelManager::DogCamera() const {
  LevelsData* data = LevelsData::Instance();
  bool airplane = data && data->IsAirplaneLevel;
  return At(airplane ? DogsCamerasForAirplaneLevels : DogsCameras, CurrentDog, "dog camera");
}

void LevelManager::SetArrowTarget() {
  LevelsData* data = LevelsData::Instance();
  if (!data) return;
  // This sets the arrow's anchor anew: the dog's camera in an airplane level, otherwise the chosen
  // entry of Dogs.
  if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance())
    arrow->PositionToFollow = data->IsAirplaneLevel ? DogCamera() : At(Dogs, CurrentDog, "dog");
  if (PlayUI* ui = PlayUI::Instance()) ui->DisableDescriptionPanel();
  if (data->ArrowTarget)
    if (auto* marker = data->ArrowTarget->GetComponent<MinimapMarker>()) marker->SetActive(true);
  // Only in a hit level outside an airplane is the criminal started here, with run animation,
  // agent and patrol switched on together.
  if (data->IsHitLevel && !data->IsAirplaneLevel && data->CriminalTarget) {
    GameObject* criminal = data->CriminalTarget;
    if (auto* anim = criminal->GetComponent<Animator>()) anim->SetBool("Run", true);
    if (auto* agent = criminal->GetComponent<NavigationAgent>()) agent->SetEnabled(true);
    if (auto* patrol = criminal->GetComponent<Patrol>()) patrol->SetEnabled(true);
  }
}

// The names passed to Schedule and StartSequence above are among these, so a rename has to change
// both places.
void LevelManager::Describe(OpBinder& b) {
  b.Op("SetLevel", &LevelManager::SetLevel);
  b.Op("SetDogPosition", &LevelManager::SetDogPosition);
  b.Op("DisableAnimatedCamera", &LevelManager::DisableAnimatedCamera);
  b.Seq("EnableDogAndControls", &LevelManager::EnableDogAndControls);
  b.Op("SetArrowTarget", &LevelManager::SetArrowTarget);
}

void LevelManager::Inspect(Inspector& in) {
  in.Field("Level", Level);
  in.Field("CurrentDog", CurrentDog);
  in.Field("DummyDogObject", DummyDogObject);
  in.Field("DogObject", DogObject);
  in.Field("Arrow", Arrow);
  in.Field("BlackIn", BlackIn);
  in.Field("BlackOut", BlackOut);
}

}  // namespace hl
