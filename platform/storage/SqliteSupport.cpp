// The SQLite limits the stores report in their own words.
#include "platform/storage/SqliteSupport.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <system_error>

namespace hl {

std::string SqlitePathTooLong(const std::string& path) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  // If the absolute path cannot be worked out, the length of the path as given stands in for it.
  const std::size_t length = ec ? path.size() : absolute.size();
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::size_t limit = vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
  // The side files ("-journal", "-wal") must fit as well.
  constexpr std::size_t kLongestSuffix = 8;
  // With a limit of 512, a path of 503 characters passes (503 + 8 = 511) and one of 504 does not,
  // which is why the message names limit - 8 - 1.
  if (length + kLongestSuffix < limit) return "";
  return "its path is " + std::to_string(length) + " characters long and SQLite opens at most " +
         std::to_string(limit - kLongestSuffix - 1) + "; choose a shorter data folder (--data or HOUNDLINE_DATA)";
}

std::string SqliteWriteLimitNote(int rc) {
  // The low byte of an extended result code is its primary code, so SQLITE_IOERR_WRITE (778)
  // matches SQLITE_IOERR (10).
  if ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_FULL) return "";
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return "";
  return "this process may write files of at most " + std::to_string(limit.rlim_cur) + " bytes (ulimit -f)";
}

}  // namespace hl
