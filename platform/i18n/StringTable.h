// One language's translations of the game's English texts. A msgid is
// looked up exactly; a msgid with placeholders ("{0} xp", "MISSION {0}\n ...")
// is a message template whose placeholders stand for numbers ("2000",
// "01", "1.5", "02:30"), copied into the translation where it puts the same
// placeholder. A text that is the beginning of a known one (a briefing
// being typed out letter by letter) shows the same share of the
// translation. Anything else has no translation: the caller shows the
// English text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/i18n/PoReader.h"

namespace hl {

class StringTable {
 public:
  // Takes the catalog's translated entries; an empty msgstr or a fuzzy one
  // is untranslated, and an entry whose placeholders differ from its
  // msgid's is left out with a line in `errors`.
  static StringTable FromCatalog(const PoCatalog& catalog, std::vector<std::string>* errors = nullptr);

  // The template's own table: every msgid standing for itself.
  static StringTable FromTemplate(const PoCatalog& catalog);

  std::optional<std::string> Translate(std::string_view source) const;
  // Whether the whole text has an entry (exactly or through a template);
  // the beginning of a text does not count.
  bool Covers(std::string_view source) const;
  std::size_t size() const { return exact_.size() + templates_.size(); }

  // Placeholder numbers in a text ("{0} of {1}" -> 0, 1), sorted, unique.
  static std::vector<int> Placeholders(std::string_view text);
  // Characters of UTF-8 text (not bytes).
  static std::size_t Utf8Length(std::string_view text);

 private:
  struct Segment {
    std::string literal;  // empty for a placeholder
    int placeholder = -1;
  };
  struct Template {
    std::string msgid;
    std::vector<Segment> source;
    std::string msgstr;
  };
  // Values of a template's placeholders when `text` matches it (all of it,
  // or only its beginning when `prefix`); `complete` says which it was.
  static bool Match(const Template& t, std::string_view text, bool prefix, std::vector<std::string>& values,
                    bool& complete);
  static std::string Fill(std::string_view pattern, const std::vector<std::string>& values);
  static std::string Share(const std::string& translation, std::size_t typed, std::size_t whole);

  std::unordered_map<std::string, std::string> exact_;
  std::vector<Template> templates_;
};

}  // namespace hl
