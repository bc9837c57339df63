// A regular expression for the runner's `expect TARGET ~ PATTERN`, on a
// linear-time engine: no pattern, however written, can make a match run
// long or deep, and a malformed one is an error, not a crash.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace hl {

class TextPattern {
 public:
  explicit TextPattern(std::string_view pattern);
  ~TextPattern();
  TextPattern(const TextPattern&) = delete;
  TextPattern& operator=(const TextPattern&) = delete;

  // Empty when the pattern compiled, else why not.
  const std::string& error() const { return error_; }
  // True when the pattern matches somewhere in `text` (false when it did
  // not compile).
  bool Search(std::string_view text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace hl
