// The dog to look at comes from the mission's set-up.
#include "mission/LookAt.h"

#include "mission/LevelManager.h"
#include "platform/core/GameObject.h"

namespace hl {

// Picks the dog once at start, by CurrentDog from LevelManager's list, so the set-up has to come
// first; each frame then turns toward it. A bad index or empty slot leaves Target as it was.
void LookAt::OnStart() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || lm->CurrentDog < 0 || lm->CurrentDog >= static_cast<int>(lm->Dogs.size())) return;
  if (GameObject* dog = lm->Dogs[static_cast<std::size_t>(lm->CurrentDog)]) Target = &dog->transform;
}

void LookAt::OnUpdate() {
  if (Target) transform().LookAt(Target->position());
}

void LookAt::Inspect(Inspector& in) {
  in.Field("Target", Target ? Target->gameObject() : nullptr);
  in.Field("IsBoatIn", IsBoatIn);
}

}  // namespace hl
