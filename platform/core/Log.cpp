// Log sink: a bounded deque guarded by a mutex; stderr echo is optional.
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace hl {
namespace {

// Writes append to one process-wide tail and may then echo to stderr, while readers copy or search
// that tail. They all reach it through State() and hold its mutex for the whole call, so
// appending, evicting and echoing happen as one step. No line stores its number: it is firstSeq
// plus the index, so removing lines from the front must advance firstSeq too.
struct LogState {
  std::mutex mutex;
  std::deque<LogLine> tail;
  std::size_t firstSeq = 0;  // sequence number of tail.front()
  // Only the variable's presence matters, and it is read once, when State() first runs.
  bool echo = std::getenv("HOUNDLINE_LOG_QUIET") == nullptr;
  LogLevel echoFrom = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.tail.push_back({level, std::string(text)});
  if (s.tail.size() > kTailLimit) {
    s.tail.pop_front();
    ++s.firstSeq;
  }
  if (s.echo && level >= s.echoFrom) {
    // The precision bounds the read, because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogLine> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.tail.begin(), s.tail.end()};
}

std::size_t Log::LinesSince(std::size_t from, std::vector<LogLine>& out) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Skips numbers no longer held: with firstSeq 8, a from of 5 starts at index 0 and 10 at index
  // 2.
  std::size_t start = from < s.firstSeq ? s.firstSeq : from;
  for (std::size_t i = start - s.firstSeq; i < s.tail.size(); ++i) out.push_back(s.tail[i]);
  return s.firstSeq + s.tail.size();
}

std::size_t Log::NextSequence() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.firstSeq + s.tail.size();
}

bool Log::Contains(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& line : s.tail) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Must precede the clear, which zeroes the size: firstSeq 8 with 3 lines becomes 11, the number
  // the next line gets.
  s.firstSeq += s.tail.size();
  s.tail.clear();
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetEchoThreshold(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echoFrom = level;
}

bool Log::Echo() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.echo;
}

}  // namespace hl
