// Toasts go to the engine's toast service of the current world.
#include "ads/ToastHelper.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Toasts.h"

namespace hl {

void ToastHelper::ShowToast(const std::string& toastMsg, bool isLong) {
  World* world = World::Current();
  if (!world) {
    Log::Warning("ToastHelper: no world to show \"" + toastMsg + "\"");
    return;
  }
  Toasts::Of(*world).Show(toastMsg, isLong);
}

}  // namespace hl
