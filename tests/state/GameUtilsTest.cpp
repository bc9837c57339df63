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

}  // namespace
}  // namespace hl
