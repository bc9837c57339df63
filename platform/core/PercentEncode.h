// Percent-encoding (RFC 3986) for file addresses, SQLite URIs and the query
// parts of store links: every byte outside the unreserved set is written as
// %XX (upper-case hex).
#pragma once

#include <string>
#include <string_view>

namespace hl {

// `text` with every byte other than A-Z, a-z, 0-9, '-', '.', '_', '~' and
// the characters of `keep` (for a path, "/") written as %XX.
std::string PercentEncode(std::string_view text, std::string_view keep = "");

}  // namespace hl
