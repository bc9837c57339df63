// Runner commands, readouts and object properties of physics and navigation
// (`houndline run --list` prints them).
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithPhysics(ScenarioRunner& runner);

}  // namespace hl
