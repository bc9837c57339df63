// The records of an I/O trace (IoTrace.cpp writes them, power_cut.cpp
// replays them): a fixed header, then `size` bytes of data.
#pragma once

#include <cstdint>

enum class IoOp : uint32_t {
  Start = 1,  // a process began; data: its pid
  Open,       // fd, a = flags; data: absolute path
  Close,      // fd
  Write,      // fd, a = offset; data: the bytes
  Sync,       // fd
  Truncate,   // fd, a = length
  Rename,     // a = length of the first path; data: from, NUL, to
  Unlink,     // data: path
  Mark,       // what the process wrote to standard output
};

struct IoRecord {
  uint32_t op;
  int32_t fd;
  int64_t a;
  int64_t b;
  uint32_t size;
};
