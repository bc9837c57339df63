// How start-up and scene loading plug into the scenario runner. The command
// `loader` prints the readouts below as "loader.X = VALUE" lines. Targets:
//   consent              "given" once "PrivacyPanel" is 1, else "not given"
//   loader.state         "idle", "loading", "ready" or "switching" (the
//                        scene's LoadingManager; "none" without one)
//   loader.progress      the platform's load progress (0 to 1; 0.9 = ready)
//   loader.fill          the bar's fill amount
//   loader.continue      whether the continue control can be pressed
//   loader.window        whether the loading window is shown
//   loader.tip           the tip shown
//   loader.loading       loader.leaving   the scene being loaded and left
// The current scene is the runner's `scene`; the controls are tapped by
// object name ("AcceptButton", "PrivacyPolicyButton", "LoadButton").
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithStartUp(ScenarioRunner& runner);

}  // namespace hl
