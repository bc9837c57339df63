// The stored-key table: the names and defaults stored data depends on, the
// typed accessors, and that no key is written anywhere but in the table.
#include "state/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/PreferenceStore.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// What stores in the field hold: a rename or a new default here is a change
// of the stored layout, not a refactoring.
TEST(PreferenceKeysTest, TableHoldsTheStoredNamesTypesAndDefaults) {
  struct Expected {
    const char* name;
    PrefType type;
    // The default as text. An empty string is therefore written as two quote characters, and
    // "none" stands for DailyRewardLastDay, whose accessor returns INT32_MIN when nothing is
    // stored.
    const char* absent;
  };
  // The comparison goes by position, so the order of these rows has to follow the table; a new key
  // needs a row at the same place.
  const Expected expected[] = {
      {"FreeCash1", PrefType::Int, "0"},
      {"_isLocked", PrefType::Int, "1"},
      {"_earnedStars", PrefType::Int, "0"},
      {"_UpdatedVehicle", PrefType::Int, "0"},
      {"KPLR_Curreny", PrefType::Int, "0"},
      {"_lastUpdatedColor", PrefType::Int, "0"},
      {"_lastUpdatedRim", PrefType::Int, "0"},
      {"_bgMusicVolume", PrefType::Float, "1"},
      {"_soundVolume", PrefType::Float, "1"},
      {"_Quality", PrefType::Int, "1"},
      {"_steeringControl", PrefType::Int, "0"},
      {"_arrowControl", PrefType::Int, "0"},
      {"_TiltControl", PrefType::Int, "0"},
      {"Language", PrefType::String, "\"\""},
      {"Privacy", PrefType::Int, "0"},
      {"PrivacyPanel", PrefType::Int, "0"},
      {"RateUs", PrefType::Int, "0"},
      {"FreeCash", PrefType::Int, "0"},
      {"DoubleDailyReward", PrefType::Int, "0"},
      {"IsFreeCash", PrefType::String, "\"\""},
      {"GotDaily", PrefType::Int, "0"},
      {"DailyRewardLastDay", PrefType::Int, "none"},
      {"DailyRewardStreak", PrefType::Int, "0"},
      {"NotificationsSent", PrefType::Int, "0"},
  };
  auto table = PreferenceKeys::Table();
  ASSERT_EQ(table.size(), std::size(expected));
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(table[i].name, expected[i].name);
    EXPECT_EQ(table[i].type, expected[i].type);
    EXPECT_EQ(table[i].absent, expected[i].absent);
    EXPECT_FALSE(table[i].owner.empty());
    EXPECT_FALSE(table[i].meaning.empty());
    EXPECT_TRUE(names.insert(table[i].name).second) << "listed twice";
  }
}

TEST(PreferenceKeysTest, AccessorsReadTheDefaultUntilAValueIsStored) {
  PreferenceStore prefs(MakeMemoryPreferenceBackend());
  EXPECT_EQ(PreferenceKeys::Quality.Read(prefs), 1);
  // Checked after a read: returning the default must not store it.
  EXPECT_FALSE(PreferenceKeys::Quality.Stored(prefs));
  // The table holds only the ending "_isLocked". The record name goes in front, so this reads
  // "Level2_isLocked" and, finding nothing, returns 1 for locked.
  EXPECT_EQ(PreferenceKeys::Lock.Read(prefs, "Level2"), 1);
  // ReadOr takes the caller's fallback in place of the table's default, which is 1 for this key.
  EXPECT_EQ(PreferenceKeys::MusicVolume.ReadOr(prefs, 0.5f), 0.5f);
  EXPECT_EQ(PreferenceKeys::DailyLastDay.Read(prefs), INT32_MIN);

  PreferenceKeys::Quality.Write(prefs, 2);
  PreferenceKeys::Lock.Write(prefs, "Level2", 0);
  PreferenceKeys::MusicVolume.Write(prefs, 0.25f);
  PreferenceKeys::IsFreeCash.Write(prefs, "Yes");
  // Reads past the accessors with the literal name, to prove which key was written. The fallback
  // -1 is neither the default nor the written value.
  EXPECT_EQ(prefs.GetInt("_Quality", -1), 2);
  EXPECT_EQ(prefs.GetInt("Level2_isLocked", -1), 0);
  EXPECT_TRUE(PreferenceKeys::Quality.Stored(prefs));
  EXPECT_EQ(PreferenceKeys::MusicVolume.ReadOr(prefs, 0.5f), 0.25f);
  EXPECT_EQ(PreferenceKeys::IsFreeCash.Read(prefs), "Yes");
  // A value of another type counts as absent.
  prefs.SetString("_Quality", "2");
  EXPECT_EQ(PreferenceKeys::Quality.Read(prefs), 1);
}

// The game's own folders: everything with sources but the engine layer,
// tests, benchmarks and build trees.
std::vector<fs::path> GameSources() {
  const fs::path root = HOUNDLINE_SOURCE_DIR;
  const std::set<std::string> skipped = {"platform", "tests", "bench", "third_party", "docs", "assets", "scripts"};
  std::vector<fs::path> out;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    // The names are checked only for folders directly under the root. Below a folder that passes,
    // everything is searched, whatever the subfolders are called.
    if (!top.is_directory() || skipped.count(name) || name.starts_with(".") || name.starts_with("build")) continue;
    for (const auto& f : fs::recursive_directory_iterator(top.path())) {
      const auto ext = f.path().extension();
      if (f.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(f.path());
    }
  }
  return out;
}

// A source line with its comment cut off (a "//" inside a literal is kept).
std::string CodeOf(const std::string& line) {
  bool quoted = false;
  // Writing the bound as i + 1 keeps line[i + 1] in range and also skips empty lines, where size()
  // - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '\\' && quoted) {
      // Steps over the escaped character, so that an escaped quote does not end the literal.
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && line[i] == '/' && line[i + 1] == '/') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Where a key is named outside the table: a store call of the game's own
// (it bypasses the table's names and defaults), or a table key's literal on
// a line that touches the store or defines a constant.
std::vector<std::string> KeysOutsideTheTable(const std::vector<fs::path>& files) {
  std::set<std::string> keys;
  for (const auto& row : PreferenceKeys::Table()) keys.insert(std::string(row.name));
  // The call has to hang on prefs or prefs(), with a dot or an arrow; the same method on another
  // object, such as remote.GetFloat, does not match.
  const std::regex storeCall(
      R"(\bprefs(\(\))?\s*(\.|->)\s*(GetInt|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|DeleteKey|Get)\s*\()");
  // Group 1 is the text between the quotes. It is compared whole with the table's names, so
  // "RateUs" is a hit but "RateUsLater" is not.
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  const std::regex touchesStore(R"(\bprefs\b|PreferenceStore|constexpr)");
  std::vector<std::string> found;
  for (const fs::path& file : files) {
    // The table's own files have to spell the names out.
    if (file.filename().string().starts_with("PreferenceKeys.")) continue;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string code = CodeOf(line);
      const std::string where = file.filename().string() + ":" + std::to_string(n) + ": " + line;
      // Reported whatever key the call names. A call with a table key is listed twice:
      // prefs().SetInt("RateUs", 1) is found here and again by its literal below.
      if (std::regex_search(code, storeCall)) found.push_back(where);
      if (!std::regex_search(code, touchesStore)) continue;
      // The iterator refers to code and literal without copying them, so both must outlive the
      // loop; it could not run over a temporary string.
      for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it)
        if (keys.count((*it)[1].str())) found.push_back(where);
    }
  }
  return found;
}

TEST(PreferenceKeysTest, NoKeyIsNamedOutsideTheTable) {
  std::vector<fs::path> files = GameSources();
  // Without this floor a wrong source path would give an empty scan, and the test would pass
  // without having looked at anything.
  ASSERT_GT(files.size(), 50u) << "the game's sources were not found under " << HOUNDLINE_SOURCE_DIR;
  std::ostringstream seen;
  for (const auto& where : KeysOutsideTheTable(files)) seen << "  " << where << "\n";
  EXPECT_EQ(seen.str(), "") << "read and write keys through PreferenceKeys:\n" << seen.str();
}

TEST(PreferenceKeysTest, TheScanFindsLiteralKeysAndDirectStoreCalls) {
  const fs::path folder = fs::temp_directory_path() / "prefkeys-scan";
  fs::create_directories(folder);
  const fs::path file = folder / "Sample.cpp";
  // The stream is a temporary that closes at the end of this statement, so the whole sample is on
  // disk before the scan opens it.
  std::ofstream(file) << "void A(World& w) { w.prefs().SetInt(\"NewKey\", 1); }\n"
                      << "static constexpr const char* kKey = \"RateUs\";\n"
                      << "b.Op(\"FreeCash\", &AdsLoader::FreeCash);  // an operation's name\n"
                      << "int v = PreferenceKeys::Currency.Read(prefs);  // \"FreeCash1\"\n"
                      << "float f = remote.GetFloat(\"x\");\n";
  std::vector<std::string> found = KeysOutsideTheTable({file});
  fs::remove_all(folder);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].find("Sample.cpp:1:"), std::string::npos);
  EXPECT_NE(found[1].find("Sample.cpp:2:"), std::string::npos);
}

}  // namespace
}  // namespace hl
