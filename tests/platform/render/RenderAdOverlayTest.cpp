// The ad overlay as the player sees it: banner strips at their positions,
// the rewarded countdown, and the close control that forfeits a video
// still running but pays one watched to the end.
#include "platform/render/RenderAdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ads/AdServer.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

// Follows ads from the SDK to the picture: a test sets up the world's ad server, loads and shows
// an ad by stepping frames, then has the overlay paint into a frame whose ui list is searched for
// texts and rectangles. A close press goes back through the world's input and takes effect in
// later steps. BannerStrip and CloseControl give the layout from plain numbers, so banner
// positions need no world at all. This helper matches an item's whole text, not a part of it.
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
    // Narrower than the screen, so a strip can't touch the left and right edges at once.
    EXPECT_LT(r.w, W);
    EXPECT_EQ(r.y == 0, c.top);
    EXPECT_EQ(r.y + r.h == H, c.bottom);
    EXPECT_EQ(r.x == 0, c.left);
    EXPECT_EQ(r.x + r.w == W, c.right);
    // Touching neither edge is not enough: the strip must be centred on that axis, here at y 360
    // give or take a pixel.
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
  // With a fill rate of 1 the load is not left to chance, so Show can be asserted.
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
    // Drops the events of loading and of the previous pass, leaving those of this showing.
    kinds.clear();
    ASSERT_TRUE(sdk.Show(AdFormat::Rewarded));
    // At 60 steps a second, 130 frames are about 2.17 s of the 5 s video; the 2.83 s left read as
    // 3. 330 frames are 5.5 s, past the end.
    world.StepFrames(watchToTheEnd ? 330 : 130);
    frame.ui.clear();
    RenderAdOverlay::Paint(world, frame);
    EXPECT_TRUE(HasText(frame, watchToTheEnd ? "Reward earned - close the ad" : "Reward in 3 s"));
    EXPECT_TRUE(HasText(frame, "X"));
    EXPECT_TRUE(RenderAdOverlay::PressClose(world));
    // The press is queued as input, so the world has to step before the journal, the events and
    // the overlay can show it.
    world.StepFrames(2);
    EXPECT_EQ(world.input().Journal().back().event.name, AdServer::kCloseControl);
    // Counts to exactly one, so a video watched to the end that paid twice would fail too.
    bool rewarded = std::count(kinds.begin(), kinds.end(), AdEventKind::Rewarded) == 1;
    EXPECT_EQ(rewarded, watchToTheEnd);
    frame.ui.clear();
    RenderAdOverlay::Paint(world, frame);
    EXPECT_TRUE(frame.ui.empty());
  }
  // With the ad closed there is nothing to press, and the call reports that.
  EXPECT_FALSE(RenderAdOverlay::PressClose(world));
}

// On a phone the X is a fingertip each way (drawn as big as it is pressed),
// on screen, and clear of everything else the ad draws; the desktop keeps
// its own size.
TEST(RenderAdOverlay, TheCloseControlIsAFingertipOnAPhoneAndClearOfTheAd) {
  struct Case {
    int width, height;
    // Smallest button side in pixels; 0 sets no minimum, as on the desktop.
    float fingertip;
  } cases[] = {
      {1688, 780, 96}, {2340, 1080, 96}, {1334, 750, 96}, {2532, 1170, 144}, {1280, 720, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // A fresh world per case keeps the button minimum and the shown ad from carrying over.
    World world;
    UiSystem::Of(world).SetMinimumButtonSize(c.fingertip);
    AdServer& server = AdServer::Of(world);
    server.SetFillRate(AdNetwork::AdMob, AdFormat::Interstitial, 1);
    AdNetworkSdk& sdk = server.Sdk(AdNetwork::AdMob);
    sdk.Initialize("app");
    sdk.Load(AdFormat::Interstitial);
    world.StepFrames(60);
    ASSERT_TRUE(sdk.Show(AdFormat::Interstitial));
    world.StepFrames(2);
    RenderFrame frame;
    frame.width = c.width;
    frame.height = c.height;
    RenderAdOverlay::Paint(world, frame);
    const RenderRect x = RenderAdOverlay::CloseControl(c.width, c.height, c.fingertip);
    // No tolerance: the painted rectangle must equal the pressed one exactly, so drawing and hit
    // testing can't drift apart by a rounding.
    auto sameRect = [](const RenderRect& a, const RenderRect& b) {
      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    ASSERT_TRUE(std::any_of(frame.ui.begin(), frame.ui.end(),
                            [&](const RenderUiItem& i) { return i.text == "X" && sameRect(i.rect, x); }))
        << "the X is drawn where it is pressed";
    // At 9 % a short side of 780 would give 70.2, under the 96 asked for, so the minimum has to
    // win there.
    if (c.fingertip > 0) {
      EXPECT_GE(x.w, c.fingertip);
      EXPECT_GE(x.h, c.fingertip);
    } else {
      EXPECT_FLOAT_EQ(x.w, 64.8f);  // 9 % of the short side, as ever
    }
    EXPECT_TRUE(x.x >= 0 && x.y >= 0 && x.x + x.w <= c.width && x.y + x.h <= c.height);
    for (const RenderUiItem& i : frame.ui) {
      if (sameRect(i.rect, x) || (i.rect.w >= c.width && i.rect.h >= c.height)) continue;  // itself, the backdrop
      // Two rectangles are apart if one ends where the other starts, or sooner, on either axis;
      // touching edges count as apart.
      bool apart = i.rect.x >= x.x + x.w || x.x >= i.rect.x + i.rect.w || i.rect.y >= x.y + x.h ||
                   x.y >= i.rect.y + i.rect.h;
      EXPECT_TRUE(apart) << "overlaps \"" << i.text << "\" at " << i.rect.x << "," << i.rect.y;
    }
  }
}

}  // namespace
}  // namespace hl
