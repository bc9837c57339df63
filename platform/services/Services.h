// The engine services every world is made with: UI, tweens, audio with the
// game's mixer, remote settings, analytics, toasts and the string tables
// (see Localization.h). The setting "remote.address" fetches remote
// settings, "remote.minFetchInterval" spaces fetches. Their runner
// commands live with the runner (platform/runner/ServiceRunnerCommands.h).
#pragma once

namespace hl {

class World;

void InstallServices(World& world);

}  // namespace hl
