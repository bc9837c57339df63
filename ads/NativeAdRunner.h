// Runner readout of the native ad billboard:
//
//   get native.billboard   "TITLE | CALL TO ACTION | STORE | STARS" of the
//                          live billboard, STARS one letter a star: "*" lit,
//                          "." unlit, "-" hidden; "no ad" before one arrives
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithNativeAd(ScenarioRunner& runner);

}  // namespace hl
