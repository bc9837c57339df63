// The runner commands, readouts and object properties of the engine
// services (platform/services/Services.h installs the services themselves);
// `houndline run --list` prints them with the rest.
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithServices(ScenarioRunner& runner);

}  // namespace hl
