// The desktop's picture codec: the image module, loaded by the first
// picture decoded or saved.
#include "platform/core/BackendModule.h"
#include "platform/image/RenderImageCodec.h"

namespace hl {

const RenderImageCodecFunctions* RenderImageCodec(std::string& error) {
  using EntryFn = const RenderImageCodecFunctions* (*)();
  auto entry = reinterpret_cast<EntryFn>(BackendModule::Entry(kRenderImageCodecModule, kRenderImageCodecEntry, &error));
  return entry ? entry() : nullptr;
}

}  // namespace hl
