// Checks shared by the SQLite stores (preferences, notifications).
#pragma once

#include <string>

namespace hl {

// Why SQLite cannot open `path` because of its length ("" when the length
// is fine): SQLite refuses a full path longer than its limit with only
// "unable to open database file", which names no cause.
std::string SqlitePathTooLong(const std::string& path);

// For a failed write (an I/O error or a full disk): the process's file size
// limit when it has one (ulimit -f), which fails writes past it like a full
// disk; "" otherwise.
std::string SqliteWriteLimitNote(int rc);

}  // namespace hl
