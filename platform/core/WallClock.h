// The calendar clock: the real date and time, for the few features that go
// by the day (daily rewards, reminders). Game code reads it here and never
// from the system directly, so tests and scenarios can set or move it; by
// default it follows the system clock. Frame timing stays with Time.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/WorldSystem.h"

namespace hl {

class WallClock : public WorldSystem {
 public:
  static constexpr int64_t kSecondsPerDay = 86400;

  // The world's clock, added on first use; the setting "clock.now" (seconds
  // since 1970-01-01 UTC, or "system") sets it too.
  static WallClock& Of(World& world);

  // Seconds since 1970-01-01 00:00 UTC.
  int64_t NowSeconds() const;
  // Whole days since 1970-01-01 in the device's time zone, given as an
  // offset from UTC.
  int64_t Today() const;

  // The calendar the clock covers: 1970-01-01 00:00:00 to 9999-12-31
  // 23:59:59 UTC. Every sum of a reading and an offset of days stays far
  // from the 64-bit limits, and a date outside it is no date a player has.
  static constexpr int64_t kEarliest = 0;
  static constexpr int64_t kLatest = 253402300799;
  static bool InRange(int64_t unixSeconds) { return unixSeconds >= kEarliest && unixSeconds <= kLatest; }

  // False for a reading outside the range (the caller says so); the clock
  // then stays as it was.
  bool SetFixed(int64_t unixSeconds);
  // Moves a fixed clock on (a system clock is first fixed at its reading);
  // false, the clock unmoved, when that would leave the range.
  bool Advance(int64_t seconds);
  void UseSystem() { fixed_.reset(); }
  bool fixed() const { return fixed_.has_value(); }

  void SetUtcOffsetSeconds(int32_t offset) { utcOffset_ = offset; }
  int32_t utcOffsetSeconds() const { return utcOffset_; }

 private:
  std::optional<int64_t> fixed_;
  int32_t utcOffset_ = 0;
};

}  // namespace hl
