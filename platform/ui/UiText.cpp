// Text label fields for the runner and the debug overlay.
#include "platform/ui/UiText.h"

namespace hl {

void UiText::Inspect(Inspector& in) {
  in.Field("text", text);
  in.Field("fontSize", fontSize);
}

}  // namespace hl
