// The engine's seeded generator: every random draw of the game (tips,
// picks, notification hours) comes from here, so a seeded run repeats.
#pragma once

#include <cstdint>
#include <random>

namespace hl {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed), seed_(seed) {}
  void Seed(uint64_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  uint64_t seed() const { return seed_; }

  // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value01() { return Range(0.0f, 1.0f); }

  static Random* Current();

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
};

}  // namespace hl
