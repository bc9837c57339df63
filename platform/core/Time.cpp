// Time scale changes; the clocks themselves advance in World::Step.
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/FrameOrder.h"
#include "platform/core/Log.h"

namespace hl {

double Time::fixedDelta() const { return kFixedDeltaTime; }

void Time::SetScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Error("time scale " + std::to_string(scale) + " is not allowed; kept at " + std::to_string(scale_));
    return;
  }
  scale_ = scale;
}

}  // namespace hl
