// The system clock through std::chrono, or a fixed reading.
#include "platform/core/WallClock.h"

#include <chrono>

#include "platform/core/World.h"

namespace hl {

WallClock& WallClock::Of(World& world) {
  if (auto* s = world.GetSystem<WallClock>()) return *s;
  return *world.AddSystem(std::make_unique<WallClock>());
}

int64_t WallClock::NowSeconds() const {
  if (fixed_) return *fixed_;
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::Today() const {
  const int64_t local = NowSeconds() + utcOffset_;
  // Floor division, so the moments before 1970 fall on earlier days.
  return local >= 0 ? local / kSecondsPerDay : -((-local + kSecondsPerDay - 1) / kSecondsPerDay);
}

void WallClock::Advance(int64_t seconds) { fixed_ = NowSeconds() + seconds; }

}  // namespace hl
