// One media file of a promotion cache: its name, which keys its record, and
// its full path in the data folder ("" when there is no data folder). An
// item gets its files once, when it is read from its descriptor, and the
// handlers use them from there; the names are those stored caches hold.
#pragma once

#include <string>

namespace hl {

struct PromoCacheFile {
  std::string name;
  std::string path;
};

}  // namespace hl
