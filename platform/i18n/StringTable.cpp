// Lookup order: the exact text, then the templates, then the beginnings of
// texts. Of several beginnings the longest text wins, since texts typed out
// are the long briefings.
#include "platform/i18n/StringTable.h"

#include <algorithm>
#include <cctype>

namespace hl {
namespace {

// Turns a catalog into two stores, whole texts and placeholder templates, and answers lookups from
// them. FromCatalog cuts a msgid with placeholders into literal and number segments; Match walks
// these along a text and collects the numbers, and Fill puts them into the translation. Translate
// wants a whole match first; failing that, it picks the longest known text that begins with the
// source and has Share cut its translation in proportion. Lookups are const and keep their working
// values in locals.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as the game writes one: digits, maybe signed, maybe with ".",
// ":" or "," between groups of digits. Returns its length at `text`, 0 for none.
std::size_t NumberAt(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // A sign needs a digit after it: "-5" has length 2, a lone "-" gives 0.
  if (i == digits) return 0;
  // A separator is taken only with a digit behind it: "02:30" is one number of length 5, but of
  // "12." just "12" is taken and the full stop is left for the next literal.
  while (i + 1 < text.size() && (text[i] == '.' || text[i] == ':' || text[i] == ',') && IsDigit(text[i + 1])) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  return i;
}

// "{N}" at `text` (N one or two digits): N, else -1; `length` gets its size.
int PlaceholderAt(std::string_view text, std::size_t& length) {
  if (text.size() < 3 || text[0] != '{' || !IsDigit(text[1])) return -1;
  std::size_t i = 1;
  int n = 0;
  while (i < text.size() && i < 3 && IsDigit(text[i])) n = n * 10 + (text[i++] - '0');
  // At most two digits are read, so "{123}" has a digit where the brace must be and stays literal
  // text.
  if (i >= text.size() || text[i] != '}') return -1;
  length = i + 1;
  return n;
}

// Bytes from 0x80 up, which make up UTF-8 characters beyond ASCII, count as letters. isalpha is
// undefined for negative values, hence the cast.
bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80);
  });
}

}  // namespace

std::vector<int> StringTable::Placeholders(std::string_view text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t length = 0;
    int n = PlaceholderAt(text.substr(i), length);
    if (n < 0) continue;
    out.push_back(n);
    // The loop's own ++i adds the last byte of the placeholder.
    i += length - 1;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "é" is one character.
std::size_t StringTable::Utf8Length(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

StringTable StringTable::FromCatalog(const PoCatalog& catalog, std::vector<std::string>* errors) {
  StringTable table;
  for (const PoEntry& e : catalog.entries) {
    if (e.msgstr.empty() || e.HasFlag("fuzzy")) continue;
    std::vector<int> wanted = Placeholders(e.msgid);
    // Both lists are sorted and unique, so a translation may reorder or repeat placeholders but
    // not drop or add one.
    if (Placeholders(e.msgstr) != wanted) {
      if (errors)
        errors->push_back("line " + std::to_string(e.line) + ": the translation of \"" + e.msgid +
                          "\" does not use the same placeholders; it is left out");
      continue;
    }
    if (wanted.empty()) {
      // Of two entries with the same msgid the later one wins here; among templates the first that
      // matches does.
      table.exact_[e.msgid] = e.msgstr;
      continue;
    }
    Template t{e.msgid, {}, e.msgstr};
    std::string_view id = e.msgid;
    std::string literal;
    for (std::size_t i = 0; i < id.size();) {
      std::size_t length = 0;
      int n = PlaceholderAt(id.substr(i), length);
      if (n < 0) {
        literal.push_back(id[i++]);
        continue;
      }
      if (!literal.empty()) t.source.push_back({std::move(literal), -1});
      // A moved-from string has no set content, so it is cleared before the next literal is
      // gathered.
      literal.clear();
      t.source.push_back({"", n});
      i += length;
    }
    if (!literal.empty()) t.source.push_back({std::move(literal), -1});
    table.templates_.push_back(std::move(t));
  }
  return table;
}

bool StringTable::Match(const Template& t, std::string_view text, bool prefix, std::vector<std::string>& values,
                        bool& complete) {
  values.clear();
  complete = false;
  for (const Segment& s : t.source) {
    // The text ran out at a segment border. Placeholders not reached yet have no value, and Fill
    // leaves them out.
    if (text.empty() && prefix) return true;  // typed up to here
    if (s.placeholder < 0) {
      if (text.starts_with(s.literal)) {
        text.remove_prefix(s.literal.size());
        continue;
      }
      // The text may end inside this literal: "MIS" fits "MISSION " when only a beginning is asked
      // for.
      return prefix && std::string_view(s.literal).starts_with(text);
    }
    std::size_t n = NumberAt(text);
    if (n == 0) return false;
    // Values are stored by placeholder number, not by position, so "{1} of {0}" works too; numbers
    // skipped over hold empty strings.
    if (values.size() <= static_cast<std::size_t>(s.placeholder)) values.resize(s.placeholder + 1);
    values[s.placeholder] = std::string(text.substr(0, n));
    text.remove_prefix(n);
  }
  complete = text.empty();
  return complete;
}

std::string StringTable::Fill(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    std::size_t length = 0;
    int n = PlaceholderAt(pattern.substr(i), length);
    if (n < 0) {
      out.push_back(pattern[i++]);
      continue;
    }
    if (static_cast<std::size_t>(n) < values.size()) out += values[n];
    i += length;
  }
  return out;
}

std::string StringTable::Share(const std::string& translation, std::size_t typed, std::size_t whole) {
  if (whole == 0) return std::string();
  std::size_t total = Utf8Length(translation);
  // Rounds to the nearest character: 5 of 10 typed with a translation of 13 gives (65 + 5) / 10 =
  // 7.
  std::size_t keep = (typed * total + whole / 2) / whole;
  std::size_t chars = 0, i = 0;
  for (; i < translation.size(); ++i) {
    if ((static_cast<unsigned char>(translation[i]) & 0xC0) == 0x80) continue;
    // Stops at the first byte of the character after the last one kept, so a multi-byte character
    // is never cut in two.
    if (chars == keep) break;
    ++chars;
  }
  return translation.substr(0, i);
}

StringTable StringTable::FromTemplate(const PoCatalog& catalog) {
  PoCatalog own = catalog;
  for (PoEntry& e : own.entries) {
    e.msgstr = e.msgid;
    // A fuzzy flag would make FromCatalog skip the entry. Its placeholder check cannot fail here,
    // as both texts are the same.
    e.flags.clear();
  }
  return FromCatalog(own);
}

bool StringTable::Covers(std::string_view source) const {
  if (exact_.count(std::string(source))) return true;
  std::vector<std::string> values;
  bool complete = false;
  for (const Template& t : templates_)
    if (Match(t, source, false, values, complete)) return true;
  return false;
}

std::optional<std::string> StringTable::Translate(std::string_view source) const {
  if (source.empty()) return std::nullopt;
  if (auto it = exact_.find(std::string(source)); it != exact_.end()) return it->second;
  std::vector<std::string> values;
  bool complete = false;
  for (const Template& t : templates_)
    if (Match(t, source, false, values, complete)) return Fill(t.msgstr, values);

  // The beginning of a longer text. Only texts with letters: a bare number
  // is the start of every "{0} ..." template.
  if (!HasLetter(source)) return std::nullopt;
  const std::string* bestSource = nullptr;
  std::string bestWhole, bestTranslation;
  for (const auto& [id, str] : exact_) {
    if (id.size() <= source.size() || !std::string_view(id).starts_with(source)) continue;
    if (bestSource && id.size() <= bestWhole.size()) continue;
    bestSource = &id;
    bestWhole = id;
    bestTranslation = str;
  }
  for (const Template& t : templates_) {
    if (!Match(t, source, true, values, complete) || complete) continue;
    // Lengths are compared with the numbers filled in, as the source has them, not with the "{0}"
    // marks.
    std::string whole = Fill(t.msgid, values);
    // On equal length the earlier find stays, so an exact entry goes before a template.
    if (bestSource && whole.size() <= bestWhole.size()) continue;
    bestSource = &t.msgid;
    bestWhole = std::move(whole);
    bestTranslation = Fill(t.msgstr, values);
  }
  if (!bestSource) return std::nullopt;
  return Share(bestTranslation, Utf8Length(source), Utf8Length(bestWhole));
}

}  // namespace hl
