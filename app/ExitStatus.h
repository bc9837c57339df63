// The exit statuses of the houndline executable, and the guard around main
// that turns anything escaping into one line and its own status.
// scripts/play.sh reads them: only kExitNoWindow makes it play headless.
#pragma once

#include <exception>
#include <functional>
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

}  // namespace hl
