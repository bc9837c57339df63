// Inspection of 3D text, so scenarios can read what a sign says.
#include "platform/render/TextMesh.h"

#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"

namespace hl {

void TextMesh::Inspect(Inspector& in) {
  // What the sign shows in the chosen language; the game's own text too.
  std::string shown = gameObject() ? Localization::Shown(world(), text) : text;
  in.Field("text", shown);
  in.Field("sourceText", text);
  in.Field("height", height);
}

}  // namespace hl
