// The mission scene "GamePlay": one inactive level object per mission (laid
// out from the level file), four dogs and their airplane twins, a dummy
// dog per dog, one camera per dog, the arrow, the fades, the HUD, and the
// navigation mesh of the chosen mission's level.
#pragma once

namespace hl {

class World;

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kDogCount = 4;

// Registers the scene at `buildIndex` and the setting "levels" (the level
// file to read instead of the shipped one).
void RegisterGamePlayScene(World& world, int buildIndex);

}  // namespace hl
