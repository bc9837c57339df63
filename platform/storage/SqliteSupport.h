// Checks shared by the SQLite stores (preferences, notifications).
#pragma once

#include <string>

namespace hl {

// Why SQLite cannot open `path` because of its length ("" when the length
// is fine): SQLite refuses a full path longer than its limit with only
// "unable to open database file", which names no cause.
std::string SqlitePathTooLong(const std::string& path);

}  // namespace hl
