// The sample scenes "FirstScene", "SecondScene" and "Pause": the loader
// and the ad placements between scenes, with TestSceneLoader and
// MainMenuScripts on their buttons.
#pragma once

namespace hl {

class World;

// Registers the three scenes at build positions firstIndex to firstIndex + 2.
void RegisterSampleScenes(World& world, int firstIndex);

}  // namespace hl
