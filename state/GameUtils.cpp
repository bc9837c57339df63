// Preference key names built from a record's name.
#include "state/GameUtils.h"

#include <algorithm>

namespace hl {

// Builds per-record preference keys and rates a finished mission by its remaining time.
std::string GameUtils::LockKey(std::string_view recordName) { return PreferenceKeys::Lock.For(recordName); }

std::string GameUtils::StarsKey(std::string_view recordName) { return PreferenceKeys::Stars.For(recordName); }

int GameUtils::EarnedStars(int secondsLeft, int timeLimit) {
  // Without this, a limit of 0 would pass the next test and earn three stars.
  if (timeLimit <= 0) return 1;
  long long left = std::max(secondsLeft, 0);
  // Multiplying avoids a division's rounding: of 150 seconds, 75 left earns three, 38 two, 37 one.
  if (left * 2 >= timeLimit) return 3;
  if (left * 4 >= timeLimit) return 2;
  return 1;
}

std::string GameUtils::StarRow(int stars) {
  std::string row;
  for (int s = 0; s < MAX_STARS_TO_EARN; ++s) row += s < stars ? "\u2605" : "\u2606";
  return row;
}

}  // namespace hl
