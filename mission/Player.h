// The dog that plays: its three actions (bark, attack, pick up a bag) with
// their locks, the distance readout, the catch by an attack ray, and the
// dog's trigger contacts (criminal area, officer, bag). Its locomotion is
// the CharacterController on the same object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class Animator;
class UiButton;
class UiText;

class Player : public Component {
  HL_COMPONENT(Player)
 public:
  static constexpr double kBarkSeconds = 1.5;
  static constexpr double kAttackSeconds = 1.0;
  static constexpr double kPickBagSeconds = 3.0;
  static constexpr double kBagPickWaitSeconds = 1.5;
  static constexpr double kCompleteAfterCatchSeconds = 2.0;
  static constexpr int kReachMetres = 2;
  static constexpr float kRayHeight = 1.0f;
  static constexpr float kRayLength = 2.0f;

  Animator* DogAnimatior = nullptr;
  UiButton* AttackButton = nullptr;
  UiButton* BarkButton = nullptr;
  UiButton* PickBagButton = nullptr;
  GameObject* Bag = nullptr;
  int totalChildsOfEngineSound = 0;
  GameObject* engineSoundAudioSource = nullptr;
  GameObject* Target = nullptr;
  UiText* DistanceText = nullptr;
  int DistanceFromTarget = 0;
  bool IsAttacking = false;
  bool IsPickingBag = false;
  bool IsBarking = false;
  GameObject* DisableObject = nullptr;

  static Player* Instance() { return instance_.Get(); }

  void OnCreate() override { instance_ = this; }
  void OnStart() override;
  void OnFixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Bark();
  void Attack();
  void PickBag();
  void DisableBarkAnimation();
  void DisableAttackAnimation();
  void DisablePickBagAnimation();
  void BagPickWait();
  void MissionComplete();
  void SetEngineSoundVolume();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  void SetParameter(const char* name, bool value);
  static void SetInteractable(UiButton* button, bool on);
  static Ref<Player> instance_;
};

}  // namespace hl
