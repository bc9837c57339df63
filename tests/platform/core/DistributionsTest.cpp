// The game's own uniform draws against the desktop standard library's: a
// seeded run must draw exactly what it drew before they were written out.
#include "platform/core/Distributions.h"

#include <gtest/gtest.h>

#include <random>

namespace hl {
namespace {

#if defined(__GLIBCXX__)
// Ranges: one value, small, not a power of two, near the engine's width,
// negative, and the whole int; each run long enough to hit rejections.
TEST(DistributionsTest, IntegersMatchTheDesktopLibrary) {
  const std::pair<int, int> ranges[] = {{0, 0}, {0, 1}, {-3, 3}, {0, 6}, {1, 1000000007}, {-2000000000, 2000000000},
                                        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
  for (auto [a, b] : ranges) {
    std::mt19937_64 mine(42), theirs(42);
    std::mt19937 mine32(7), theirs32(7);
    std::minstd_rand mineLcg(9), theirsLcg(9);
    std::uniform_int_distribution<int> d(a, b);
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(UniformInt<int>(mine, a, b), d(theirs)) << "mt19937_64 [" << a << ", " << b << "] draw " << i;
      ASSERT_EQ(UniformInt<int>(mine32, a, b), d(theirs32)) << "mt19937 [" << a << ", " << b << "] draw " << i;
      ASSERT_EQ(UniformInt<int>(mineLcg, a, b), d(theirsLcg)) << "minstd [" << a << ", " << b << "] draw " << i;
    }
  }
}

TEST(DistributionsTest, RealsMatchTheDesktopLibraryBitForBit) {
  std::mt19937_64 mine(3), theirs(3);
  std::minstd_rand mineLcg(7), theirsLcg(7);
  std::uniform_real_distribution<float> f(-2.5f, 10.0f);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(UniformReal<float>(mine, -2.5f, 10.0f), f(theirs)) << "float draw " << i;
    ASSERT_EQ(UniformReal<double>(mine, -1.0, 1.0), d(theirs)) << "double draw " << i;
    ASSERT_EQ(UniformReal<double>(mineLcg, -1.0, 1.0), d(theirsLcg)) << "minstd double draw " << i;
  }
}
#endif

TEST(DistributionsTest, DrawsStayInTheirRange) {
  std::mt19937_64 engine(11);
  for (int i = 0; i < 10000; ++i) {
    int v = UniformInt<int>(engine, -5, 5);
    ASSERT_GE(v, -5);
    ASSERT_LE(v, 5);
    float r = UniformReal<float>(engine, 0.0f, 1.0f);
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

}  // namespace
}  // namespace hl
