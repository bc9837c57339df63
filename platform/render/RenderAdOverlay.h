// The simulated ad networks as the player sees them on the desktop: a
// full-screen ad over the game (an interstitial with a close control; a
// rewarded video with a countdown, whose close before the end gives up the
// reward) and the banners as strips at their positions. Drawn over the
// game's UI; the front end routes taps on an ad to its close control.
#pragma once

#include <glm/vec2.hpp>

#include "platform/render/RenderFrame.h"

namespace hl {

class World;

class RenderAdOverlay {
 public:
  // Adds the banners and the ad on screen to the frame.
  static void Paint(World& world, RenderFrame& frame);
  // Where the close control of a full-screen ad sits on a screen of this
  // size: in the top right corner, clear of the ad's card, and at least
  // `minimumTarget` pixels each way (a fingertip on a touch screen; 0 on
  // the desktop, whose mouse needs no more than the layout's own size).
  static RenderRect CloseControl(int width, int height, float minimumTarget = 0.0f);
  // A banner strip at its position on a screen of this size.
  static RenderRect BannerStrip(int position, int width, int height);
  // The player pressed the close control (or the back key): queues the
  // press as an input event, which the ad server handles in the next frame
  // (AdServer::PlayerClose). False when no full-screen ad is up.
  static bool PressClose(World& world);
};

}  // namespace hl
