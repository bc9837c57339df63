// The sample scenes "FirstScene", "SecondScene" and "Pause": the loader
// and the ad placements between scenes, with TestSceneLoader and
// MainMenuScripts on their buttons. "Panels" carries the components that
// stand alone outside the menu: the mission grid (LevelSelection), the
// settings panel (SettingsView) and the free-cash control (FreeCashScript).
#pragma once

namespace hl {

class World;

// Registers the three scenes at build positions firstIndex to firstIndex + 2.
void RegisterSampleScenes(World& world, int firstIndex);
void RegisterPanelsScene(World& world, int index);

}  // namespace hl
