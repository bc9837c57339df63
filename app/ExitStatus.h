// The exit statuses of the houndline executable, and the guard around main
// that turns anything escaping into one line and its own status.
// scripts/play.sh reads them: only kExitNoWindow makes it play headless.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <ostream>

namespace hl {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;         // an expectation or a mission not met
inline constexpr int kExitRefused = 2;        // bad arguments or a refused line
inline constexpr int kExitNoWindow = 3;       // no window or OpenGL context to be had
inline constexpr int kExitInternalError = 4;  // an error that reached main

inline int RunGuarded(const std::function<int()>& body, std::ostream& err) {
  try {
    return body();
  } catch (const std::exception& e) {
    err << "houndline: internal error: " << e.what() << "\n";
  } catch (...) {
    err << "houndline: internal error (unknown exception)\n";
  }
  return kExitInternalError;
}

// Whether EndProcess ends the process at once. Builds under a sanitizer
// end normally, so that its exit checks (leaks, the race report's status)
// still run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kEndsProcessAtOnce = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kEndsProcessAtOnce = false;
#else
inline constexpr bool kEndsProcessAtOnce = true;
#endif
#else
inline constexpr bool kEndsProcessAtOnce = true;
#endif

// Ends the process once main's work is done and everything it kept is
// written: the output is flushed and the process leaves without running
// the libraries' exit handlers and static destructors (the GL driver's and
// its compiler's take tens of milliseconds and free only memory that the
// process gives back as it ends).
inline int EndProcess(int status) {
  if constexpr (kEndsProcessAtOnce) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace hl
