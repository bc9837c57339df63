// Broken invariants: an assertion with a message, logged before aborting.
// Bad data never asserts; it is logged and replaced by a safe default.
#pragma once

#include <string>

namespace hl {
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const std::string& message);
}

#define HL_ASSERT(cond, message)                                           \
  do {                                                                     \
    if (!(cond)) ::hl::AssertFailed(#cond, __FILE__, __LINE__, (message)); \
  } while (0)
