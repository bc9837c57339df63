// The log lines of one class (or module), each led by its name and ": ",
// so that no line types the prefix by hand. Every component has one as
// `Logger()`, named after its class: in MainView, Logger().Error("no
// missions") writes "MainView: no missions".
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace hl {

class ClassLog {
 public:
  constexpr explicit ClassLog(std::string_view name) : name_(name) {}

  void Info(std::string_view text) const { Log::Info(Line(text)); }
  void Warning(std::string_view text) const { Log::Warning(Line(text)); }
  void Error(std::string_view text) const { Log::Error(Line(text)); }
  constexpr std::string_view name() const { return name_; }

 private:
  std::string Line(std::string_view text) const {
    std::string line;
    line.reserve(name_.size() + 2 + text.size());
    line.append(name_).append(": ").append(text);
    return line;
  }

  std::string_view name_;
};

}  // namespace hl
