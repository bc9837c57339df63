// Mission record constructors.
#include "state/LevelItem.h"

#include <utility>

namespace hl {

// Builds a mission record from values stored as given; both strings arrive by value and are moved
// into place.
LevelItem::LevelItem(int32_t id, std::string name, bool isLocked, int32_t timeSeconds, int32_t maxReward,
                     std::string description)
    : Id(id),
      Name(std::move(name)),
      IsLocked(isLocked),
      TimeSeconds(timeSeconds),
      MaxReward(maxReward),
      Description(std::move(description)) {}

}  // namespace hl
