// The language texts are shown in. Game code writes its texts in English;
// where a text reaches the player (UI labels, toasts, notifications, text in
// the 3D scene) it passes through Shown(), which gives the text of the
// chosen language, or the English text where a translation is missing.
// Log lines, preference keys, tags and analytics events never pass through.
//
// English is built in ("en"); the other languages are the PO files of the
// string folder (assets/i18n: houndline.pot is the template, CODE.po one
// language, its header naming it in "X-Language-Name"). The choice is kept
// under "Language"; `houndline --lang CODE` overrides it for one run, and
// the setting "language" for the rest of a run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/i18n/StringTable.h"

namespace hl {

class World;

class Localization : public WorldSystem {
 public:
  static constexpr std::string_view kEnglish = "en";
  static constexpr std::string_view kPreferenceKey = "Language";

  struct Language {
    std::string code;
    std::string name;  // in the language itself ("Deutsch")
    StringTable table;
  };

  // The one on the world; null when none was installed (then every text
  // shows as written).
  static Localization* Find(World& world);
  static Localization& Of(World& world);
  // `text` as the player sees it on this world.
  static std::string Shown(World& world, const std::string& text);

  // The folder the game's string tables ship in (HOUNDLINE_ASSETS/i18n
  // when that is set).
  static std::string DefaultFolder();
  // The language of every world of this process, over the stored choice
  // (`--lang`); empty for none.
  static void SetRunLanguage(std::string code);
  static const std::string& RunLanguage();

  Localization();

  // Loads every CODE.po of `folder`; returns how many languages it added.
  // Errors are logged and the broken entries left out.
  int LoadFolder(const std::string& folder);
  // Adds one language from PO text (tests, tools).
  void AddLanguage(const std::string& code, const PoCatalog& catalog);

  // Switches every shown text at once; false (and nothing changes) for a
  // code that is not shipped.
  bool SetLanguage(std::string_view code);
  const std::string& language() const { return languages_[current_].code; }
  const std::string& languageName() const { return languages_[current_].name; }
  const std::vector<Language>& languages() const { return languages_; }
  bool Has(std::string_view code) const;
  // The language after (step 1) or before (step -1) the current one, wrapping.
  const Language& Neighbour(int step) const;

  std::string Translate(const std::string& text);

 private:
  std::vector<Language> languages_;
  std::size_t current_ = 0;
  std::unordered_map<std::string, std::string> cache_;  // of the current language
};

// Puts a Localization on the world with the shipped languages and picks
// the run's language (`--lang`), else the stored one; a code that is not
// shipped logs a line and shows English. Registers the setting "language".
void InstallLocalization(World& world, const std::string& folder = Localization::DefaultFolder());

}  // namespace hl
