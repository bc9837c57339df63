// Minimap markers: plain data for the overlay.
#include "platform/ui/MinimapMarker.h"

namespace hl {

void MinimapMarker::Describe(OpBinder& b) {
  b.Action("Show", [this] { SetActive(true); });
  b.Action("Hide", [this] { SetActive(false); });
}

void MinimapMarker::Inspect(Inspector& in) {
  in.Field("isActive", active_);
  in.Field("icon", icon);
}

}  // namespace hl
