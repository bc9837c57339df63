// One step toward the end point per frame while moving.
#include "mission/MoveDog.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"

namespace hl {

void MoveDog::OnUpdate() {
  if (!Move || !StartPoint || !End) return;
  glm::vec3 from = StartPoint->position();
  glm::vec3 to = End->position();
  float distance = glm::distance(from, to);
  transform().SetPosition(distance <= Speed || distance == 0.0f ? to : from + (to - from) * (Speed / distance));
}

void MoveDog::Inspect(Inspector& in) {
  in.Field("Speed", Speed);
  in.Field("Move", Move);
}

}  // namespace hl
