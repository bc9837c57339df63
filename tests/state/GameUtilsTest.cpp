// Key names built from record names must match what the store holds.
#include "state/GameUtils.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(GameUtilsTest, RecordKeysAppendTheTagToTheName) {
  EXPECT_EQ(GameUtils::LockKey("Level2"), "Level2_isLocked");
  EXPECT_EQ(GameUtils::LockKey("Dog4"), "Dog4_isLocked");
  EXPECT_EQ(GameUtils::StarsKey("Level1"), "Level1_earnedStars");
}

// Three stars with half the time or more left, two with a quarter, else one.
TEST(GameUtilsTest, StarsFollowTheShareOfTimeLeft) {
  struct Case {
    int left, limit, stars;
  } cases[] = {{120, 120, 3}, {60, 120, 3}, {59, 120, 2}, {30, 120, 2}, {29, 120, 1}, {0, 120, 1},
               {75, 150, 3}, {74, 150, 2}, {38, 150, 2}, {37, 150, 1}, {-5, 150, 1}, {10, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(GameUtils::EarnedStars(c.left, c.limit), c.stars) << c.left << " of " << c.limit;
  EXPECT_EQ(GameUtils::StarRow(2), "\u2605\u2605\u2606");
  EXPECT_EQ(GameUtils::StarRow(0), "\u2606\u2606\u2606");
}

}  // namespace
}  // namespace hl
