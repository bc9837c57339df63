// The desktop's GL names its renderer itself (GL_RENDERER).
#include "platform/render/GlDriverName.h"

namespace hl {

std::string GlDriverName::Unmasked() { return ""; }

}  // namespace hl
