// One dog of the fixed catalogue. Plain data like LevelItem; the three
// power values are display fractions for the garage bars only.
#pragma once

#include <cstdint>
#include <string>

namespace hl {

struct DogItem {
  int32_t Id = 0;  // list position + 1
  std::string Name;  // "Dog1" ... "Dog4", stem of the dog's lock key
  bool IsLocked = false;
  int32_t Price = 0;
  float SpeedPower = 0.0f;
  float AttackPower = 0.0f;
  float StaminaPower = 0.0f;

  DogItem() = default;
  DogItem(int32_t id, std::string name, bool isLocked, int32_t price, float speedPower, float attackPower,
          float staminaPower);
};

}  // namespace hl
