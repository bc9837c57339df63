// LD_PRELOAD library for the reliability harnesses: watches what a process
// does to the SQLite files (names containing ".sqlite") under one folder.
//
//   HL_IOTRACE_DIR=FOLDER      the folder whose files are watched (required)
//   HL_IOTRACE_LOG=FILE        appends every open, write, sync, truncate,
//                              rename, unlink and close of a watched file,
//                              with the written bytes, and every write to
//                              standard output (the writer's "step N" lines)
//                              as a mark, so a power cut can be replayed at
//                              any point (see power_cut.cpp)
//   HL_IOTRACE_KILL_AT=N       SIGKILL right after the N-th write, sync,
//                              truncate, rename or unlink of a watched file
//
// Calls are recorded in the order they returned; a lock around each call and
// its record keeps that order across threads.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "tests/tools/preload/IoTraceFormat.h"

namespace {

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using CloseFn = int (*)(int);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using SyncFn = int (*)(int);
using TruncFn = int (*)(int, off_t);
using RenameFn = int (*)(const char*, const char*);
using UnlinkFn = int (*)(const char*);

// RTLD_NEXT finds the definition that comes after this library in load order, so a wrapper reaches
// the C library's function instead of itself. Callers keep the result in a function-local static
// with the wrapper's own name, which hides the wrapper inside that function.
template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Size of the table of watched descriptors; a descriptor at or above it still works but leaves no
// record.
constexpr int kMaxFd = 65536;

// The state that every wrapper shares. Apart from its construction in S() and the `ready` test in
// WriteAt, the wrappers use it with `mutex` held.
struct State {
  std::recursive_mutex mutex;
  std::string folder;
  int log = -1;
  // Zero, also what atol gives for text that is no number, means no kill.
  long killAt = 0;
  long mutations = 0;
  bool watched[kMaxFd] = {};
  bool ready = false;
};

// Built on first use, because another library's start-up code may call a wrapper before Start()
// has run. It is never deleted, so calls made while the process exits still find it.
State& S() {
  static State* state = [] {
    auto* s = new State;
    if (const char* dir = std::getenv("HL_IOTRACE_DIR")) s->folder = dir;
    if (const char* kill = std::getenv("HL_IOTRACE_KILL_AT")) s->killAt = std::atol(kill);
    if (const char* log = std::getenv("HL_IOTRACE_LOG")) {
      // The wrapped open would come back into S() while its static is still being initialised.
      // O_APPEND lets successive processes add to one trace.
      s->log = Real<OpenFn>("open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    s->ready = true;
    return s;
  }();
  return *state;
}

// Joins text only: "..", "." and symbolic links in `path` stay as they are. With `dirfd` open on
// /tmp/d, "x.sqlite" becomes "/tmp/d/x.sqlite". When the directory can't be found, the path comes
// back relative.
std::string Absolute(int dirfd, const char* path) {
  if (!path) return "";
  if (path[0] == '/') return path;
  char base[4096];
  if (dirfd == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) return path;
  } else {
    std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    // readlink adds no terminator, so one byte is kept for it.
    ssize_t n = readlink(link.c_str(), base, sizeof base - 1);
    if (n < 0) return path;
    base[n] = '\0';
  }
  return std::string(base) + "/" + path;
}

// A plain text prefix test, so the folder must be spelled as the process's absolute paths spell
// it. Because ".sqlite" may stand anywhere in the path, side files such as "x.sqlite-wal" match
// too.
bool Watched(const std::string& path) {
  const State& s = S();
  return !s.folder.empty() && path.compare(0, s.folder.size(), s.folder) == 0 &&
         path.find(".sqlite") != std::string::npos;
}

// Does nothing without a log, so kill counting works with or without one. It may change errno, so
// callers save theirs first. A failed append aborts the process rather than let it run on with a
// gap in the trace.
void Emit(IoOp op, int fd, int64_t a, const void* data, uint32_t size, int64_t b = 0) {
  State& s = S();
  if (s.log < 0) return;
  IoRecord r{static_cast<uint32_t>(op), fd, a, b, size};
  static const WriteFn write = Real<WriteFn>("write");
  std::string buffer(reinterpret_cast<const char*>(&r), sizeof r);
  if (size) buffer.append(static_cast<const char*>(data), size);
  // One write per record, so a kill never leaves half a record.
  if (write(s.log, buffer.data(), buffer.size()) < 0) std::abort();
}

// Call it after Emit, so that the operation that triggers the kill is already in the trace. With N
// = 3, the third change is made and recorded, and then the process dies.
void Mutated() {
  State& s = S();
  if (s.killAt > 0 && ++s.mutations == s.killAt) kill(getpid(), SIGKILL);
}

// Sets the flag either way, so a reused descriptor number doesn't inherit the state of its
// previous file.
void Opened(int fd, const std::string& path, int flags) {
  if (fd < 0 || fd >= kMaxFd) return;
  State& s = S();
  s.watched[fd] = Watched(path);
  if (s.watched[fd]) Emit(IoOp::Open, fd, flags, path.data(), static_cast<uint32_t>(path.size()));
}

bool IsWatched(int fd) { return fd >= 0 && fd < kMaxFd && S().watched[fd]; }

// A mark for the process's start, so the replay forgets the last one's files.
__attribute__((constructor)) void Start() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  const std::string pid = std::to_string(getpid());
  Emit(IoOp::Start, -1, 0, pid.data(), static_cast<uint32_t>(pid.size()));
}

// The lock covers both the call and the record, so a number freed by one thread and reused by
// another appears in the trace as close, then open.
int OpenCommon(int dirfd, const char* path, int flags, mode_t mode, bool at) {
  static const OpenFn open = Real<OpenFn>("open");
  static const OpenatFn openat = Real<OpenatFn>("openat");
  State& s = S();
  std::lock_guard lock(s.mutex);
  const int fd = at ? openat(dirfd, path, flags, mode) : open(path, flags, mode);
  const int saved = errno;
  if (fd >= 0) Opened(fd, Absolute(at ? dirfd : AT_FDCWD, path), flags);
  errno = saved;
  return fd;
}

// The mode argument exists only with these flags, and reading it otherwise is undefined. O_TMPFILE
// contains the O_DIRECTORY bit, so the whole mask is compared: O_DIRECTORY alone must not count.
mode_t ModeOf(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

ssize_t WriteAt(int fd, const void* data, size_t size, off_t offset, bool positioned) {
  static const WriteFn write = Real<WriteFn>("write");
  static const PwriteFn pwrite = Real<PwriteFn>("pwrite64");
  State& s = S();
  if (!s.ready) return positioned ? pwrite(fd, data, size, offset) : write(fd, data, size);
  std::lock_guard lock(s.mutex);
  // Marks share the lock and the log with file records, which places each printed line after the
  // syncs that finished before it.
  if (!positioned && fd == STDOUT_FILENO) {
    ssize_t n = write(fd, data, size);
    const int saved = errno;
    if (n > 0) Emit(IoOp::Mark, fd, 0, data, static_cast<uint32_t>(n));
    errno = saved;
    return n;
  }
  if (!IsWatched(fd)) return positioned ? pwrite(fd, data, size, offset) : write(fd, data, size);
  // Read before the write, which moves the file position.
  const off_t at = positioned ? offset : lseek(fd, 0, SEEK_CUR);
  ssize_t n = positioned ? pwrite(fd, data, size, offset) : write(fd, data, size);
  const int saved = errno;
  if (n > 0) {
    // Records `n`, not `size`: if 1000 of 4096 bytes were written, the replay gets those 1000.
    Emit(IoOp::Write, fd, at, data, static_cast<uint32_t>(n));
    Mutated();
  }
  errno = saved;
  return n;
}

int SyncCommon(const char* name, int fd) {
  static const SyncFn fsync = Real<SyncFn>("fsync");
  static const SyncFn fdatasync = Real<SyncFn>("fdatasync");
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The second letter tells "fsync" from "fdatasync"; both leave the same Sync record.
  const int rc = name[1] == 's' ? fsync(fd) : fdatasync(fd);
  const int saved = errno;
  // A failed sync leaves no record, so the replay still treats the earlier writes as pending.
  if (rc == 0 && IsWatched(fd)) {
    Emit(IoOp::Sync, fd, 0, nullptr, 0);
    Mutated();
  }
  errno = saved;
  return rc;
}

}  // namespace

extern "C" {

// The exported names must match the C library's for the dynamic linker to pick these. The 64
// variants are wrapped too, since a caller may be bound to either name.
int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenCommon(AT_FDCWD, path, flags, mode, false);
}
int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenCommon(AT_FDCWD, path, flags, mode, false);
}
int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenCommon(dirfd, path, flags, mode, true);
}
int openat64(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenCommon(dirfd, path, flags, mode, true);
}

int close(int fd) {
  static const CloseFn close = Real<CloseFn>("close");
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Recorded and cleared before the real close, whatever that returns, so the flag is gone before
  // the number can be given out again. The real call comes last, so its errno needs no saving.
  if (IsWatched(fd)) {
    Emit(IoOp::Close, fd, 0, nullptr, 0);
    s.watched[fd] = false;
  }
  return close(fd);
}

ssize_t write(int fd, const void* data, size_t size) { return WriteAt(fd, data, size, 0, false); }
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) { return WriteAt(fd, data, size, offset, true); }
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) { return WriteAt(fd, data, size, offset, true); }

int fsync(int fd) { return SyncCommon("fsync", fd); }
int fdatasync(int fd) { return SyncCommon("fdatasync", fd); }

int ftruncate(int fd, off_t length) {
  static const TruncFn ftruncate = Real<TruncFn>("ftruncate64");
  State& s = S();
  std::lock_guard lock(s.mutex);
  const int rc = ftruncate(fd, length);
  const int saved = errno;
  if (rc == 0 && IsWatched(fd)) {
    Emit(IoOp::Truncate, fd, length, nullptr, 0);
    Mutated();
  }
  errno = saved;
  return rc;
}
// Goes through the wrapper above, which makes the one record.
int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int rename(const char* from, const char* to) {
  static const RenameFn rename = Real<RenameFn>("rename");
  State& s = S();
  std::lock_guard lock(s.mutex);
  const std::string a = Absolute(AT_FDCWD, from), b = Absolute(AT_FDCWD, to);
  const int rc = rename(from, to);
  const int saved = errno;
  // Either side is enough, so a file moved into or out of the watched set is recorded as well.
  if (rc == 0 && (Watched(a) || Watched(b))) {
    const std::string both = a + '\0' + b;
    // For "/d/a" to "/d/b", `a` is 4 and the data 9 bytes: the replay takes the first 4, skips the
    // NUL and reads the rest.
    Emit(IoOp::Rename, -1, static_cast<int64_t>(a.size()), both.data(), static_cast<uint32_t>(both.size()));
    Mutated();
  }
  errno = saved;
  return rc;
}

// Descriptors still open on the file stay watched, since they can be written after the name is
// gone.
int unlink(const char* path) {
  static const UnlinkFn unlink = Real<UnlinkFn>("unlink");
  State& s = S();
  std::lock_guard lock(s.mutex);
  const std::string a = Absolute(AT_FDCWD, path);
  const int rc = unlink(path);
  const int saved = errno;
  if (rc == 0 && Watched(a)) {
    Emit(IoOp::Unlink, -1, 0, a.data(), static_cast<uint32_t>(a.size()));
    Mutated();
  }
  errno = saved;
  return rc;
}

}  // extern "C"
