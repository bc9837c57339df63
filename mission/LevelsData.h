// The flags and object references of one level object. The level that the
// mission activates registers itself as the instance every other mission
// component reads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class LevelsData : public Component {
  HL_COMPONENT(LevelsData)
 public:
  GameObject* CriminalTarget = nullptr;
  GameObject* ArrowTarget = nullptr;
  GameObject* PoliceMan = nullptr;
  GameObject* StartCamera = nullptr;
  GameObject* DogStartPoint = nullptr;
  bool IsPoliceManMoving = false;
  bool IsSuspiciousManGetLevel = false;
  bool IsBagPickLevel = false;
  bool IsHitLevel = false;
  bool IsAirplaneLevel = false;

  static LevelsData* Instance() { return instance_.Get(); }

  void OnCreate() override { instance_ = this; }
  void Inspect(Inspector& in) override;

 private:
  static Ref<LevelsData> instance_;
};

}  // namespace hl
