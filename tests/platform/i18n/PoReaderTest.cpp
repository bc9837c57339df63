// The PO reader: the forms translators' tools write, and broken entries
// reported by line while the rest of the file still reads.
#include <gtest/gtest.h>

#include "platform/i18n/PoReader.h"

namespace hl {
namespace {

TEST(PoReaderTest, ReadsHeaderCommentsEscapesAndContinuedStrings) {
  PoCatalog c = PoReader::Parse(R"(# translator comment
msgid ""
msgstr ""
"Language: de\n"
"X-Language-Name: Deutsch\n"

#. where it shows
#: scenes/MainMenuHud.cpp:12
#, fuzzy, hl-number
msgid "A \"quoted\"\tword"
msgstr "Ein \"zitiertes\"\tWort"

msgid ""
"two\n"
" lines"
msgstr "zwei\n"
" Zeilen \\ \101"
)", "t.po");
  ASSERT_TRUE(c.errors.empty()) << c.errors.front();
  EXPECT_EQ(c.header["Language"], "de");
  EXPECT_EQ(c.header["X-Language-Name"], "Deutsch");
  ASSERT_EQ(c.entries.size(), 2u);
  EXPECT_EQ(c.entries[0].msgid, "A \"quoted\"\tword");
  EXPECT_EQ(c.entries[0].msgstr, "Ein \"zitiertes\"\tWort");
  EXPECT_TRUE(c.entries[0].HasFlag("fuzzy"));
  EXPECT_TRUE(c.entries[0].HasFlag("hl-number"));
  EXPECT_EQ(c.entries[0].line, 10);
  EXPECT_EQ(c.entries[1].msgid, "two\n lines");
  EXPECT_EQ(c.entries[1].msgstr, "zwei\n Zeilen \\ A");
  EXPECT_FALSE(c.entries[1].HasFlag("fuzzy")) << "flags belong to one entry";
}

TEST(PoReaderTest, BrokenEntriesAreReportedByLineAndTheRestStillReads) {
  struct Case {
    const char* text;
    const char* error;  // a fragment of the one error
  };
  const Case cases[] = {
      {"msgid \"a\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:1: msgid without msgstr"},
      {"msgid \"a\nmsgstr \"b\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:1: expected a quoted string"},
      {"msgid \"a\\q\"\nmsgstr \"b\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:1: unknown escape \\q"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:2: plural forms"},
      {"msgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:1: message contexts"},
      {"msgid \"ok\"\nmsgstr \"OK\"\n\nmsgid \"ok\"\nmsgstr \"again\"\n", "t.po:4: duplicate msgid (first at line 1)"},
      {"msgstr \"b\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:1: msgstr without msgid"},
      {"msgtext \"x\"\n\nmsgid \"ok\"\nmsgstr \"OK\"\n", "t.po:1: unknown keyword msgtext"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    PoCatalog c = PoReader::Parse(k.text, "t.po");
    ASSERT_EQ(c.errors.size(), 1u) << c.errors[0] << " | " << c.errors.back();
    EXPECT_NE(c.errors[0].find(k.error), std::string::npos) << c.errors[0];
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].msgid, "ok");
    EXPECT_EQ(c.entries[0].msgstr, "OK");
  }
  EXPECT_EQ(PoReader::ReadFile("/nonexistent/xx.po").errors.size(), 1u);
}

}  // namespace
}  // namespace hl
