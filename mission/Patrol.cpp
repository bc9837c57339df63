// The criminal's loop, his run and his two kinds of contact.
#include "mission/Patrol.h"

#include "sound/SoundManager.h"
#include "mission/PlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Animator.h"

namespace hl {

// Sends the agent round its waypoints, choosing the next one whenever the current one is near. Run
// and the metal detector raise his speed, and reaching a hidden point fails the mission and
// removes him.
Ref<Patrol> Patrol::instance_;

void Patrol::OnStart() {
  agent = gameObject()->GetComponent<NavigationAgent>();
  // Full speed into each waypoint: the loop reads as running, not arriving.
  if (agent) agent->autoBraking = false;
  GotoNextPoint();
}

void Patrol::GotoNextPoint() {
  if (points.empty() || !agent) return;
  // An empty slot sets no new destination, yet the index still moves on; three points go 0, 1, 2,
  // 0.
  if (Transform* p = points[static_cast<std::size_t>(destPoint) % points.size()]) agent->SetDestination(p->position());
  destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

void Patrol::OnUpdate() {
  // While a path is still being computed the remaining distance says nothing about the new
  // waypoint, so the switch waits.
  if (agent && !agent->pathPending() && agent->remainingDistance() < kSwitchDistance) GotoNextPoint();
}

void Patrol::Run() {
  // Run may be called before OnStart has stored the agent, so it is fetched here if needed.
  if (!agent) agent = gameObject()->GetComponent<NavigationAgent>();
  if (!agent) return;
  agent->SetEnabled(true);
  agent->speed = kRunSpeed;
  if (auto* anim = gameObject()->GetComponent<Animator>()) anim->SetBool("Run", true);
}

void Patrol::OnTriggerEnter(Collider& other) {
  // Other characters may carry this component too; only the tagged one reacts to contacts.
  if (!gameObject()->CompareTag("SuspeciousMan")) return;
  GameObject* o = other.gameObject();
  if (o->CompareTag("MetalDetector")) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBeep();
    if (agent) agent->speed = kRunSpeed;
    if (auto* anim = gameObject()->GetComponent<Animator>()) anim->SetBool("Run", true);
    Log::Info("Metal");
  }
  if (o->CompareTag("HiddenPoint")) {
    if (PlayUI* ui = PlayUI::Instance()) ui->MissionFailed();
    gameObject()->SetActive(false);
  }
}

void Patrol::Describe(OpBinder& b) {
  b.Op("Run", &Patrol::Run);
  b.Op("GotoNextPoint", &Patrol::GotoNextPoint);
}

void Patrol::Inspect(Inspector& in) {
  in.Field("destPoint", destPoint);
  in.Field("points", static_cast<int>(points.size()));
  in.Field("speed", agent ? agent->speed : 0.0f);
}

}  // namespace hl
