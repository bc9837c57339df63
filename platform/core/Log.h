// The debug log: info, warning and error lines to stderr and to an in-memory
// tail that tests, the scenario runner and the debug overlay read back.
// Thread-safe, so worker threads (scene bakes, downloads) may log too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Every line since the last Clear (the tail is bounded; see kTailLimit).
  static std::vector<LogLine> Lines();
  // Lines with a sequence number at or after `from`; returns the next number.
  static std::size_t LinesSince(std::size_t from, std::vector<LogLine>& out);
  // The sequence number the next line will get.
  static std::size_t NextSequence();
  static bool Contains(std::string_view fragment);
  static void Clear();

  // stderr echo; tests switch it off to keep their output readable.
  static void SetEcho(bool echo);
  static bool Echo();
  // Echoes only lines at `level` or above (a quiet run still shows errors).
  static void SetEchoThreshold(LogLevel level);

  static constexpr std::size_t kTailLimit = 20000;
};

}  // namespace hl
