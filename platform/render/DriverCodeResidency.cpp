// Linux: the mappings from /proc/self/maps, let go with madvise.
#include <sys/mman.h>

#include <fstream>
#include <sstream>

#include "platform/render/DriverCodeResidency.h"

namespace hl {

std::size_t DriverCodeResidency::Release() {
  std::ifstream in("/proc/self/maps");
  if (!in) return 0;
  std::stringstream maps;
  maps << in.rdbuf();
  std::size_t released = 0;
  // Only code, which is never written: dropping a written private page
  // would lose what was written there.
  for (const Range& r : CodeRanges(maps.str(), "/libLLVM"))
    if (madvise(reinterpret_cast<void*>(r.from), r.to - r.from, MADV_DONTNEED) == 0) released += r.to - r.from;
  return released;
}

}  // namespace hl
