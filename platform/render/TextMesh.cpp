// Inspection of 3D text, so scenarios can read what a sign says.
#include "platform/render/TextMesh.h"

namespace hl {

void TextMesh::Inspect(Inspector& in) {
  in.Field("text", text);
  in.Field("height", height);
}

}  // namespace hl
