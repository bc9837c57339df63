// How start-up and scene loading plug into the scenario runner: the
// `loader` command, `consent` and the loader.* readouts (`houndline run
// --list` describes each). The controls are tapped by object name
// ("AcceptButton", "PrivacyPolicyButton", "LoadButton").
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithStartUp(ScenarioRunner& runner);

}  // namespace hl
