// Uniform draws from the seeded engine.
#include "platform/core/Random.h"

namespace hl {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  float v = d(engine_);
  return v > maxInclusive ? maxInclusive : v;
}

}  // namespace hl
