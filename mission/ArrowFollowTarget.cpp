// The arrow takes its first target from the active level and the dog that
// plays; each frame it turns toward the target, then moves above its anchor.
#include "mission/ArrowFollowTarget.h"

#include "mission/LevelsData.h"
#include "mission/Player.h"
#include "platform/core/GameObject.h"

namespace hl {

Ref<ArrowFollowTarget> ArrowFollowTarget::instance_;

void ArrowFollowTarget::OnStart() {
  if (LevelsData* level = LevelsData::Instance(); level && level->ArrowTarget)
    Target = &level->ArrowTarget->transform;
  if (Player* player = Player::Instance()) PositionToFollow = player->gameObject();
}

void ArrowFollowTarget::OnUpdate() {
  if (Target) transform().LookAt(Target->position());
  if (PositionToFollow)
    transform().SetPosition(PositionToFollow->transform.position() + glm::vec3{0.0f, kHoverHeight, 0.0f});
}

void ArrowFollowTarget::Inspect(Inspector& in) {
  in.Field("Target", Target ? Target->gameObject() : nullptr);
  in.Field("PositionToFollow", PositionToFollow);
  in.Field("TargetIndex", TargetIndex);
  in.Field("TotalTargets", TotalTargets);
}

}  // namespace hl
