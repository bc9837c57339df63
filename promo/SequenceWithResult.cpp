// The runner of a step with a result.
#include "promo/SequenceWithResult.h"

namespace hl {

SequenceWithResult::SequenceWithResult(Component& owner, const Target& target) {
  runner_ = owner.StartSequence(Run(target(slot_)), "SequenceWithResult");
}

Sequence SequenceWithResult::Run(Sequence target) {
  // The step runs nested on the same component; its waits are the runner's.
  co_await std::move(target);
}

}  // namespace hl
