// Lookups of one language's table and the language switch: exact texts,
// templates with numbers, texts being typed out, and English wherever a
// translation is missing.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"

namespace hl {
namespace {

const char* kGerman = R"(msgid ""
msgstr "X-Language-Name: Deutsch\n"

msgid "PLAY"
msgstr "SPIELEN"

msgid "PLAY AGAIN"
msgstr "NOCHMAL SPIELEN"

msgid "SAVE"
msgstr ""

#, fuzzy
msgid "BACK"
msgstr "ZURUECK"

msgid "{0} xp"
msgstr "{0} EP"

msgid "{0} of {1}"
msgstr "{1}: {0}"

msgid "MISSION {0}\n go!"
msgstr "EINSATZ {0}\n los!"

msgid "Time {0}"
msgstr "Zeit"

msgid "Grün"
msgstr "Grünes Licht"
)";

StringTable German(std::vector<std::string>* errors = nullptr) {
  return StringTable::FromCatalog(PoReader::Parse(kGerman, "de.po"), errors);
}

TEST(StringTableTest, TranslatesExactTextsTemplatesAndTypedBeginnings) {
  std::vector<std::string> errors;
  StringTable de = German(&errors);
  ASSERT_EQ(errors.size(), 1u) << "the template that drops its number";
  EXPECT_NE(errors[0].find("Time {0}"), std::string::npos);
  struct Case {
    const char* source;
    const char* shown;  // null: no translation, the English text shows
  };
  const Case cases[] = {
      {"PLAY", "SPIELEN"},
      {"PLAYER", nullptr},            // a longer text is not a beginning
      {"SAVE", nullptr},              // empty msgstr: untranslated
      {"BACK", nullptr},              // fuzzy: not used
      {"2000 xp", "2000 EP"},
      {"-5 xp", "-5 EP"},
      {"1.5 xp", "1.5 EP"},
      {"xp", nullptr},                // the number is missing
      {"many xp", nullptr},
      {"2000 xp!", nullptr},
      {"3 of 15", "15: 3"},           // placeholders may change order
      {"MISSION 07\n go!", "EINSATZ 07\n los!"},
      {"MISSION 07\n g", "EINSATZ 07\n lo"},
      {"MIS", "EIN"},
      {"PLAY A", "NOCHMAL S"},        // typed out: the same share
      {"PL", "NOC"},                  // of several beginnings the longest text
      {"Gr", "Grünes"},               // shares count characters, not bytes
      {"2000", nullptr},              // a bare number begins every "{0} ..."
      {"Time 5", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto shown = de.Translate(c.source);
    if (c.shown) {
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(*shown, c.shown);
    } else {
      EXPECT_FALSE(shown.has_value()) << *shown;
    }
  }
  EXPECT_TRUE(de.Covers("12 xp"));
  EXPECT_FALSE(de.Covers("MIS")) << "a beginning is not an entry";
}

TEST(StringTableTest, TheLanguageSwitchShowsEachMissingTranslationInEnglish) {
  Log::SetEcho(false);
  World world;
  EXPECT_EQ(Localization::Shown(world, "PLAY"), "PLAY") << "no tables installed";
  Localization& l = Localization::Of(world);
  l.AddLanguage("de", PoReader::Parse(kGerman, "de.po"));
  EXPECT_EQ(l.languageName(), "English");
  EXPECT_EQ(Localization::Shown(world, "PLAY"), "PLAY");
  ASSERT_TRUE(l.SetLanguage("de"));
  EXPECT_EQ(l.languageName(), "Deutsch");
  EXPECT_EQ(Localization::Shown(world, "PLAY"), "SPIELEN");
  EXPECT_EQ(Localization::Shown(world, "SAVE"), "SAVE");
  EXPECT_EQ(Localization::Shown(world, "Localization: a log line"), "Localization: a log line");
  EXPECT_FALSE(l.SetLanguage("fr"));
  EXPECT_EQ(l.language(), "de") << "an unknown code changes nothing";
  EXPECT_EQ(l.Neighbour(1).code, "en");
  EXPECT_EQ(l.Neighbour(-1).code, "en");
  ASSERT_TRUE(l.SetLanguage("en"));
  EXPECT_EQ(Localization::Shown(world, "PLAY"), "PLAY") << "the cache of German is gone";
}

}  // namespace
}  // namespace hl
