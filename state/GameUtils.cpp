// Preference key names built from a record's name.
#include "state/GameUtils.h"

namespace hl {

std::string GameUtils::LockKey(std::string_view recordName) { return PreferenceKeys::Lock.For(recordName); }

std::string GameUtils::StarsKey(std::string_view recordName) { return PreferenceKeys::Stars.For(recordName); }

}  // namespace hl
