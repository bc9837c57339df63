// The user's data folder: the preference store, remote-settings cache,
// analytics and promotion caches live here.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace hl {

// Resolution order: the explicit folder (command-line option), the
// HOUNDLINE_DATA environment variable, $XDG_DATA_HOME/houndline,
// $HOME/.local/share/houndline.
std::string ResolveDataFolder(const std::string& explicitFolder = "");

// Creates the folder and its parents; false (logged) when that fails.
bool EnsureFolder(const std::string& path);

// A fresh empty folder under the system's temporary folder.
std::string MakeTempFolder(const std::string& prefix = "houndline-");

// Removes a folder and everything in it (tests and the runner clean up).
void RemoveFolder(const std::string& path);

// A folder that its run removes when it ends (the bot's fresh store): what
// is written under it need not wait for the disk, since nothing in it
// outlives the run. Writers ask NeedsDiskSync before each flush.
void MarkThrowawayFolder(const std::string& folder, bool throwaway = true);
bool NeedsDiskSync(const std::string& path);

// Moves a damaged file out of the way, kept for inspection, as
// "PATH.corrupt-YYYYmmdd-HHMMSS" (then "-2", "-3", ... when that is taken),
// with its side files ("PATH-wal" -> "ASIDE-wal", ...). Never renames over
// an existing file, even when another process sets one aside at the same
// moment. Returns the new name, or "" with `error` set when the file could
// not be moved (it is then where it was). A side file that cannot be moved is
// removed, so that it cannot be replayed into a fresh file at PATH.
std::string SetAsideFile(const std::string& path, const std::vector<std::string>& sideSuffixes, std::string& error);

// An exclusive hold on a data folder, so two games started on one folder
// never write its stores at once: flock on "houndline.lock" in the folder.
// The kernel drops the hold when the process ends, however it ends, so a
// crashed game never leaves the folder locked.
class FolderLock {
 public:
  static constexpr const char* kFile = "houndline.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Waits up to `wait` while another holder has the folder. The result says
  // whether it got the folder and, when not, why.
  static FolderLock Acquire(const std::string& folder, std::chrono::milliseconds wait);

  // Where several games on one machine share a folder that the kernel's
  // lock cannot guard (tabs of one browser, each over a file system of its
  // own), the front end finds out whether another one holds it and says so
  // here: while `holder` is set, every Acquire is refused as held elsewhere,
  // and `holder` says by whom ("the game is open in another tab").
  static void SetHolderElsewhere(std::string holder);
  static std::string holderElsewhere();

  bool held() const { return fd_ >= 0; }
  // Not held because another game holds the folder (not for an error).
  bool heldElsewhere() const { return heldElsewhere_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string error_;
};

}  // namespace hl
