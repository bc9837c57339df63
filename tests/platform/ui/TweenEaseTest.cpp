// Easing curves: every named curve starts at 0, ends at 1 and reads back
// by name; the overshooting ones overshoot.
#include "platform/ui/TweenEase.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(TweenEaseTest, EveryCurveRunsFromZeroToOneAndKeepsItsName) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_NEAR(EaseValue(e, 0.999f), 1.0f, 0.05f) << EaseName(e);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_FALSE(EaseFromName("InOutWobble").has_value());
}

TEST(TweenEaseTest, CurvesHaveTheirShape) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
  // Out of range progress is held at the ends.
  EXPECT_EQ(EaseValue(Ease::OutBack, -1.0f), 0.0f);
  EXPECT_EQ(EaseValue(Ease::OutBack, 2.0f), 1.0f);
}

}  // namespace
}  // namespace hl
