// The PO reader: the forms translators' tools write, and broken entries
// reported by line while the rest of the file still reads.
#include <gtest/gtest.h>

#include "platform/i18n/PoReader.h"

namespace hl {
namespace {

// Parses PO text held in string literals and checks the catalogue that comes back: header fields,
// entries with their flags and line numbers, and errors worded as file, line and reason. The
// second argument of Parse supplies the name those errors carry, so the tests need no file on
// disk. Problems arrive as data in `errors` beside whatever entries could be read, which is why
// the tests look at both lists. The cases go from one well-formed text through small damaged ones
// to a generated table whose line numbers can be worked out.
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
  // The message is built only when the check fails, and then the list has a front element to
  // print.
  ASSERT_TRUE(c.errors.empty()) << c.errors.front();
  EXPECT_EQ(c.header["Language"], "de");
  EXPECT_EQ(c.header["X-Language-Name"], "Deutsch");
  // The entry with the empty msgid went into `header`, so only the two real messages are counted
  // here.
  ASSERT_EQ(c.entries.size(), 2u);
  EXPECT_EQ(c.entries[0].msgid, "A \"quoted\"\tword");
  EXPECT_EQ(c.entries[0].msgstr, "Ein \"zitiertes\"\tWort");
  EXPECT_TRUE(c.entries[0].HasFlag("fuzzy"));
  EXPECT_TRUE(c.entries[0].HasFlag("hl-number"));
  EXPECT_EQ(c.entries[0].line, 10);
  EXPECT_EQ(c.entries[1].msgid, "two\n lines");
  // The octal escape \101 is 65, the letter A, and the continued pieces join with nothing added
  // between them.
  EXPECT_EQ(c.entries[1].msgstr, "zwei\n Zeilen \\ A");
  EXPECT_FALSE(c.entries[1].HasFlag("fuzzy")) << "flags belong to one entry";
}

TEST(PoReaderTest, BrokenEntriesAreReportedByLineAndTheRestStillReads) {
  struct Case {
    const char* text;
    const char* error;  // a fragment of the one error
  };
  // Each text holds one fault and one good entry, "ok". In the duplicate case the good entry is
  // the first one, so its "OK" must win over "again".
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
    // Exactly one error: the lines left over from a broken entry must not raise errors of their
    // own.
    ASSERT_EQ(c.errors.size(), 1u) << c.errors[0] << " | " << c.errors.back();
    EXPECT_NE(c.errors[0].find(k.error), std::string::npos) << c.errors[0];
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].msgid, "ok");
    EXPECT_EQ(c.entries[0].msgstr, "OK");
  }
  EXPECT_EQ(PoReader::ReadFile("/nonexistent/xx.po").errors.size(), 1u);
}

TEST(PoReaderTest, AFileWithoutHeaderOrEntriesIsReported) {
  // Line ends come as \n, \r and \r\n, since a file of nothing but blank lines must be reported in
  // each form.
  for (const char* text : {"", "\n\n\n", "\r\r\r", "\r\n\r\n", "# only a comment\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    PoCatalog c = PoReader::Parse(text, "de.po");
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_NE(c.errors[0].find("de.po:"), std::string::npos);
    EXPECT_NE(c.errors[0].find("no header and no entries"), std::string::npos) << c.errors[0];
  }
  EXPECT_TRUE(PoReader::Parse("msgid \"\"\nmsgstr \"Language: de\\n\"\n", "de.po").errors.empty())
      << "a header alone is a table with nothing translated yet";
}

// Every duplicate in a large generated table is found, each naming its
// first line, and every other entry is kept in order.
TEST(PoReaderTest, DuplicatesInALargeTableAreAllFound) {
  std::string text = "msgid \"\"\nmsgstr \"Language: de\\n\"\n";
  const int kEntries = 40000;
  for (int i = 0; i < kEntries; ++i) {
    // The repeats are entries 9999, 19999, 29999 and 39999, which reuse ids 999, 10999, 20999 and
    // 30999.
    const int id = i % 10000 == 9999 ? i - 9000 : i;  // four repeats of earlier ids
    text += "\nmsgid \"text " + std::to_string(id) + "\"\nmsgstr \"Text " + std::to_string(i) + "\"\n";
  }
  PoCatalog c = PoReader::Parse(text, "big.po");
  ASSERT_EQ(c.errors.size(), 4u);
  // Entry i starts at line 4 + 3 i.
  EXPECT_EQ(c.errors[0], "big.po:30001: duplicate msgid (first at line 3001)");
  // The last entry, 39999, is itself a repeat and is dropped, so the table ends with text 39998.
  EXPECT_EQ(c.entries.size(), static_cast<std::size_t>(kEntries - 4));
  EXPECT_EQ(c.entries.back().msgid, "text 39998");
}

}  // namespace
}  // namespace hl
