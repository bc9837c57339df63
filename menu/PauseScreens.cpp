// Helpers of the pause menu and the game-over screen.
#include "menu/PauseScreens.h"

#include "ads/AdsLoader.h"
#include "sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hl::pausescreens {

// Looks up the live sound and ad objects on each call, doing nothing when one is absent, and takes
// a scene name from the owner's object or else from the active scene.
void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

void Ads(void (AdsLoader::*placement)()) {
  if (AdsLoader* ads = AdsLoader::instance()) (ads->*placement)();
}

std::string SceneOf(Component& owner) {
  if (Scene* scene = owner.gameObject()->scene()) return scene->name();
  return owner.world().scenes().activeSceneName();
}

}  // namespace hl::pausescreens
