// Preference key names built from a record's name.
#include "state/GameUtils.h"

namespace hl {

std::string GameUtils::LockKey(std::string_view recordName) {
  std::string key(recordName);
  key += TAG_IS_LOCKED;
  return key;
}

std::string GameUtils::StarsKey(std::string_view recordName) {
  std::string key(recordName);
  key += TAG_EARNED_STARS;
  return key;
}

}  // namespace hl
