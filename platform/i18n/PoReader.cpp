// PO parsing, one line at a time: a keyword line opens a field, a line that
// is only a quoted string continues it, a blank or comment line ends the
// entry's strings.
#include "platform/i18n/PoReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace hl {
namespace {

// Dropping '\r' lets files with CRLF line ends parse like the others. The result is a view into
// the caller's text and lives no longer than that.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A quoted string with C escapes; false (and why) when it is malformed.
bool Unquote(std::string_view s, std::string& out, std::string& why) {
  s = Trim(s);
  // The size test catches a lone quote, which would otherwise pass as both the opening and the
  // closing one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "expected a quoted string";
    return false;
  }
  s = s.substr(1, s.size() - 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // The outer quotes are already gone, so a bare quote here means something like "a" "b" on one
    // line.
    if (c == '"') {
      why = "unescaped quote inside a string";
      return false;
    }
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == s.size()) {
      why = "string ends in a backslash";
      return false;
    }
    switch (s[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case 'a': out.push_back('\a'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'v': out.push_back('\v'); break;
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      default:
        if (s[i] >= '0' && s[i] <= '7') {
          int value = 0, digits = 0;
          // Takes at most three octal digits: \101 becomes 1, then 8, then 65, the letter A. A
          // fourth digit is ordinary text.
          while (digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') {
            value = value * 8 + (s[i] - '0');
            ++i;
            ++digits;
          }
          // The loop above stops one past the last digit and the for loop steps on again, so
          // without this the next character would be lost.
          --i;
          out.push_back(static_cast<char>(value));
          break;
        }
        why = std::string("unknown escape \\") + s[i];
        return false;
    }
  }
  return true;
}

std::map<std::string, std::string> ParseHeader(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Only the first colon splits the line, so a value may contain colons itself. Lines without
    // one are skipped, and a repeated key keeps its last value.
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    out[std::string(Trim(std::string_view(line).substr(0, colon)))] =
        std::string(Trim(std::string_view(line).substr(colon + 1)));
  }
  return out;
}

}  // namespace

bool PoEntry::HasFlag(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

PoCatalog PoReader::Parse(std::string_view text, std::string_view name) {
  PoCatalog catalog;
  enum class Field { None, Id, Str };
  PoEntry entry;
  bool hasId = false, hasStr = false, broken = false, headerSeen = false, inContext = false;
  Field field = Field::None;
  std::vector<std::string> pendingFlags;
  int lineNo = 0;
  // Where each msgid was first seen, so a large table is checked in one pass.
  std::unordered_map<std::string, int> firstLine;

  // Records the message and marks the open entry as broken, which makes finish drop it. Where no
  // entry is open, the flag lasts until the next msgid sets it anew, unless the caller clears it.
  auto error = [&](int line, const std::string& what) {
    catalog.errors.push_back(std::string(name) + ":" + std::to_string(line) + ": " + what);
    broken = true;
  };
  // Closes the open entry: it becomes the header, joins the catalog, or is dropped if broken,
  // incomplete or a duplicate. The state is reset in every case, so one bad entry does not spoil
  // the next.
  auto finish = [&] {
    if (hasId && !hasStr && !broken) error(entry.line, "msgid without msgstr");
    if (hasId && hasStr && !broken) {
      // In PO files the entry with an empty msgid holds the header, as "Key: value" lines in its
      // msgstr.
      if (entry.msgid.empty()) {
        if (headerSeen) {
          catalog.errors.push_back(std::string(name) + ":" + std::to_string(entry.line) + ": a second header");
        } else {
          catalog.header = ParseHeader(entry.msgstr);
          headerSeen = true;
        }
      } else {
        // try_emplace leaves an existing key alone, so the first entry wins and same still points
        // at its line number for the message.
        auto [same, added] = firstLine.try_emplace(entry.msgid, entry.line);
        if (!added) {
          catalog.errors.push_back(std::string(name) + ":" + std::to_string(entry.line) +
                                   ": duplicate msgid (first at line " + std::to_string(same->second) + ")");
        } else {
          catalog.entries.push_back(std::move(entry));
        }
      }
    }
    entry = PoEntry{};
    hasId = hasStr = broken = false;
    field = Field::None;
  };

  std::size_t pos = 0;
  // The comparison includes the end of the text, so an empty file still counts as one line, and
  // text ending in a newline gets a last blank line that closes its entry.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty()) {
      if (hasId || hasStr) finish();
      // Flags belong to the msgid directly below them; a blank line between the two discards them.
      pendingFlags.clear();
      if (end == text.size()) break;
      continue;
    }
    if (line.front() == '#') {
      // A comment after a msgstr already belongs to the next entry. One between msgid and msgstr
      // leaves the entry open.
      if (hasStr) finish();
      if (line.size() >= 2 && line[1] == ',') {
        std::string_view rest = line.substr(2);
        // Splits the flags at commas: "#, fuzzy, c-format" gives fuzzy and c-format, with empty
        // pieces skipped.
        while (!rest.empty()) {
          auto comma = rest.find(',');
          std::string_view flag = Trim(rest.substr(0, comma));
          if (!flag.empty()) pendingFlags.emplace_back(flag);
          if (comma == std::string_view::npos) break;
          rest.remove_prefix(comma + 1);
        }
      }
      continue;
    }
    std::string why;
    if (line.front() == '"') {
      if (field == Field::None) {
        error(lineNo, "a string outside msgid or msgstr");
        continue;
      }
      // Unquote appends to its target, which is how a long text grows over several lines, often
      // after an opening msgid "".
      std::string& target = field == Field::Id ? entry.msgid : entry.msgstr;
      if (!broken && !Unquote(line, target, why)) error(lineNo, why);
      continue;
    }
    auto space = line.find_first_of(" \t");
    std::string_view keyword = line.substr(0, space);
    // Without a space the value is empty, and Unquote then reports that a quoted string was
    // expected.
    std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space);
    if (keyword == "msgid") {
      if (hasId || hasStr) finish();
      entry.line = lineNo;
      entry.flags = std::move(pendingFlags);
      // A moved-from vector has no promised content, so it is cleared before the next flags are
      // gathered.
      pendingFlags.clear();
      hasId = true;
      field = Field::Id;
      broken = inContext;  // the entry of a context is left out with it
      inContext = false;
      if (!broken && !Unquote(value, entry.msgid, why)) error(lineNo, why);
    } else if (keyword == "msgstr") {
      if (!hasId) {
        error(lineNo, "msgstr without msgid");
        // There is no entry to drop here, so the mark that error() set is taken back.
        broken = false;
        field = Field::None;
        continue;
      }
      if (hasStr) {
        // The whole entry is dropped, since error() marks it broken; neither msgstr is preferred.
        error(lineNo, "a second msgstr");
        continue;
      }
      hasStr = true;
      field = Field::Str;
      if (!broken && !Unquote(value, entry.msgstr, why)) error(lineNo, why);
    } else if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
      // Reported once per entry: the msgstr[0] and msgstr[1] after a msgid_plural find it already
      // broken and add no further message.
      if (!broken) error(lineNo, "plural forms are not supported");
      field = Field::None;
    } else if (keyword == "msgctxt") {
      if (hasId || hasStr) finish();
      error(lineNo, "message contexts are not supported");
      broken = false;
      // The msgctxt line comes before its msgid, so the fault is carried forward in this flag
      // until that msgid opens the entry to be left out.
      inContext = true;
      field = Field::None;
    } else {
      error(lineNo, "unknown keyword " + std::string(keyword));
      field = Field::None;
    }
    if (end == text.size()) break;
  }
  // Text whose last line is not blank has nothing after it to close the final entry.
  if (hasId || hasStr) finish();
  // A file of blank lines (an empty, newline-only or CR-only file) is no
  // string table at all: say so rather than quietly showing English.
  if (catalog.entries.empty() && !headerSeen && catalog.errors.empty())
    catalog.errors.push_back(std::string(name) + ":" + std::to_string(lineNo) + ": no header and no entries");
  return catalog;
}

PoCatalog PoReader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A file that cannot be opened gives an empty catalog with one error, so callers handle it
    // like a parse error.
    PoCatalog c;
    c.errors.push_back(path + ": cannot be read");
    return c;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto slash = path.find_last_of('/');
  // Messages carry the file name without its folder.
  return Parse(text.str(), slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace hl
