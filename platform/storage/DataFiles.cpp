// Whole-file writes by temporary file, fsync and rename (POSIX).
#include "platform/storage/DataFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/StorageSync.h"

namespace hl {
namespace {

// Reads errno when called, so the text has to be built before any cleanup call that could change
// errno.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Gives "a" for "a/b.png", "/" for "/b.png" and "." for a bare "b.png".
std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result is false on every call, so a bool function can log, fill in the caller's text and
// fail in a single return; `error` may be null.
bool Report(std::string* error, const std::string& why) {
  Log::Error("DataFiles: " + why);
  if (error) *error = why;
  return false;
}

}  // namespace

std::string DataFiles::Join(const std::string& folder, const std::string& name) {
  // No folder, no path: a bare name would land in the working directory.
  if (folder.empty()) return "";
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// stat follows symbolic links, so a link to a plain file counts as existing, while a folder or a
// dangling link does not.
bool DataFiles::Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> DataFiles::Read(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Report(error, Errno("cannot open " + path));
    return std::nullopt;
  }
  struct stat st {};
  // Checked on the open descriptor rather than the path, so the file tested is the file read. A
  // folder can be opened read-only and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Report(error, path + " is not a plain file");
    return std::nullopt;
  }
  std::string out;
  // The size is only a hint for the allocation; the loop runs until read returns 0, so a file that
  // grows or shrinks meanwhile is still read to its end.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before the close, which may overwrite errno.
      std::string why = Errno("cannot read " + path);
      ::close(fd);
      Report(error, why);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool DataFiles::Write(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) return Report(error, "no file to write (no data folder)");
  if (path.find('/') == std::string::npos)
    return Report(error, "\"" + path + "\" names no folder; it is not written into the working directory");
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path);
  // A path ending in a slash, such as "a/", gets past the check above but leaves no name.
  if (name.empty()) return Report(error, "no file name in \"" + path + "\"");
  // The temporary file sits beside its target because rename cannot cross file systems. mkstemp
  // fills in the six X's in place, so `temp` then holds the real name for the later unlink and
  // rename. IsTemporaryName relies on this leading dot and ".part".
  std::string temp = Join(folder, "." + name + ".partXXXXXX");
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Report(error, Errno("cannot create a temporary file for " + path));
  auto abandon = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Report(error, why);
  };
  // mkstemp makes the file private; data files are the user's ordinary files.
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // In pieces, so a large video never needs one huge kernel copy.
    ssize_t n = ::write(fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 1 << 16));
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(Errno("cannot write " + path));
    }
    // write may take fewer bytes than asked, so progress follows its result: 100000 bytes go out
    // as 65536 and then 34464 if each call takes all it is offered.
    done += static_cast<std::size_t>(n);
  }
  const bool sync = NeedsDiskSync(path);
  // The bytes must reach the disk before the rename, or a power cut could leave the target's name
  // on incomplete content.
  if (sync && ::fsync(fd) != 0) return abandon(Errno("cannot flush " + path));
  // Some file systems report a failed write only at close. The descriptor must not be closed a
  // second time, so this path does its own cleanup instead of calling `abandon`.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Report(error, Errno("cannot close " + path));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = Errno("cannot replace " + path);
    ::unlink(temp.c_str());
    return Report(error, why);
  }
  // The rename is durable only once the folder's entry is on the disk.
  int dir = sync ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // A page's data folder keeps the file only once it is copied to the
  // browser's store (the promotion caches live there too).
  StorageCommitted();
  return true;
}

bool DataFiles::Remove(const std::string& path, std::string* error) {
  if (path.empty() || path.find('/') == std::string::npos)
    return Report(error, "\"" + path + "\" names no folder; nothing is deleted in the working directory");
  if (::unlink(path.c_str()) == 0) {
    StorageCommitted();
    return true;
  }
  // Nothing changed on disk in this case, so StorageCommitted is not called.
  if (errno == ENOENT) return true;
  return Report(error, Errno("cannot delete " + path));
}

// Matches ".b.png.partAb12Cd" but not "b.png.part", which lacks the leading dot.
bool DataFiles::IsTemporaryName(std::string_view name) {
  return name.size() > 1 && name.front() == '.' && name.find(".part") != std::string_view::npos;
}

std::vector<std::string> DataFiles::List(const std::string& folder) {
  std::vector<std::string> out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || IsTemporaryName(name)) continue;
    if (Exists(Join(folder, name))) out.push_back(name);
  }
  ::closedir(dir);
  // readdir returns names in no particular order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

int DataFiles::RemoveLeftovers(const std::string& folder) {
  int removed = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  // Names are gathered before the first unlink, so the folder does not change while it is being
  // read. A write still running in this folder would lose its temporary file too, so call this
  // only when there is none.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir))
    if (IsTemporaryName(e->d_name)) names.push_back(e->d_name);
  ::closedir(dir);
  // A file that cannot be deleted is skipped and left out of the count.
  for (const auto& n : names)
    if (::unlink(Join(folder, n).c_str()) == 0) ++removed;
  return removed;
}

}  // namespace hl
