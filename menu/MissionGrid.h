// The rules both mission grids follow (the menu's levels panel and the
// stand-alone grid): which buttons a mission record stands behind, which
// open, and which mission is preselected.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/ClassLog.h"

namespace hl {

class GameManager;
class GameObject;

class MissionGrid {
 public:
  // The grid's buttons that have a catalogue record (none without a manager).
  static std::size_t Size(const std::vector<GameObject*>& levels, const GameManager* gm);
  // Makes the buttons of unlocked missions pressable and hides their locks.
  static void OpenUnlocked(const std::vector<GameObject*>& levels, const GameManager* gm);
  // The newest unlocked mission among the first `size`: the last of the
  // unbroken run of unlocked ones from the first. The first mission is
  // always unlocked; a store that says otherwise still leaves the player a
  // mission to play (0, with a line in `log`). `size` must be above 0.
  static int NewestUnlocked(const GameManager& gm, std::size_t size, ClassLog log);
};

}  // namespace hl
