// Assertion failure: log the message so the tail and stderr both show it.
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace hl {

void AssertFailed(const char* expr, const char* file, int line, const std::string& message) {
  std::string text = std::string("assertion failed: ") + expr + " at " + file + ":" + std::to_string(line) + ": " + message;
  Log::Error(text);
  std::fflush(stderr);
  std::abort();
}

}  // namespace hl
