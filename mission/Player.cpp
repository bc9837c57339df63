// The dog's actions, readout, catch and contacts. Every delay runs on the
// scaled clock, so a pause holds an action where it is.
#include "mission/Player.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "sound/SoundManager.h"
#include "mission/ArrowFollowTarget.h"
#include "mission/LevelsData.h"
#include "mission/Patrol.h"
#include "mission/PlayUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/TouchAxes.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"

namespace hl {

// Runs the dog's three timed actions and turns its distance, attack ray and trigger contacts into
// mission progress. Bark, Attack and PickBag each raise a flag, an animator parameter and a button
// lock, then schedule a Disable step that undoes them; each action refuses to start while
// another's flag is up. On a catch mission OnFixedUpdate looks for a hit while the attack flag is
// up. On a bag mission OnTriggerStay leads to BagPickWait, which makes the officer the new target,
// and touching an officer ends the mission. Both paths finish in PlayUI::MissionComplete.
Ref<Player> Player::instance_;

namespace {

// This HUD object is shown and hidden by range, while Player's own AttackButton is the widget
// locked during an attack. Null when there is no HUD.
GameObject* HudAttackButton() {
  PlayUI* ui = PlayUI::Instance();
  return ui ? ui->AttackButton : nullptr;
}

GameObject* HudPickBagButton() {
  PlayUI* ui = PlayUI::Instance();
  return ui ? ui->PickBagButton : nullptr;
}

}  // namespace

void Player::SetParameter(const char* name, bool value) {
  if (DogAnimatior) DogAnimatior->SetBool(name, value);
}

void Player::SetInteractable(UiButton* button, bool on) {
  if (button) button->interactable = on;
}

// A level flagged as both kinds counts as a catch mission, because that flag is tested first. With
// neither flag, Target keeps the value it already had.
void Player::OnStart() {
  if (LevelsData* level = LevelsData::Instance()) {
    if (level->IsSuspiciousManGetLevel) {
      Target = level->CriminalTarget;
    } else if (level->IsBagPickLevel) {
      Target = level->ArrowTarget;
    }
  }
  if (PlayUI* ui = PlayUI::Instance()) DistanceText = ui->DistanceText;
}

void Player::OnFixedUpdate() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsGameEnded) return;
  if (Target) {
    float distance = glm::distance(transform().position(), Target->transform.position());
    // Rounding down widens the reach: 2.9 m becomes 2 and passes the kReachMetres test, 3.0 m does
    // not.
    DistanceFromTarget = static_cast<int>(std::floor(distance));
    if (DistanceText) DistanceText->SetText(std::to_string(DistanceFromTarget) + "m");
  }
  LevelsData* level = LevelsData::Instance();
  if (level && level->IsSuspiciousManGetLevel) {
    if (DistanceFromTarget <= kReachMetres && IsAttacking) {
      RaycastHit hit;
      glm::vec3 origin = transform().position() + glm::vec3{0.0f, kRayHeight, 0.0f};
      // Being near is not enough: the dog must also face the criminal, as the ray runs 2 m
      // straight ahead from 1 m above the dog's position.
      if (PhysicsWorld::Of(world()).Raycast(origin, transform().forward(), kRayLength, &hit) && hit.collider &&
          hit.collider->gameObject()->CompareTag("SuspeciousMan")) {
        GameObject* criminal = hit.collider->gameObject();
        // IsAttacking stays up for the rest of its second, so later steps cast again; with this
        // collider off they do not catch the same criminal twice.
        hit.collider->SetEnabled(false);
        if (auto* anim = criminal->GetComponent<Animator>()) anim->SetBool("Busted", true);
        // On an airplane level the patrol and agent are left as they are; elsewhere both the route
        // logic and the walking speed are stopped.
        if (!level->IsAirplaneLevel) {
          if (auto* patrol = criminal->GetComponent<Patrol>()) patrol->SetEnabled(false);
          if (auto* agent = criminal->GetComponent<NavigationAgent>()) agent->speed = 0.0f;
        }
        if (auto* body = gameObject()->GetComponent<Rigidbody>())
          body->SetConstraints(body->constraints() | kFreezeRotation);
        // PolicemanMovement reads this flag to start aiming, which happens before the mission's
        // outcome is taken.
        if (gm) gm->IsBusted = true;
        // The delay leaves two seconds of game time for the arrest to be seen. PlayUI ignores the
        // call if another outcome has ended the game by then.
        Schedule("MissionComplete", kCompleteAfterCatchSeconds);
      }
    }
    SetActive(HudAttackButton(), DistanceFromTarget <= kReachMetres);
  }
  if (TouchAxes::GetAxis(world(), TouchAxes::kHorizontal) == 0.0f ||
      TouchAxes::GetAxis(world(), TouchAxes::kVertical) == 0.0f)
    SetParameter("Bark", false);
}

void Player::Bark() {
  // Only movement on both axes at once blocks a bark: axes of 0.5 and 0 allow it, 0.5 and 0.3 do
  // not.
  bool diagonal = TouchAxes::GetAxis(world(), TouchAxes::kHorizontal) != 0.0f &&
                  TouchAxes::GetAxis(world(), TouchAxes::kVertical) != 0.0f;
  if (IsAttacking || IsPickingBag || diagonal) return;
  SetParameter("Bark", true);
  SetInteractable(BarkButton, false);
  IsBarking = true;
  Schedule("DisableBarkAnimation", kBarkSeconds);
}

// Nothing is hit here. The flag opens a one-second window in which each OnFixedUpdate within reach
// casts the ray, so the dog can still turn towards the criminal after the press.
void Player::Attack() {
  if (IsBarking || IsPickingBag) return;
  SetParameter("Attack", true);
  SetInteractable(AttackButton, false);
  IsAttacking = true;
  Schedule("DisableAttackAnimation", kAttackSeconds);
}

// The press only raises the flag for three seconds; the bag is taken by OnTriggerStay if the dog
// is touching one, or comes to touch one, in that time.
void Player::PickBag() {
  if (IsBarking || IsAttacking) return;
  SetParameter("PickBag", true);
  SetInteractable(PickBagButton, false);
  IsPickingBag = true;
  Schedule("DisablePickBagAnimation", kPickBagSeconds);
}

void Player::DisableBarkAnimation() {
  SetParameter("Bark", false);
  SetInteractable(BarkButton, true);
  IsBarking = false;
}

// Lowering the flag closes the catch window and also lets Bark and PickBag start again.
void Player::DisableAttackAnimation() {
  SetParameter("Attack", false);
  SetInteractable(AttackButton, true);
  IsAttacking = false;
}

void Player::DisablePickBagAnimation() {
  SetParameter("PickBag", false);
  SetInteractable(PickBagButton, true);
  IsPickingBag = false;
}

void Player::OnTriggerEnter(Collider& other) {
  GameObject* o = other.gameObject();
  if (o->CompareTag("CriminalArea")) {
    // The zone fires once.
    for (Collider* c : o->GetComponents<Collider>())
      if (c->shape == ColliderShape::Box) {
        // Only the first box collider is switched off; other colliders on the zone object keep
        // working.
        c->SetEnabled(false);
        break;
      }
    if (Patrol* patrol = Patrol::Instance()) patrol->Run();
  } else if (o->CompareTag("PoliceMan")) {
    // On a bag mission BagPickWait activates the level's officer and points the dog to him, so
    // this contact is the delivery.
    if (PlayUI* ui = PlayUI::Instance()) ui->MissionComplete();
  }
}

void Player::OnTriggerStay(Collider& other) {
  GameObject* o = other.gameObject();
  if (!o->CompareTag("Bag")) return;
  SetActive(HudPickBagButton(), true);
  if (IsPickingBag) {
    Log::Info("Picking");
    // BagPickWait takes no arguments, so the touched bag is remembered here for it to hide.
    DisableObject = o;
    // Contact can repeat this request during one pick. That changes nothing in the end, since
    // BagPickWait sets the same states each time it runs. Its 1.5 s wait puts the swap halfway
    // through the 3 s pick.
    Schedule("BagPickWait", kBagPickWaitSeconds);
  }
}

void Player::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Bag")) SetActive(HudPickBagButton(), false);
}

// Swaps the bag in the scene for the one the dog carries, then moves the minimap marker, arrow and
// distance readout on from the bag to the officer. Without a LevelsData only the swap happens.
void Player::BagPickWait() {
  SetActive(HudPickBagButton(), false);
  SetActive(DisableObject, false);
  SetActive(Bag, true);
  LevelsData* level = LevelsData::Instance();
  if (!level) return;
  SetActive(level->PoliceMan, true);
  if (level->ArrowTarget)
    if (auto* marker = level->ArrowTarget->GetComponent<MinimapMarker>()) marker->SetActive(false);
  if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance(); arrow && level->PoliceMan)
    arrow->Target = &level->PoliceMan->transform;
  // If the level has no officer this clears Target, and the distance readout then keeps its last
  // value.
  Target = level->PoliceMan;
}

void Player::MissionComplete() {
  if (PlayUI* ui = PlayUI::Instance()) ui->MissionComplete();
}

// Sets no volume: it routes the audio sources under one child object to the GameSound mixer group.
// The child is found by its exact name, including the space after the underscore.
void Player::SetEngineSoundVolume() {
  engineSoundAudioSource = gameObject()->FindChild("Swimming_ Particles & Sounds");
  if (!engineSoundAudioSource) {
    Log::Error("Player: no child \"Swimming_ Particles & Sounds\" on " + gameObject()->name);
    return;
  }
  // Counts every child, including those without an AudioSource.
  totalChildsOfEngineSound = static_cast<int>(engineSoundAudioSource->children().size());
  Log::Info(std::to_string(totalChildsOfEngineSound));
  SoundManager* sound = SoundManager::Instance();
  for (GameObject* child : engineSoundAudioSource->children())
    if (auto* source = child->GetComponent<AudioSource>(); source && sound)
      source->outputAudioMixerGroup = sound->GameSound;
}

// The step names passed to Schedule in this class are also registered here, so rename both
// together.
void Player::Describe(OpBinder& b) {
  b.Op("Bark", &Player::Bark);
  b.Op("Attack", &Player::Attack);
  b.Op("PickBag", &Player::PickBag);
  b.Op("DisableBarkAnimation", &Player::DisableBarkAnimation);
  b.Op("DisableAttackAnimation", &Player::DisableAttackAnimation);
  b.Op("DisablePickBagAnimation", &Player::DisablePickBagAnimation);
  b.Op("BagPickWait", &Player::BagPickWait);
  b.Op("MissionComplete", &Player::MissionComplete);
  b.Op("SetEngineSoundVolume", &Player::SetEngineSoundVolume);
}

void Player::Inspect(Inspector& in) {
  in.Field("Target", Target);
  in.Field("DistanceFromTarget", DistanceFromTarget);
  in.Field("IsAttacking", IsAttacking);
  in.Field("IsPickingBag", IsPickingBag);
  in.Field("IsBarking", IsBarking);
  in.Field("DisableObject", DisableObject);
  in.Field("totalChildsOfEngineSound", totalChildsOfEngineSound);
}

}  // namespace hl
