// One mission of the fixed catalogue. Plain data: the catalogue list owns
// the records, everyone else keeps pointers to them and may flip IsLocked.
#pragma once

#include <cstdint>
#include <string>

namespace hl {

struct LevelItem {
  int32_t Id = 0;  // list position + 1; scene arrays are indexed by Id - 1
  std::string Name;  // "Level1" ... "Level15", stem of the mission's preference keys
  bool IsLocked = false;
  int32_t TimeSeconds = 0;
  int32_t MaxReward = 0;
  std::string Description;  // briefing text, line breaks included

  LevelItem() = default;
  LevelItem(int32_t id, std::string name, bool isLocked, int32_t timeSeconds, int32_t maxReward,
            std::string description);
};

}  // namespace hl
