// Shown texts are cached per language: the UI asks for every label every
// frame, and most labels never change.
#include "platform/i18n/Localization.h"

#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/storage/DataFiles.h"

#ifndef HOUNDLINE_ASSETS_DIR
// Used when the build names no folder; being relative, it is resolved against the directory the
// game is started from.
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {
namespace {

// One string for the whole process, shared by every world. As a function-local static it is built
// on first use, so a caller during static initialisation still finds it ready.
std::string& RunLanguageSlot() {
  static std::string code;
  return code;
}

// A bound on the cache: timers and counters make new texts all the time.
constexpr std::size_t kCacheLimit = 4096;

}  // namespace

Localization* Localization::Find(World& world) { return world.GetSystem<Localization>(); }

// A system created here knows only English; the shipped languages come in through LoadFolder.
Localization& Localization::Of(World& world) {
  if (auto* s = world.GetSystem<Localization>()) return *s;
  return *world.AddSystem(std::make_unique<Localization>());
}

std::string Localization::Shown(World& world, const std::string& text) {
  Localization* l = Find(world);
  return l ? l->Translate(text) : text;
}

std::string Localization::DefaultFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* dir = std::getenv("HOUNDLINE_ASSETS"); dir && *dir) return std::string(dir) + "/i18n";
  return std::string(HOUNDLINE_ASSETS_DIR) + "/i18n";
}

void Localization::SetRunLanguage(std::string code) { RunLanguageSlot() = std::move(code); }
const std::string& Localization::RunLanguage() { return RunLanguageSlot(); }

// English must stay at index 0 with an empty table: current_ starts there, and Translate takes
// index 0 to mean that the text is shown as written.
Localization::Localization() { languages_.push_back({std::string(kEnglish), "English", StringTable{}}); }

int Localization::LoadFolder(const std::string& folder) {
  int added = 0;
  for (const std::string& file : DataFiles::List(folder)) {
    // The size check drops a file named just ".po", which would give an empty language code.
    if (file.size() <= 3 || !file.ends_with(".po")) continue;
    std::string code = file.substr(0, file.size() - 3);
    PoCatalog catalog = PoReader::ReadFile(DataFiles::Join(folder, file));
    for (const std::string& e : catalog.errors) Log::Error("Localization: " + e);
    // Parse errors alone do not reject a file, since its sound entries are still used; only a
    // repeated code does.
    if (code == kEnglish || Has(code)) {
      Log::Error("Localization: " + file + " repeats the language " + code + "; it is left out");
      continue;
    }
    AddLanguage(code, catalog);
    ++added;
  }
  return added;
}

void Localization::AddLanguage(const std::string& code, const PoCatalog& catalog) {
  std::vector<std::string> errors;
  Language l{code, code, StringTable::FromCatalog(catalog, &errors)};
  for (const std::string& e : errors) Log::Error("Localization: " + code + ".po " + e);
  if (auto it = catalog.header.find("X-Language-Name"); it != catalog.header.end() && !it->second.empty())
    l.name = it->second;
  // Growing the vector can move its elements, so references from language(), languageName() or
  // Neighbour() must not be held across this call.
  languages_.push_back(std::move(l));
}

bool Localization::Has(std::string_view code) const {
  for (const Language& l : languages_)
    if (l.code == code) return true;
  return false;
}

bool Localization::SetLanguage(std::string_view code) {
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].code != code) continue;
    // The cache is keyed by the English text alone, so it must be emptied when the language
    // changes; choosing the current language again keeps it.
    if (i != current_) cache_.clear();
    current_ = i;
    return true;
  }
  return false;
}

const Localization::Language& Localization::Neighbour(int step) const {
  const auto n = static_cast<long>(languages_.size());
  // In C++ the remainder keeps the sign of the dividend. With 3 languages, current 0 and step -1,
  // this gives -1, and adding 3 yields index 2, the last language.
  long i = (static_cast<long>(current_) + step) % n;
  if (i < 0) i += n;
  return languages_[static_cast<std::size_t>(i)];
}

std::string Localization::Translate(const std::string& text) {
  if (current_ == 0 || text.empty()) return text;
  if (auto it = cache_.find(text); it != cache_.end()) return it->second;
  if (cache_.size() >= kCacheLimit) cache_.clear();
  auto translated = languages_[current_].table.Translate(text);
  // A text without a translation is cached as itself, so the table is not searched for it again on
  // the next frame.
  return cache_.emplace(text, translated ? std::move(*translated) : text).first->second;
}

void InstallLocalization(World& world, const std::string& folder) {
  Localization& l = Localization::Of(world);
  // A size of 1 means only English is there. Loading again on a second install would log each
  // language as a repeat.
  if (l.languages().size() == 1) l.LoadFolder(folder);
  const std::string& run = Localization::RunLanguage();
  std::string code = !run.empty() ? run : world.prefs().GetString(Localization::kPreferenceKey, "");
  if (!code.empty() && !l.SetLanguage(code)) {
    Log::Warning("Localization: language \"" + code + "\" is not shipped; showing English");
  }
  // The handler keeps a reference to the Localization, which must therefore outlive the setting.
  // It does not write the preference, so the stored choice stays as it was.
  world.app().RegisterSetting(
      "language", [&l](const std::string& value) { return l.SetLanguage(value); },
      "show texts in this language for the rest of the run (en, or a shipped CODE.po)");
}

}  // namespace hl
