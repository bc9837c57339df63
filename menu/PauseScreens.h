// What the stand-alone pause menu and game-over screen share: the click
// sound, fire-and-forget placements and the scene their restart reloads.
#pragma once

#include <string>

namespace hl {

class AdsLoader;
class Component;

namespace pausescreens {

void ClickSound();
// Runs `placement` on the ad object when one is live; a scene without it
// plays on.
void Ads(void (AdsLoader::*placement)());
// The scene `owner` belongs to (the active one when it has none).
std::string SceneOf(Component& owner);

}  // namespace pausescreens
}  // namespace hl
