// Dog record constructors.
#include "state/DogItem.h"

#include <utility>

namespace hl {

// Builds a dog record from values stored as given; the name arrives by value and is moved into
// place.
DogItem::DogItem(int32_t id, std::string name, bool isLocked, int32_t price, float speedPower, float attackPower,
                 float staminaPower)
    : Id(id),
      Name(std::move(name)),
      IsLocked(isLocked),
      Price(price),
      SpeedPower(speedPower),
      AttackPower(attackPower),
      StaminaPower(staminaPower) {}

}  // namespace hl
