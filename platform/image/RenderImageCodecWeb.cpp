// The web build's picture codec: the same functions the desktop's image
// module hands back, linked in (a browser or Node loads no shared modules).
#include "platform/image/RenderImageCodec.h"

extern "C" const hl::RenderImageCodecFunctions* houndline_image_codec();

namespace hl {

const RenderImageCodecFunctions* RenderImageCodec(std::string&) { return houndline_image_codec(); }

}  // namespace hl
