// Runner readout of the native ad billboard: native.billboard (`houndline
// run --list`).
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithNativeAd(ScenarioRunner& runner);

}  // namespace hl
