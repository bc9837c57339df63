// Uniform draws from the seeded engine.
#include "platform/core/Random.h"

#include "platform/core/Distributions.h"

namespace hl {

// Both overloads return the minimum for an empty or reversed range without drawing, so such a call
// does not shift the random numbers that follow.
int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Cannot overflow: maxExclusive is above minInclusive here.
  return UniformInt<int>(engine_, minInclusive, maxExclusive - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  float v = UniformReal<float>(engine_, minInclusive, maxInclusive);
  return v > maxInclusive ? maxInclusive : v;
}

}  // namespace hl
