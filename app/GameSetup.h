// What the executable plugs into a world and the scenario runner: the
// scenes in their build order, the subsystems' settings and runner
// extensions.
#pragma once

#include "platform/runner/ScenarioRunner.h"

namespace hl {

GameHooks MakeGameHooks();
void InstallGame(World& world);

}  // namespace hl
