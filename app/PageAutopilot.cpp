// The bot decides at the start of the next frame, before its input is
// applied, as a finger's touch would arrive; deciding inside the late step
// would press buttons while components are still running.
#include "app/PageAutopilot.h"

#include <memory>

#include "platform/core/World.h"

namespace hl {

void PageAutopilot::Install(World& world) {
  if (world.GetSystem<PageAutopilot>()) return;
  world.AddSystem(std::make_unique<PageAutopilot>(world));
}

void PageAutopilot::OnLateFrame(World& world) {
  world.PostToMainThread([this] { bot_.Drive(); });
}

}  // namespace hl
