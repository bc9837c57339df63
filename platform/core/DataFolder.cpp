// The user's data folder and the folder helpers built on std::filesystem.
#include "platform/core/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdio.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace hl {
namespace {

// Chooses, creates and removes the folders that hold the user's data, and keeps two games from
// sharing one. ResolveDataFolder only computes a path, and the folder must exist before
// FolderLock::Acquire can open the lock file inside it. SetAsideFile moves a damaged file and its
// side files to a free name. NeedsDiskSync answers from a list that MarkThrowawayFolder edits;
// that list and the refusal text Acquire reads are process-wide, each behind its own mutex.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Services and some containers run without HOME; the password entry still knows.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

}  // namespace

std::string ResolveDataFolder(const std::string& explicitFolder) {
  if (!explicitFolder.empty()) return explicitFolder;
  // Env gives "" for an unset and for an empty variable, so both fall through to the next source.
  // Unlike XDG_DATA_HOME, this one may be relative.
  if (std::string data = Env("HOUNDLINE_DATA"); !data.empty()) return data;
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    return (fs::path(xdg) / "houndline").string();
  }
  std::string home = HomeFolder();
  if (home.empty()) {
    Log::Warning("DataFolder: no home folder; using ./houndline-data");
    return "houndline-data";
  }
  return (fs::path(home) / ".local" / "share" / "houndline").string();
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  // create_directories reports no error when a file already sits at the path.
  if (!ec && fs::is_directory(path, ec)) return true;
  Log::Error("DataFolder: cannot create folder " + path + (ec ? " (" + ec.message() + ")" : " (a file is in the way)"));
  return false;
}

std::string MakeTempFolder(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable copy that ends in a NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    Log::Error("DataFolder: cannot create a temporary folder at " + pattern);
    return "";
  }
  return buffer.data();
}

namespace {
std::mutex g_throwawayMutex;
std::vector<std::string> g_throwaway;
}  // namespace

void MarkThrowawayFolder(const std::string& folder, bool throwaway) {
  if (folder.empty()) return;
  std::lock_guard lock(g_throwawayMutex);
  // Erasing first keeps one entry per folder, so a single unmark is enough after repeated marks.
  std::erase(g_throwaway, folder);
  if (throwaway) g_throwaway.push_back(folder);
}

// Compares text only, so the path must begin exactly as the folder was marked. With "/tmp/run"
// marked, "/tmp/run/a.db" needs no sync, while "/tmp/run2/a.db" does: the character after the
// prefix has to be a slash.
bool NeedsDiskSync(const std::string& path) {
  std::lock_guard lock(g_throwawayMutex);
  for (const std::string& folder : g_throwaway)
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
      return false;
  return true;
}

void RemoveFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) Log::Warning("DataFolder: cannot remove " + path + " (" + ec.message() + ")");
}

namespace {

// rename that fails with EEXIST instead of replacing `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two mean that the flag or the call is unsupported. Any other errno, EEXIST included, is
  // final and stays set for the caller to read.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link fails on an existing name too.
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  // Until this unlink both names lead to the same file, so its contents are reachable throughout.
  return unlink(from.c_str());
}

// symlink_status does not follow links, so a dangling link counts as taken. So does a name whose
// status cannot be read, as its type is then not not_found.
bool Taken(const std::string& name) {
  std::error_code ec;
  return fs::symlink_status(name, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::string SetAsideFile(const std::string& path, const std::vector<std::string>& sideSuffixes, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  std::string aside;
  // Tries "base", "base-2", "base-3" and so on until one name is free for the file and all its
  // side files.
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    bool sideTaken = false;
    // Side names are checked before the main file moves, because afterwards the side files have to
    // follow whatever name it got.
    for (const std::string& side : sideSuffixes) sideTaken = sideTaken || Taken(name + side);
    if (sideTaken) continue;
    if (RenameNoReplace(path, name) == 0) {
      aside = std::move(name);
      break;
    }
    // The name is in use, perhaps since a moment ago; the rename changed nothing, so the next
    // number is tried.
    if (errno == EEXIST) continue;
    error = std::strerror(errno);
    return "";
  }
  for (const std::string& side : sideSuffixes) {
    const std::string from = path + side;
    if (!Taken(from)) continue;
    if (RenameNoReplace(from, aside + side) == 0) continue;
    Log::Warning("DataFolder: cannot move " + from + " aside (" + std::strerror(errno) + "); removing it");
    std::error_code ec;
    fs::remove_all(from, ec);
  }
  return aside;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), heldElsewhere_(other.heldElsewhere_), error_(std::move(other.error_)) {
  // Without this the moved-from object's destructor would close the descriptor and drop the lock
  // the new object now owns.
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // Closing gives up the folder this object held so far, before it takes over the other's.
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    heldElsewhere_ = other.heldElsewhere_;
    error_ = std::move(other.error_);
    other.fd_ = -1;
  }
  return *this;
}

namespace {
std::mutex g_holderMutex;
std::string g_holderElsewhere;
}  // namespace

// An empty holder lifts the refusal again.
void FolderLock::SetHolderElsewhere(std::string holder) {
  std::lock_guard<std::mutex> hold(g_holderMutex);
  g_holderElsewhere = std::move(holder);
}

std::string FolderLock::holderElsewhere() {
  std::lock_guard<std::mutex> hold(g_holderMutex);
  return g_holderElsewhere;
}

FolderLock FolderLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
  FolderLock lock;
  // Checked before the lock file is opened, and refused at once without using up `wait`.
  if (std::string holder = holderElsewhere(); !holder.empty()) {
    lock.error_ = holder;
    lock.heldElsewhere_ = true;
    return lock;
  }
  const std::string path = (fs::path(folder.empty() ? "." : folder) / kFile).string();
  // Read-only is enough for flock, and works in a folder the game may read
  // but not write, where the lock file already exists.
  const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    lock.error_ = "cannot open its lock file " + path + ": " + std::strerror(errno);
    return lock;
  }
  // flock, not fcntl locks: two opens in one process exclude each other too,
  // and SQLite's own fcntl locks on the store are left alone.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // LOCK_NB makes flock return at once, so the wait is bounded by the deadline below and not by
    // the kernel.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.fd_ = fd;
      return lock;
    }
    const int err = errno;
    if (err != EWOULDBLOCK && err != EINTR) {
      lock.error_ = "cannot lock " + path + ": " + std::strerror(err);
      break;
    }
    // Tested after an attempt, so a wait of zero still tries once.
    if (std::chrono::steady_clock::now() >= deadline) {
      lock.error_ = "another game is using " + folder + " (it holds " + path + ")";
      lock.heldElsewhere_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Only failures get here. The descriptor was never handed to `lock`, so its destructor would not
  // close it.
  close(fd);
  return lock;
}

}  // namespace hl
