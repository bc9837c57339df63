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
  // The scale the game asked for last; a pause saves and restores this.
  float scale() const { return scale_; }
  void SetScale(float scale);
  // While held (a full-screen ad covers the game) the scaled clock stands
  // still whatever the game asks; the asked scale is kept and applies again
  // when the hold ends, so a scale set behind the ad is never lost.
  void Hold(bool held) { held_ = held; }
  bool held() const { return held_; }
  // The scale the scaled clock runs at this frame.
  float effectiveScale() const { return held_ ? 0.0f : scale_; }
  uint64_t frameCount() const { return frame_; }

  // The current world's clocks (the one whose frame is running, or the last
  // made). Null when no world exists.
  static Time* Current();

 private:
  friend class World;
  double now_ = 0, real_ = 0, delta_ = 0, unscaledDelta_ = 0, fixedNow_ = 0;
  double fixedPending_ = 0;
  float scale_ = 1.0f;
  bool held_ = false;
  uint64_t frame_ = 0;
};

}  // namespace hl
