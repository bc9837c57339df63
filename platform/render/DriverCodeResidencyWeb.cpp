// A page's GL is the browser's: it has no code generator of ours to let go.
#include "platform/render/DriverCodeResidency.h"

namespace hl {

std::size_t DriverCodeResidency::Release() { return 0; }

}  // namespace hl
