// Runs one step sequence (a download step) on a component and keeps the last
// value it produced. The runner starts at construction; a caller waits on
// runner() and then reads result(), which stays none when the step ended
// without producing anything (or was stopped before it could).
//
//   SequenceWithResult step(*this, [this](auto out) { return downloadImage(i, out); });
//   co_await step.runner();
//   if (step.result() == false) ...
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace hl {

class SequenceWithResult {
 public:
  // Where a step writes each value it produces; the last one counts.
  using Slot = std::shared_ptr<std::optional<bool>>;
  using Target = std::function<Sequence(Slot)>;

  SequenceWithResult(Component& owner, const Target& target);

  const SequenceHandle& runner() const { return runner_; }
  std::optional<bool> result() const { return *slot_; }

 private:
  static Sequence Run(Sequence target);

  Slot slot_ = std::make_shared<std::optional<bool>>();
  SequenceHandle runner_;
};

}  // namespace hl
