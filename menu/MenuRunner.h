// How the main menu plugs into the scenario runner: the `menu` command and
// the menu.* readouts (`houndline run --list` describes each). Controls are
// pressed with `tap NAME` (MainMenuPlayButton, DogBackButton, NextDogButton,
// LevelButton4, QuitYesButton, ...), the back key with `key back`, sliders
// with `slide BgMusicVolume 0.5`.
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithMenu(ScenarioRunner& runner);

}  // namespace hl
