// The preview's button press.
#include "scenes/PromoPreviewDriver.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace hl {

// Schedules the press by operation name, which Describe binds to the method, so the two strings
// must match. An empty name schedules nothing, and a failed press is only logged.
void PromoPreviewDriver::OnStart() {
  if (!Press.empty()) Schedule("PressNow", Delay);
}

void PromoPreviewDriver::PressNow() {
  std::string why = UiSystem::Of(world()).PressByName(world(), Press);
  if (!why.empty()) Log::Error("PromoPreview: cannot press " + Press + ": " + why);
}

void PromoPreviewDriver::Describe(OpBinder& ops) { ops.Op("PressNow", &PromoPreviewDriver::PressNow); }

}  // namespace hl
