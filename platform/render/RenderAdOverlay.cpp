// Layout and looks of the ad overlay; the ad's state comes from the ad
// server, which the overlay only reads (the close control excepted).
#include "platform/render/RenderAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdServer.h"
#include "platform/core/World.h"
#include "platform/render/RenderUiPainter.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

// Appends the ad overlay to a frame's UI list: a strip for each banner, then, while a full-screen
// ad is showing, a backdrop, a card with its texts and a close control. Paint reads the ad server
// anew on each call and keeps nothing between frames. The layout functions depend only on their
// arguments, so the same sizes give the same rectangles wherever they are called. PressClose only
// queues an input event and paints nothing. A network outside the enum gets an empty label and a
// grey colour.
std::string NetworkLabel(AdNetwork n) {
  switch (n) {
    case AdNetwork::AdMob: return "AdMob";
    case AdNetwork::AppLovin: return "AppLovin";
    case AdNetwork::Tessel: return "Tessel Ads";
    case AdNetwork::IronSource: return "IronSource";
  }
  return "";
}

// Each network gets its own colours, so a tester sees which one answered.
glm::vec4 NetworkColour(AdNetwork n) {
  switch (n) {
    case AdNetwork::AdMob: return {0.20f, 0.45f, 0.85f, 1};
    case AdNetwork::AppLovin: return {0.15f, 0.65f, 0.55f, 1};
    case AdNetwork::Tessel: return {0.55f, 0.30f, 0.75f, 1};
    case AdNetwork::IronSource: return {0.85f, 0.45f, 0.15f, 1};
  }
  return {0.5f, 0.5f, 0.5f, 1};
}

}  // namespace

// Works from the shorter screen side, so turning the screen keeps the size. At 1280 by 720 with no
// minimum, drawn is 64.8 and the control spans x 1195.76 to 1260.56. A minimum of 100 makes grown
// 35.2 and moves the left edge to 1160.56, while the right edge stays put.
RenderRect RenderAdOverlay::CloseControl(int width, int height, float minimumTarget) {
  const float drawn = std::max(36.0f, std::min(width, height) * 0.09f);
  // A fingertip's control grows left and down from the layout's place, its
  // margin kept, so that it stays in the corner clear of the ad's card.
  const float grown = std::max(drawn, minimumTarget) - drawn;
  return {width - drawn * 1.3f - grown, drawn * 0.3f, drawn + grown, drawn + grown};
}

// Takes the position as a plain int; a value that names no BannerPosition falls through the switch
// to the bottom centre.
RenderRect RenderAdOverlay::BannerStrip(int position, int width, int height) {
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  float h = std::max(32.0f, H * 0.08f);
  // The height is chosen first and the width follows, cut to the screen: 320 by 800 gives a height
  // of 64 and a wish for 409.6, so the strip becomes 320 wide and loses the standard shape.
  float w = std::min(W, h * 6.4f);  // the standard banner's 320 by 50 shape
  float left = 0, centreX = (W - w) / 2, right = W - w;
  float top = 0, middle = (H - h) / 2, bottom = H - h;
  switch (static_cast<BannerPosition>(position)) {
    case BannerPosition::Top: return {centreX, top, w, h};
    case BannerPosition::Bottom: return {centreX, bottom, w, h};
    case BannerPosition::TopLeft: return {left, top, w, h};
    case BannerPosition::TopRight: return {right, top, w, h};
    case BannerPosition::BottomLeft: return {left, bottom, w, h};
    case BannerPosition::BottomRight: return {right, bottom, w, h};
    case BannerPosition::Center: return {centreX, middle, w, h};
  }
  return {centreX, bottom, w, h};
}

// True means that a press was queued, not that the ad has already closed; without a server or a
// showing ad nothing is pushed.
bool RenderAdOverlay::PressClose(World& world) {
  AdServer* server = world.GetSystem<AdServer>();
  if (!server || !server->showing()) return false;
  // Through the input journal, so a recorded run replays the press.
  world.input().Push(InputEvent{InputEvent::Kind::Service, AdServer::kCloseControl});
  return true;
}

void RenderAdOverlay::Paint(World& world, RenderFrame& frame) {
  AdServer* server = world.GetSystem<AdServer>();
  if (!server) return;
  const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
  // Text on the card scales from this one size, 21.6 at a height of 720, and the floor applies on
  // low screens.
  const float px = std::max(RenderUiPainter::kMinFontPixels, H * 0.03f);

  for (const AdServer::Banner& b : server->banners()) {
    RenderRect r = BannerStrip(static_cast<int>(b.position), frame.width, frame.height);
    glm::vec4 c = NetworkColour(b.network);
    frame.ui.push_back(RenderUiPainter::Rect(r, c));
    RenderRect tag{r.x + r.h * 0.15f, r.y + r.h * 0.25f, r.h * 0.7f, r.h * 0.5f};
    frame.ui.push_back(RenderUiPainter::Rect(tag, {1, 0.85f, 0.2f, 1}));
    frame.ui.push_back(RenderUiPainter::Text(tag, "Ad", r.h * 0.3f, {0.1f, 0.1f, 0.1f, 1}, 0, true));
    // Starts 1.05 strip heights in, just past the tag, and ends 0.15 short of the right edge,
    // matching the margin left of the tag.
    RenderRect label{tag.x + tag.w + r.h * 0.2f, r.y, r.w - tag.w - r.h * 0.5f, r.h};
    frame.ui.push_back(
        RenderUiPainter::Text(label, NetworkLabel(b.network) + " test banner", r.h * 0.36f, {1, 1, 1, 1}, -1));
  }

  const auto& showing = server->showing();
  if (!showing) return;
  glm::vec4 c = NetworkColour(showing->network);
  // Alpha 1 over the whole frame lets the renderer skip the scene beneath. It is added after the
  // banners, so it belongs over them, and the card and its texts must follow it.
  frame.ui.push_back(RenderUiPainter::Rect({0, 0, W, H}, {0.04f, 0.04f, 0.06f, 1}));
  RenderRect card{W * 0.12f, H * 0.16f, W * 0.76f, H * 0.62f};
  frame.ui.push_back(RenderUiPainter::Rect(card, c));
  bool rewarded = showing->format == AdFormat::Rewarded;
  std::string title = NetworkLabel(showing->network) + (rewarded ? " rewarded video" : " interstitial");
  frame.ui.push_back(RenderUiPainter::Text({card.x, card.y + card.h * 0.12f, card.w, px * 2}, "Test Ad", px * 1.8f,
                                           {1, 1, 1, 1}, 0, true));
  frame.ui.push_back(RenderUiPainter::Text({card.x, card.y + card.h * 0.36f, card.w, px * 1.5f}, title, px * 1.1f,
                                           {1, 1, 1, 0.9f}));
  if (rewarded) {
    double left = server->RemainingSeconds();
    double total = server->videoSeconds();
    // Rounds up, so 4.2 seconds left reads "5 s" and the count never shows 0 while the reward is
    // still pending.
    std::string line = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                : "Reward earned - close the ad";
    frame.ui.push_back(RenderUiPainter::Text({card.x, card.y + card.h * 0.56f, card.w, px * 1.5f}, line, px,
                                             {1, 1, 1, 1}));
    RenderRect bar{card.x + card.w * 0.1f, card.y + card.h * 0.78f, card.w * 0.8f, px * 0.6f};
    frame.ui.push_back(RenderUiPainter::Rect(bar, {0, 0, 0, 0.35f}));
    // With 12 of 30 seconds left the bar is 0.6 full. The clamp holds it inside its track, and a
    // total of zero counts as finished instead of dividing by zero.
    float done = total > 0 ? static_cast<float>(std::clamp(1.0 - left / total, 0.0, 1.0)) : 1.0f;
    frame.ui.push_back(RenderUiPainter::Rect({bar.x, bar.y, bar.w * done, bar.h}, {1, 0.85f, 0.2f, 1}));
    if (left > 0)
      frame.ui.push_back(RenderUiPainter::Text({0, H * 0.84f, W, px * 1.4f}, "Closing now gives up the reward",
                                               px * 0.8f, {0.8f, 0.8f, 0.8f, 1}));
  } else {
    frame.ui.push_back(RenderUiPainter::Text({card.x, card.y + card.h * 0.56f, card.w, px * 1.5f},
                                             "Tap X to return to the game", px * 0.9f, {1, 1, 1, 1}));
  }
  const UiSystem* ui = world.GetSystem<UiSystem>();
  // Without a UI system the minimum is 0, which leaves the control at its drawn size. It is added
  // last so that nothing of the ad lies over it.
  RenderRect x = CloseControl(frame.width, frame.height, ui ? ui->minimumButtonSize() : 0.0f);
  frame.ui.push_back(RenderUiPainter::Rect(x, {1, 1, 1, 0.9f}, true));
  frame.ui.push_back(RenderUiPainter::Text(x, "X", x.h * 0.55f, {0.1f, 0.1f, 0.1f, 1}, 0, true));
}

}  // namespace hl
