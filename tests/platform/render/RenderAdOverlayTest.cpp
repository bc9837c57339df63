// The ad overlay as the player sees it: banner strips at their positions,
// the rewarded countdown, and the close control that forfeits a video
// still running but pays one watched to the end.
#include "platform/render/RenderAdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ads/AdServer.h"
#include "platform/core/World.h"

namespace hl {
namespace {

bool HasText(const RenderFrame& f, const std::string& text) {
  return std::any_of(f.ui.begin(), f.ui.end(), [&](const RenderUiItem& i) { return i.text == text; });
}

TEST(RenderAdOverlay, BannerStripsSitAtTheirPositions) {
  const int W = 1280, H = 720;
  struct Case {
    BannerPosition position;
    bool top, bottom, left, right;
  } cases[] = {
      {BannerPosition::Top, true, false, false, false},        {BannerPosition::Bottom, false, true, false, false},
      {BannerPosition::TopLeft, true, false, true, false},     {BannerPosition::TopRight, true, false, false, true},
      {BannerPosition::BottomLeft, false, true, true, false},  {BannerPosition::BottomRight, false, true, false, true},
      {BannerPosition::Center, false, false, false, false},
  };
  for (const Case& c : cases) {
    RenderRect r = RenderAdOverlay::BannerStrip(static_cast<int>(c.position), W, H);
    SCOPED_TRACE(BannerPositionName(c.position));
    EXPECT_LT(r.w, W);
    EXPECT_EQ(r.y == 0, c.top);
    EXPECT_EQ(r.y + r.h == H, c.bottom);
    EXPECT_EQ(r.x == 0, c.left);
    EXPECT_EQ(r.x + r.w == W, c.right);
    if (!c.top && !c.bottom) {
      EXPECT_NEAR(r.y + r.h / 2, H / 2.0f, 1);
    }
    if (!c.left && !c.right) {
      EXPECT_NEAR(r.x + r.w / 2, W / 2.0f, 1);
    }
  }
}

TEST(RenderAdOverlay, RewardedVideoCountsDownAndItsCloseForfeitsUntilTheEnd) {
  World world;
  AdServer& server = AdServer::Of(world);
  server.SetFillRate(AdNetwork::AdMob, AdFormat::Rewarded, 1);
  server.SetVideoSeconds(5);
  AdNetworkSdk& sdk = server.Sdk(AdNetwork::AdMob);
  std::vector<AdEventKind> kinds;
  sdk.SetListener([&](const AdEvent& e) { kinds.push_back(e.kind); });
  sdk.Initialize("app");
  RenderFrame frame;
  frame.width = 1280;
  frame.height = 720;

  for (bool watchToTheEnd : {false, true}) {
    sdk.Load(AdFormat::Rewarded);
    world.StepFrames(60);
    kinds.clear();
    ASSERT_TRUE(sdk.Show(AdFormat::Rewarded));
    world.StepFrames(watchToTheEnd ? 330 : 130);
    frame.ui.clear();
    RenderAdOverlay::Paint(world, frame);
    EXPECT_TRUE(HasText(frame, watchToTheEnd ? "Reward earned - close the ad" : "Reward in 3 s"));
    EXPECT_TRUE(HasText(frame, "X"));
    EXPECT_TRUE(RenderAdOverlay::PressClose(world));
    world.StepFrames(2);
    EXPECT_EQ(world.input().Journal().back().event.name, AdServer::kCloseControl);
    bool rewarded = std::count(kinds.begin(), kinds.end(), AdEventKind::Rewarded) == 1;
    EXPECT_EQ(rewarded, watchToTheEnd);
    frame.ui.clear();
    RenderAdOverlay::Paint(world, frame);
    EXPECT_TRUE(frame.ui.empty());
  }
  EXPECT_FALSE(RenderAdOverlay::PressClose(world));
}

}  // namespace
}  // namespace hl
