// The system clock through std::chrono, or a fixed reading.
#include "platform/core/WallClock.h"

#include <algorithm>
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
  // A system clock set before 1970 reads as the range's start.
  return std::clamp<int64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count(), kEarliest,
                             kLatest);
}

bool WallClock::SetFixed(int64_t unixSeconds) {
  if (!InRange(unixSeconds)) return false;
  fixed_ = unixSeconds;
  return true;
}

int64_t WallClock::Today() const {
  const int64_t local = NowSeconds() + utcOffset_;
  // Floor division, so the moments before 1970 fall on earlier days.
  return local >= 0 ? local / kSecondsPerDay : -((-local + kSecondsPerDay - 1) / kSecondsPerDay);
}

bool WallClock::Advance(int64_t seconds) {
  const int64_t now = NowSeconds();
  // `now` is in range, so a step outside [-kLatest, kLatest] leaves it and
  // the sum below cannot overflow.
  if (seconds < -kLatest || seconds > kLatest || !InRange(now + seconds)) return false;
  fixed_ = now + seconds;
  return true;
}

}  // namespace hl
