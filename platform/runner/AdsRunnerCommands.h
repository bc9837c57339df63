// Runner commands and readouts of the simulated ad networks (`houndline run
// --list` prints them; platform/ads/AdServer.h has the server's settings).
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithAdNetworks(ScenarioRunner& runner);

}  // namespace hl
