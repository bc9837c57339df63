// Anything a sequence can wait for: a background scene load, a download, a
// video preparing. It ends in exactly one explicit outcome; until then it is
// Running, and nobody reads a result that was never produced.
#pragma once

#include <string>

namespace hl {

enum class Outcome { Running, Succeeded, Failed, Aborted };

const char* OutcomeName(Outcome outcome);

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  Outcome outcome() const { return outcome_; }
  bool IsDone() const { return outcome_ != Outcome::Running; }
  const std::string& error() const { return error_; }

 protected:
  // Only the first outcome counts: an operation ends once.
  void Finish(Outcome outcome, std::string error = "") {
    if (outcome_ != Outcome::Running || outcome == Outcome::Running) return;
    outcome_ = outcome;
    error_ = std::move(error);
  }

 private:
  Outcome outcome_ = Outcome::Running;
  std::string error_;
};

}  // namespace hl
