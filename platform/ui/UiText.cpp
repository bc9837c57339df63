// Text label fields for the runner and the debug overlay.
#include "platform/ui/UiText.h"

#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"

namespace hl {

void UiText::Inspect(Inspector& in) {
  // What the player reads, in the chosen language; the game's own text too.
  std::string shown = gameObject() ? Localization::Shown(world(), text) : text;
  in.Field("text", shown);
  in.Field("sourceText", text);
  in.Field("fontSize", fontSize);
}

}  // namespace hl
