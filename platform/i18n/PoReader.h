// Reads the string tables translators edit: GNU gettext PO files (and the
// POT template, which has the same form). Supported are comments (flags on
// "#," lines), msgid and msgstr with C escapes and strings continued over
// several lines. Plural forms and contexts are not used by the game; an entry
// with them is an error. Errors name the file and line; the entry they are in
// is left out and reading goes on with the next one.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

struct PoEntry {
  std::string msgid;
  std::string msgstr;
  std::vector<std::string> flags;  // from "#, fuzzy, c-format" lines
  int line = 0;                    // where its msgid stands

  bool HasFlag(std::string_view flag) const;
};

struct PoCatalog {
  std::vector<PoEntry> entries;               // in file order, without the header
  std::map<std::string, std::string> header;  // "Language" -> "de", ...
  std::vector<std::string> errors;            // "de.po:12: ..."
};

class PoReader {
 public:
  // `name` only labels the error lines.
  static PoCatalog Parse(std::string_view text, std::string_view name);
  // Reads and parses a file; an unreadable file is one error.
  static PoCatalog ReadFile(const std::string& path);
};

}  // namespace hl
