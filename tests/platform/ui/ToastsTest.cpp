// Toasts are recorded and stay on screen for their real-time length, also
// while the game is paused.
#include "platform/ui/Toasts.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

TEST(ToastsTest, AToastShowsForItsLengthOfRealTimeAndIsRecorded) {
  Log::Clear();
  World world;
  Toasts& toasts = Toasts::Of(world);
  EXPECT_EQ(toasts.Visible(), nullptr);
  world.time().SetScale(0.0f);
  toasts.Show("No Internet Available", false);
  EXPECT_TRUE(Log::Contains("Toast: No Internet Available"));
  world.StepFrames(119);
  ASSERT_NE(toasts.Visible(), nullptr);
  EXPECT_EQ(toasts.Visible()->text, "No Internet Available");
  world.StepFrames(2);
  EXPECT_EQ(toasts.Visible(), nullptr);
  toasts.Show("Sorry! No Video Available.", true);
  world.StepFrames(180);
  EXPECT_NE(toasts.Visible(), nullptr);
  EXPECT_EQ(toasts.texts(), (std::vector<std::string>{"No Internet Available", "Sorry! No Video Available."}));
}

}  // namespace
}  // namespace hl
