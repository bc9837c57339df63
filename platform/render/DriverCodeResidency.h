// The GL driver's code generator (LLVM, behind Mesa's llvmpipe and some GPU
// drivers) is a library of some 80 MiB whose static constructors touch
// pages all over its code when it loads, and the kernel maps each touched
// page with its neighbours; those pages then stay in the game's resident
// set though only shader builds run that code. Its code pages are clean
// copies of the file, so they can be let go after the driver's start and
// after shader builds: the next build maps back only what it runs, from
// the page cache. Its written data (relocations) is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class DriverCodeResidency {
 public:
  struct Range {
    std::uintptr_t from = 0, to = 0;
    bool operator==(const Range&) const = default;
  };

  // Lets go of the code generator's resident code pages, if it is loaded;
  // returns the size of the code ranges let go (0 where the platform has
  // no such library, as on a page).
  static std::size_t Release();

  // The read-only executable mappings (perms "r-xp") of a file whose name
  // holds `library`, from a /proc/PID/maps text; writable or readable-only
  // mappings of it never, nor anonymous ones.
  static std::vector<Range> CodeRanges(std::string_view maps, std::string_view library) {
    std::vector<Range> out;
    while (!maps.empty()) {
      const std::size_t end = maps.find('\n');
      std::string_view line = maps.substr(0, end);
      maps = end == std::string_view::npos ? std::string_view{} : maps.substr(end + 1);
      // from-to perms offset device inode path
      const std::size_t dash = line.find('-'), space = line.find(' ');
      if (dash == std::string_view::npos || space == std::string_view::npos || dash > space) continue;
      if (line.substr(space + 1, 5) != "r-xp ") continue;
      const std::size_t slash = line.find('/');
      if (slash == std::string_view::npos || line.substr(slash).find(library) == std::string_view::npos) continue;
      Range r;
      if (!Hex(line.substr(0, dash), r.from) || !Hex(line.substr(dash + 1, space - dash - 1), r.to) || r.to <= r.from)
        continue;
      out.push_back(r);
    }
    return out;
  }

 private:
  static bool Hex(std::string_view text, std::uintptr_t& out) {
    if (text.empty() || text.size() > 2 * sizeof(std::uintptr_t)) return false;
    out = 0;
    for (char c : text) {
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      out = out << 4 | static_cast<std::uintptr_t>(d);
    }
    return true;
  }
};

}  // namespace hl
