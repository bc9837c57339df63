// The world's clocks. Game code reads scaled and real frame time here and
// never from the wall clock, so a run is reproduced exactly by stepping the
// same frame times.
#pragma once

#include <cstdint>

namespace hl {

class Time {
 public:
  double now() const { return now_; }          // scaled clock, seconds
  double real() const { return real_; }        // unscaled clock, seconds
  double delta() const { return delta_; }      // scaled duration of this frame
  double unscaledDelta() const { return unscaledDelta_; }
  double fixedDelta() const;                   // 0.02 s of scaled time
  double fixedNow() const { return fixedNow_; }
  float scale() const { return scale_; }
  void SetScale(float scale);
  uint64_t frameCount() const { return frame_; }

  // The current world's clocks (the one whose frame is running, or the last
  // made). Null when no world exists.
  static Time* Current();

 private:
  friend class World;
  double now_ = 0, real_ = 0, delta_ = 0, unscaledDelta_ = 0, fixedNow_ = 0;
  double fixedPending_ = 0;
  float scale_ = 1.0f;
  uint64_t frame_ = 0;
};

}  // namespace hl
