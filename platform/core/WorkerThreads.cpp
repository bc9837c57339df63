// Builds with threads: the desktop and the page.
#include "platform/core/WorkerThreads.h"

namespace hl {

bool WorkerThreadsAvailable() { return true; }

}  // namespace hl
