// Moves an object from a start point toward an end point by a fixed step
// per frame (not scaled by frame time). With the object's own transform as
// the start point it glides toward the end; with another one it holds at
// one step past that point.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class MoveDog : public Component {
  HL_COMPONENT(MoveDog)
 public:
  Transform* StartPoint = nullptr;
  Transform* End = nullptr;
  float Speed = 0.05f;
  bool Move = true;

  void OnUpdate() override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
