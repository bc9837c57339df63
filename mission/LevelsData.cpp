// The active level's registration and readable fields.
#include "mission/LevelsData.h"

#include "platform/core/GameObject.h"

namespace hl {

// Holds the one reference through which mission code reaches the active level's data. OnCreate
// sets it, so a level created later replaces the earlier one; Inspect lists the fields that
// mission.LevelsData readouts can name.
Ref<LevelsData> LevelsData::instance_;

void LevelsData::Inspect(Inspector& in) {
  in.Field("CriminalTarget", CriminalTarget);
  in.Field("ArrowTarget", ArrowTarget);
  in.Field("PoliceMan", PoliceMan);
  in.Field("StartCamera", StartCamera);
  in.Field("DogStartPoint", DogStartPoint);
  in.Field("IsPoliceManMoving", IsPoliceManMoving);
  in.Field("IsSuspiciousManGetLevel", IsSuspiciousManGetLevel);
  in.Field("IsBagPickLevel", IsBagPickLevel);
  in.Field("IsHitLevel", IsHitLevel);
  in.Field("IsAirplaneLevel", IsAirplaneLevel);
}

}  // namespace hl
