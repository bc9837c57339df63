// The desktop's GL names its renderer itself.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include "platform/render/GlDriverName.h"

namespace hl {

std::string GlDriverName::Current() {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace hl
