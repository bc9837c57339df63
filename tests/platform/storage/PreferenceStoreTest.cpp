// Tests for the preference store: the facade over a scripted backend, and the
// SQLite backend on real files, down to a writer killed in the middle of saves.
#include "platform/core/PreferenceStore.h"
#include "platform/storage/PreferenceBackendSqlite.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// The backend's state outlives the store, so a test sees what was committed.
struct ScriptedState {
  // Serves as the disk: Load returns it and Commit edits it. A test may also change it directly to
  // play another program writing to the same store.
  std::map<std::string, PrefValue> stored;
  // Recorded even when the commit is made to fail.
  PrefChanges lastChanges;
  // Counts attempts, failed ones included, unlike the store's SaveCount.
  int commits = 0;
  // Makes Commit return false before it touches stored. Background commits read this plain flag on
  // another thread, so change it while none is running.
  bool failCommits = false;
};

// Applies commits to a map the test can inspect. The store owns this object, while the state is
// shared with the test, so the results can still be read after the store is gone.
class ScriptedBackend final : public PreferenceBackend {
 public:
  explicit ScriptedBackend(std::shared_ptr<ScriptedState> state) : state_(std::move(state)) {}
  std::map<std::string, PrefValue> Load() override { return state_->stored; }
  bool Commit(const PrefChanges& changes) override {
    ++state_->commits;
    state_->lastChanges = changes;
    if (state_->failCommits) return false;
    // A change without a value is a deletion: {"kept", nullopt} erases the key, {"new", 4} inserts
    // or overwrites it. Keys not named in the changes are left alone.
    for (const auto& [key, value] : changes) {
      if (value) {
        state_->stored.insert_or_assign(key, *value);
      } else {
        state_->stored.erase(key);
      }
    }
    return true;
  }

 private:
  std::shared_ptr<ScriptedState> state_;
};

TEST(PreferenceStoreTest, TypedGetReadsDefaultForMissingKeyOrOtherType) {
  PreferenceStore store(MakeMemoryPreferenceBackend());
  store.SetInt("int", 7);
  store.SetFloat("float", 1.5f);
  store.SetString("string", "text");

  EXPECT_EQ(store.GetInt("int", -1), 7);
  EXPECT_EQ(store.GetFloat("float", -1.0f), 1.5f);
  EXPECT_EQ(store.GetString("string", "default"), "text");
  // The stored keys of the two other types behave exactly like a missing key: no conversion takes
  // place, so 1.5 does not read as 1.
  for (const char* key : {"missing", "float", "string"}) EXPECT_EQ(store.GetInt(key, -1), -1) << key;
  for (const char* key : {"missing", "int", "string"}) EXPECT_EQ(store.GetFloat(key, -2.5f), -2.5f) << key;
  for (const char* key : {"missing", "int", "float"}) EXPECT_EQ(store.GetString(key, "default"), "default") << key;
  EXPECT_EQ(store.Get("int"), PrefValue(7));
  EXPECT_EQ(store.Get("missing"), std::nullopt);

  // Another type replaces the value; the key never holds two.
  store.SetString("int", "now text");
  EXPECT_EQ(store.GetInt("int", -1), -1);
  EXPECT_EQ(store.Get("int"), PrefValue(std::string("now text")));
}

TEST(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
  auto state = std::make_shared<ScriptedState>();
  // Filled in before the store exists, so the keys are known from loading and not from a set.
  state->stored = {{"a", 1}, {"b", std::string("x")}};
  PreferenceStore store(std::make_unique<ScriptedBackend>(state));
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));

  store.DeleteKey("c");
  EXPECT_FALSE(store.Dirty()) << "deleting a missing key changes nothing";
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  // The commit must remove "a" from the backend, not just hide it in memory.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"b", std::string("x")}}));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(state->stored.empty());
  // The store is empty by now, so deleting everything is no change and leaves nothing to save.
  store.DeleteAll();
  EXPECT_FALSE(store.Dirty());
}

TEST(PreferenceStoreTest, SaveCommitsOnlyWhatChangedAndOnlyWhenSomethingDid) {
  auto state = std::make_shared<ScriptedState>();
  state->stored = {{"kept", 1}, {"zero", 0.0f}};
  PreferenceStore store(std::make_unique<ScriptedBackend>(state));

  // With nothing changed, Save succeeds without calling the backend; the commit count is still 0
  // further down.
  EXPECT_TRUE(store.Save());
  store.SetInt("kept", 1);
  store.SetFloat("zero", 0.0f);
  EXPECT_FALSE(store.Dirty()) << "re-setting the same values is no change";
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(state->commits, 0);

  store.SetInt("new", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(state->commits, 1);
  EXPECT_EQ(store.SaveCount(), 1);
  EXPECT_EQ(state->lastChanges, (PrefChanges{{"new", PrefValue(2)}})) << "untouched keys are not rewritten";
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"kept", 1}, {"new", 2}, {"zero", 0.0f}}));

  // A row another game wrote after this one loaded survives this game's save;
  // a delete names only its key, and the last of several sets wins.
  state->stored["other game"] = std::string("theirs");
  // The row added just above was not there at loading, so the store does not know it and its
  // changes cannot mention it.
  store.DeleteKey("kept");
  store.SetInt("new", 3);
  store.SetInt("new", 4);
  ASSERT_TRUE(store.Save());
  // Changes are kept by key: setting 3 and then 4 leaves one entry with 4, and "kept" is an entry
  // without a value.
  EXPECT_EQ(state->lastChanges, (PrefChanges{{"kept", std::nullopt}, {"new", PrefValue(4)}}));
  EXPECT_EQ(state->stored,
            (std::map<std::string, PrefValue>{{"new", 4}, {"other game", std::string("theirs")}, {"zero", 0.0f}}));
  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"other game", std::string("theirs")}}))
      << "DeleteAll deletes the keys this run knows, not rows it never saw";

  // -0.0 == 0.0, yet it is a different value to keep.
  store.SetFloat("zero", -0.0f);
  EXPECT_TRUE(store.Dirty());
}

TEST(PreferenceStoreTest, FailedSaveKeepsValuesDirtyUntilASaveSucceeds) {
  auto state = std::make_shared<ScriptedState>();
  state->failCommits = true;
  PreferenceStore store(std::make_unique<ScriptedBackend>(state));
  store.SetInt("volume", 80);

  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Dirty());
  EXPECT_EQ(store.GetInt("volume"), 80);
  // A failed commit is not counted as a save, and the value stays readable from memory meanwhile.
  EXPECT_EQ(store.SaveCount(), 0);

  state->failCommits = false;
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Dirty());
  EXPECT_EQ(store.SaveCount(), 1);
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"volume", 80}}));
}

// A background save commits the same changes off the caller's thread: dirty
// until it is collected, given back when it fails, and a later Save or set
// never overtakes it.
TEST(PreferenceStoreTest, BackgroundSaveCommitsInOrderAndGivesFailuresBack) {
  auto state = std::make_shared<ScriptedState>();
  PreferenceStore store(std::make_unique<ScriptedBackend>(state));
  store.SetInt("level", 2);
  // The commit takes the changes as they stand here, level 2; the later set to 3 belongs to the
  // next save.
  store.SaveInBackground();
  EXPECT_TRUE(store.Dirty()) << "until the commit is collected";
  store.SetInt("level", 3);  // changed again while the first commit runs
  // The checks that follow read the shared state directly, so the background commit has to be over
  // before they run.
  store.FinishBackgroundSave(true);
  EXPECT_EQ(store.SaveCount(), 1);
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"level", 2}}));
  EXPECT_TRUE(store.Dirty()) << "the newer value is not saved yet";
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"level", 3}}));

  // Set between saves: the previous one ran in the foreground and has returned, so no other thread
  // is reading the flag.
  state->failCommits = true;
  store.SetInt("coins", 10);
  store.SaveInBackground();
  store.SetInt("level", 4);
  store.FinishBackgroundSave(true);
  // Still 2, from the background save and the foreground save above; the failed one adds nothing.
  EXPECT_EQ(store.SaveCount(), 2);
  EXPECT_TRUE(store.Dirty());
  state->failCommits = false;
  EXPECT_TRUE(store.Save()) << "the failed commit's changes came back for this one";
  // The changes handed back (coins 10) are merged with those made in the meantime (level 4), and
  // one save writes both.
  EXPECT_EQ(state->stored, (std::map<std::string, PrefValue>{{"level", 4}, {"coins", 10}}));
}

// Keys that belong together (an unlock and its price) commit in one
// transaction, whichever operation inside the group asked to save first.
TEST(PreferenceStoreTest, ASaveGroupCommitsEverySaveAskedForOnceAtItsOutermostEnd) {
  auto state = std::make_shared<ScriptedState>();
  PreferenceStore store(std::make_unique<ScriptedBackend>(state));
  {
    PreferenceStore::SaveGroup outer(store);
    store.SetInt("Dog2_isLocked", 0);
    // Inside a group this records a request and returns true before anything is written. The real
    // result comes from the group's commit.
    EXPECT_TRUE(store.Save());
    {
      PreferenceStore::SaveGroup inner(store);
      store.SetInt("FreeCash1", 0);
      store.SaveInBackground();
    }
    EXPECT_EQ(state->commits, 0) << "an inner group's end commits nothing";
  }
  EXPECT_EQ(state->commits, 1);
  // The unlock and the cash change arrive together in one commit, although Save was called before
  // the cash was set.
  EXPECT_EQ(state->lastChanges.size(), 2u);
  EXPECT_FALSE(store.Dirty()) << "a save inside the group was a foreground one";

  // Only background saves asked for: the group's commit runs in the background too.
  {
    PreferenceStore::SaveGroup group(store);
    store.SetInt("FreeCash1", 300);
    store.SaveInBackground();
    // Set after the save was asked for, yet still part of the group's commit, which takes the
    // changes as they are at the end of the group. Hence two entries again.
    store.SetInt("Level5_isLocked", 0);
  }
  // The group's end may leave its commit running on another thread, so it is collected before the
  // state is read.
  store.FinishBackgroundSave(true);
  EXPECT_EQ(state->commits, 2);
  EXPECT_EQ(state->lastChanges.size(), 2u);

  // No save asked for: the group writes nothing, the changes wait.
  { PreferenceStore::SaveGroup group(store); store.SetInt("x", 1); }
  // The count is unchanged: ending a group does not save by itself, and "x" waits as an ordinary
  // unsaved change.
  EXPECT_EQ(state->commits, 2);
  EXPECT_TRUE(store.Dirty());

  state->failCommits = true;
  // Uses the change to "x" left pending above. Commit is called by hand because a destructor has
  // no way to return the failure.
  PreferenceStore::SaveGroup failing(store);
  store.Save();
  EXPECT_FALSE(failing.Commit()) << "the group reports its commit's failure";
  EXPECT_TRUE(store.Dirty());
}

TEST(PreferenceStoreTest, LoadsAtConstructionAndNeverSavesOnDestruction) {
  auto state = std::make_shared<ScriptedState>();
  state->stored = {{"language", std::string("fr")}};
  {
    PreferenceStore store(std::make_unique<ScriptedBackend>(state));
    EXPECT_EQ(store.GetString("language"), "fr");
    // Left unsaved on purpose: the store goes out of scope with this change pending, and the
    // backend must still hold "fr" with no commit made.
    store.SetString("language", "de");
  }
  EXPECT_EQ(state->commits, 0);
  EXPECT_EQ(state->stored.at("language"), PrefValue(std::string("fr")));
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which is why callers check that it exists where the difference matters.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole content and creates the file if needed, but not its folder. The stream closes
// on return, so the bytes can be read by whatever opens the file next.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The engine's sequence is fixed by the C++ standard, so a seed gives the same bytes in each run.
// Callers use different seeds to get different contents.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Patches a store file in place; the pattern must occur exactly once, so a
// change in the on-disk layout fails the fixture loudly rather than quietly.
void ReplaceOnce(const fs::path& path, const std::string& from, const std::string& to) {
  // SQLite addresses its content by offsets within pages, so a replacement of another length would
  // shift the data and damage more than the one field under test.
  ASSERT_EQ(from.size(), to.size());
  ASSERT_FALSE(fs::exists(path.string() + "-wal")) << "the log must be checkpointed into the file first";
  std::string bytes = ReadBytes(path);
  const size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  // Searching again from one byte further on also finds an overlapping second match.
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
  bytes.replace(at, from.size(), to);
  WriteBytes(path, bytes);
}

// Gives each test its own folder and store path. Stores opened here use real files, so a test must
// destroy one store before it reads the raw file or opens the next store on the same folder.
class SqlitePreferenceBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("houndline-prefs-test-");
    ASSERT_FALSE(folder_.empty());
    path_ = folder_ + "/prefs.db";
    // The log is shared by the whole process; lines from an earlier test would otherwise satisfy
    // or break the log checks.
    Log::Clear();
  }
  void TearDown() override { RemoveFolder(folder_); }

  // The store loads while it is constructed, so damage to the file shows up here, before any
  // getter is called. Destroying the store closes the connection and gives up the folder.
  std::unique_ptr<PreferenceStore> Open(const std::string& path) const {
    return std::make_unique<PreferenceStore>(MakeSqlitePreferenceBackend(path));
  }
  std::unique_ptr<PreferenceStore> Open() const { return Open(path_); }

  // Set-aside stores beside `path` (their side files not counted).
  static std::vector<std::string> AsideFiles(const std::string& path) {
    const fs::path file(path);
    // The dots of the file name are escaped so that they match literally. After ".corrupt-" come
    // eight digits, a dash, six digits and, if needed, a dash with a number. The whole name must
    // match, which leaves out names that go on with "-wal" or "-shm".
    const std::regex aside(std::regex_replace(file.filename().string(), std::regex(R"(\.)"), R"(\.)") +
                           R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      if (std::regex_match(entry.path().filename().string(), aside)) found.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes asides[0] the same file on each call.
    std::sort(found.begin(), found.end());
    return found;
  }

  static std::string LogText() {
    std::string text;
    for (const LogLine& line : Log::Lines()) text += line.text + "\n";
    return text;
  }

  // Looks at error lines alone. A skipped row is logged too, but not as an error, and tests rely
  // on that difference.
  static bool LoggedError() {
    for (const LogLine& line : Log::Lines()) {
      if (line.level == LogLevel::Error) return true;
    }
    return false;
  }

  std::string folder_;
  std::string path_;
};

TEST_F(SqlitePreferenceBackendTest, PersistsWhatWasSavedAndNothingElse) {
  {
    auto store = Open();
    // Not followed by a save, so the next block must not find it.
    store->SetInt("unsaved", 1);
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("unsaved"));
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.5f);
    store->SetInt("extremes", std::numeric_limits<int32_t>::min());
    ASSERT_TRUE(store->Save());
    // Changed after the save: the next block has to read 1, not 99.
    store->SetInt("a", 99);
  }
  {
    auto store = Open();
    EXPECT_EQ(store->Get("a"), PrefValue(1));
    EXPECT_EQ(store->Get("b"), PrefValue(std::string("two")));
    EXPECT_EQ(store->Get("c"), PrefValue(3.5f));
    EXPECT_EQ(store->Get("extremes"), PrefValue(std::numeric_limits<int32_t>::min()));
    store->DeleteKey("a");
    // The stored row for "b" is a string; saving an integer must replace the row together with its
    // type.
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->Get("b"), PrefValue(2));
    EXPECT_EQ(store->Get("c"), PrefValue(3.5f));
    store->DeleteAll();
    ASSERT_TRUE(store->Save());
  }
  auto store = Open();
  for (const char* key : {"b", "c", "extremes"}) EXPECT_FALSE(store->HasKey(key)) << key;
  EXPECT_FALSE(LoggedError());
}

TEST_F(SqlitePreferenceBackendTest, FloatsRoundTripBitForBit) {
  // The list covers values with no exact binary form (0.1, 1/3), negative zero, the smallest and
  // largest magnitudes, the infinities and NaN. 16777217 is one above 2^24 and becomes 16777216 as
  // a float.
  const std::vector<float> floats = {0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     16777217.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::epsilon(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  {
    auto store = Open();
    for (size_t i = 0; i < floats.size(); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
    ASSERT_TRUE(store->Save());
  }
  auto store = Open();
  for (size_t i = 0; i < floats.size(); ++i) {
    const std::string key = "f" + std::to_string(i);
    ASSERT_TRUE(store->HasKey(key)) << key;
    // The default 42 is not in the list, so a value that was lost or read as another type cannot
    // pass by accident.
    const float read = store->GetFloat(key, 42.0f);
    // NaN differs from itself, so it gets its own test, which does not compare its bits.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(read)) << key;
    } else {
      // Comparing bits tells -0.0 from 0.0, which == treats as equal.
      EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << key << " wrote " << floats[i];
    }
  }
}

TEST_F(SqlitePreferenceBackendTest, HostileTextIsStoredVerbatimAsKeysAndValues) {
  // The texts hold quotes, SQL statements, parameter marks, non-ASCII letters, line breaks, a zero
  // byte and nothing at all. They come through unchanged if the backend passes them as data with
  // their full length and does not paste them into SQL.
  const std::vector<std::string> texts = {
      "",
      "it's",
      "say \"hi\"",
      "x'); DROP TABLE prefs; --",
      "a; DELETE FROM prefs; SELECT '",
      "?1 ?2 :name @p $v",
      "Grüße, Ελλάδα, 日本語, 🐕",
      std::string("nul\0inside", 10),
      "line\nbreak\ttab",
  };
  {
    auto store = Open();
    // An ordinary row that would be gone if one of the DROP or DELETE texts were executed.
    store->SetInt("sentinel", 1);
    for (const std::string& text : texts) {
      store->SetString(text, text);
      // The second key mixes ordinary text with the difficult one, and the extra quote makes the
      // value differ from the key. The empty text gives the key "value of " with a single quote as
      // its value.
      store->SetString("value of " + text, text + "'");
    }
    ASSERT_TRUE(store->Save());
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("sentinel"), 1);
  for (const std::string& text : texts) {
    EXPECT_EQ(store->Get(text), PrefValue(text)) << text;
    EXPECT_EQ(store->GetString("value of " + text), text + "'") << text;
  }
}

TEST_F(SqlitePreferenceBackendTest, MissingOrEmptyFileIsAFreshStoreNotACorruptOne) {
  const struct {
    const char* name;
    std::function<std::string(const std::string& folder)> prepare;  // returns the store path
  } cases[] = {
      {"missing file in a missing folder", [](const std::string& folder) { return folder + "/a/b/prefs.db"; }},
      {"empty file",
       [](const std::string& folder) {
         WriteBytes(folder + "/prefs.db", "");
         return folder + "/prefs.db";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = folder_ + "/" + c.name;
    // Creates the case's folder alone. In the first case the store itself has to create "a/b"
    // below it.
    fs::create_directory(folder);
    const std::string path = c.prepare(folder);
    Log::Clear();
    {
      auto store = Open(path);
      EXPECT_FALSE(store->HasKey("k"));
      store->SetInt("k", 3);
      EXPECT_TRUE(store->Save());
    }
    // The store lives for this one statement: it reads the file just written and closes it again.
    EXPECT_EQ(Open(path)->GetInt("k"), 3);
    EXPECT_FALSE(LoggedError());
    EXPECT_TRUE(AsideFiles(path).empty());
  }
}

TEST_F(SqlitePreferenceBackendTest, UnreadableStoreIsSetAsideAndAFreshOneWorks) {
  auto savedStore = [this](const std::string& path) {
    auto store = Open(path);
    // Fifty rows give the file enough content for the page damage and the truncation below to hit
    // real data. The store is destroyed when the lambda returns, which closes the file.
    for (int i = 0; i < 50; ++i) store->SetString("kept" + std::to_string(i), "a value to fill pages");
    ASSERT_TRUE(store->Save());
  };
  const struct {
    const char* name;
    const char* reason;  // expected in the error line
    std::function<void(const std::string& path)> damage;
  } cases[] = {
      {"garbage bytes", "file is not a database",
       [](const std::string& path) {
         WriteBytes(path, RandomBytes(4096, 1));
         // The log beside the store is junk too, to show that side files are set aside with the
         // main file.
         WriteBytes(path + "-wal", RandomBytes(600, 2));
       }},
      {"a few garbage bytes", "file is not a database", [](const std::string& path) { WriteBytes(path, "oops"); }},
      {"damaged pages", "malformed",
       [&](const std::string& path) {
         savedStore(path);
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 100u);
         // The 100-byte header survives, so SQLite gets as far as the pages.
         WriteBytes(path, bytes.substr(0, 100) + RandomBytes(bytes.size() - 100, 3));
       }},
      {"wrong schema", "wrong schema",
       [&](const std::string& path) {
         savedStore(path);
         // Changes the column name inside the table definition that SQLite keeps as text in the
         // file. The database stays readable, but its prefs table no longer has the expected
         // column.
         ReplaceOnce(path, "value)", "vxlue)");
       }},
      {"text", "file is not a database",
       [](const std::string& path) { WriteBytes(path, "FreeCash1=250\nLevel1_isLocked=0\n"); }},
      {"truncated to half", "malformed",
       [&](const std::string& path) {
         savedStore(path);
         const std::string bytes = ReadBytes(path);
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
       }},
      {"truncated inside the header", "malformed",
       [&](const std::string& path) {
         savedStore(path);
         // Cuts within the 100-byte header, so the file still begins like a database but has no
         // complete header.
         WriteBytes(path, ReadBytes(path).substr(0, 60));
       }},
      {"foreign schema", "wrong schema: a database without a prefs table",
       [&](const std::string& path) {
         savedStore(path);
         // Every name of the table and its index: another program's database.
         std::string bytes = ReadBytes(path);
         // Both words have five letters, so offsets hold. The search restarts from the front and
         // ends because "stuff" does not contain the word looked for.
         for (size_t at; (at = bytes.find("prefs")) != std::string::npos;) bytes.replace(at, 5, "stuff");
         WriteBytes(path, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = folder_ + "/" + c.name;
    fs::create_directory(folder);
    const std::string path = folder + "/prefs.db";
    c.damage(path);
    // A failed ASSERT inside a damage lambda leaves just that lambda, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // Copied before the store is opened, since opening moves the files. An empty copy means there
    // is nothing to compare later.
    const std::string damaged = fs::is_regular_file(path) ? ReadBytes(path) : "";
    const std::string damagedLog = fs::exists(path + "-wal") ? ReadBytes(path + "-wal") : "";
    Log::Clear();
    {
      auto store = Open(path);
      EXPECT_FALSE(store->HasKey("kept0"));
      const std::vector<std::string> asides = AsideFiles(path);
      // Exactly one is expected: setting aside moves the file once and does not count its side
      // files.
      ASSERT_EQ(asides.size(), 1u);
      EXPECT_TRUE(Log::Contains("PreferenceStore: cannot read " + path + " (")) << c.reason;
      EXPECT_TRUE(Log::Contains(c.reason)) << LogText();
      EXPECT_TRUE(Log::Contains("set aside as " + asides[0] + "; starting with a fresh store"));
      if (!damaged.empty()) {
        EXPECT_EQ(ReadBytes(asides[0]), damaged);
      }
      if (!damagedLog.empty()) {
        // The log keeps its suffix after the new name, so the set-aside pair still belongs
        // together as SQLite files.
        EXPECT_EQ(ReadBytes(asides[0] + "-wal"), damagedLog);
      }
      store->SetInt("after", 1);
      EXPECT_TRUE(store->Save());
    }
    Log::Clear();
    // The second start finds the fresh store that replaced the damaged one: the value is there, no
    // error is logged and no further file is set aside.
    EXPECT_EQ(Open(path)->GetInt("after"), 1);
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(AsideFiles(path).size(), 1u);
  }
}

// What a game saw when it started on a store: the values it read, whether a
// save went through, and its error lines.
struct Probe {
  // Stays false when the child sent nothing, for instance because it died before reporting.
  bool ran = false;
  bool skipped = false;  // privileges could not be dropped
  std::map<std::string, int32_t> values;
  bool saved = false;
  // The texts of the child's error lines, in the order they were logged.
  std::vector<std::string> errors;
};

// Tests run as root, and root ignores file modes; the game then runs in a
// child process as an ordinary user (nobody), so "permission denied" is real.
constexpr uid_t kPlayer = 65534;

bool DropToPlayer() {
  if (geteuid() != 0) return true;
  // The order matters: groups and group id go first, because after setuid the process no longer
  // has the right to change them.
  return setgroups(0, nullptr) == 0 && setgid(kPlayer) == 0 && setuid(kPlayer) == 0;
}

// Gives the player what a game's own files would be: owned by its user.
void OwnByPlayer(const fs::path& path) {
  // Without root the test already runs as the files' owner, so there is nothing to change.
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(path.c_str(), kPlayer, kPlayer), 0) << path;
}

// Starts a game on `path` in a child process: opens the store, tries one
// save, reports. `before` runs in the child first (resource limits).
Probe ProbeStore(const std::string& path, const std::function<void()>& before = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    if (!DropToPlayer()) {
      report = "skip\n";
    } else {
      // Runs after the privileges are gone and before the store opens, so a limit set here already
      // applies to the opening.
      if (before) before();
      // The child inherits the parent's log through fork; without this, old error lines would be
      // reported as its own.
      Log::Clear();
      // With no lock wait, a held folder is reported at once instead of after a delay.
      PreferenceStore store(MakeSqlitePreferenceBackend(path, {.lockWait = std::chrono::milliseconds(0)}));
      for (int i = 0; i < 10; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (store.HasKey(key)) report += "value " + key + " " + std::to_string(store.GetInt(key)) + "\n";
      }
      // -1 differs from the rounds the tests save, so a write that should not happen would change
      // the file visibly.
      store.SetInt("k0", -1);
      store.SetString("new", "from a game that must not save");
      report += std::string("saved ") + (store.Save() ? "1" : "0") + "\n";
      // Collected after the save attempt, so the list includes errors from opening and from
      // saving.
      for (const LogLine& line : Log::Lines()) {
        if (line.level == LogLevel::Error) report += "error " + line.text + "\n";
      }
    }
    const ssize_t ignored = write(fds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  // The parent's write end must go first, or the read loop below would wait for an end of file
  // that does not come.
  close(fds[1]);
  std::string output;
  char buffer[4096];
  // Reads until the child closes its end and waits for the child afterwards; the other order could
  // hang if a long report filled the pipe.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Probe probe;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    probe.ran = true;
    if (line == "skip") probe.skipped = true;
    if (line.rfind("value ", 0) == 0) {
      // "value k3 1" becomes values["k3"] = 1: the first six characters are the tag, and the key
      // and number are split at the space.
      std::istringstream fields(line.substr(6));
      std::string key;
      int32_t value = 0;
      fields >> key >> value;
      probe.values[key] = value;
    }
    if (line == "saved 1") probe.saved = true;
    if (line.rfind("error ", 0) == 0) probe.errors.push_back(line.substr(6));
  }
  return probe;
}

// Holds a POSIX write lock on the whole file from another process, as a
// program busy with the store would, until destroyed.
class OtherProcessLock {
 public:
  // Two pipes connect the processes: the child tells through one whether it got the lock, then
  // waits on the other to be released. The constructor returns after the answer, so locked() is
  // final by then.
  explicit OtherProcessLock(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Opened in the child because an fcntl lock belongs to the process that takes it and is not
      // passed on by fork.
      const int fd = open(path.c_str(), O_RDWR);
      struct flock whole{};
      whole.l_type = F_WRLCK;
      // Start and length stay zero from the initialisation, which means from the first byte to the
      // end of the file, however long it grows.
      whole.l_whence = SEEK_SET;
      const char ok = fd >= 0 && fcntl(fd, F_SETLK, &whole) == 0 ? '1' : '0';
      const ssize_t ignored = write(ready[1], &ok, 1);
      (void)ignored;
      char c;
      // Blocks until the destructor sends its byte, and tries again if the read is interrupted.
      // The lock ends with the process.
      while (read(release_[0], &c, 1) < 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    char ok = '0';
    // If the child dies before answering, the read returns 0 and the lock counts as not held.
    locked_ = read(ready[0], &ok, 1) == 1 && ok == '1';
    close(ready[0]);
  }
  ~OtherProcessLock() {
    if (pid_ <= 0) return;
    const char c = 'x';
    const ssize_t ignored = write(release_[1], &c, 1);
    (void)ignored;
    // Waiting for the child to end means the lock is gone once the destructor returns, so the next
    // open does not meet it.
    waitpid(pid_, nullptr, 0);
    close(release_[0]);
    close(release_[1]);
  }
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};

TEST_F(SqlitePreferenceBackendTest, StoreThatCannotBeOpenedStaysUntouchedAndIsReadWhereItCanBe) {
  // Saves k0..k9 = `round`, and leaves the connection closed: all in the file.
  auto saveRound = [this](const std::string& path, int32_t round) {
    auto store = Open(path);
    for (int i = 0; i < 10; ++i) store->SetInt("k" + std::to_string(i), round);
    ASSERT_TRUE(store->Save());
  };
  auto all = [](int32_t round) {
    std::map<std::string, int32_t> values;
    for (int i = 0; i < 10; ++i) values["k" + std::to_string(i)] = round;
    return values;
  };
  struct Case {
    const char* name;
    const char* reason;                     // expected in the one error line
    // An empty map means that the store could not be read at all and the game starts without
    // values.
    std::map<std::string, int32_t> reads;   // what the game plays on
    std::function<void(const std::string& folder, const std::string& path)> damage;
    // Undoes the damage after the probe, so the parent can compare the bytes and open the store
    // again.
    std::function<void(const std::string& folder, const std::string& path)> repair;
    std::function<void()> inChild;
    bool needsOtherProcessLock = false;
  };
  const auto noop = [](const std::string&, const std::string&) {};
  const Case cases[] = {
      {"unreadable file", "unable to open", {},
       [](const std::string&, const std::string& path) { fs::permissions(path, fs::perms::none); },
       [](const std::string&, const std::string& path) { fs::permissions(path, fs::perms::owner_all); }},
      {"read-only file", "read-only", all(1),
       [](const std::string&, const std::string& path) { fs::permissions(path, fs::perms::owner_read); },
       [](const std::string&, const std::string& path) { fs::permissions(path, fs::perms::owner_all); }},
      {"read-only folder", "readonly database", all(1),
       [](const std::string& folder, const std::string&) {
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const std::string& folder, const std::string&) { fs::permissions(folder, fs::perms::owner_all); }},
      {"unreadable log", "unable to open", all(1),
       [](const std::string&, const std::string& path) { fs::permissions(path + "-wal", fs::perms::none); },
       [](const std::string&, const std::string& path) {
         fs::permissions(path + "-wal", fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"locked by another process", "locked", all(1), noop, noop, {}, true},
      {"full disk", "disk", all(1), noop, noop,
       [] {
         // Any write past the first byte fails as on a full disk; SQLite
         // cannot even size its shared-memory file.
         signal(SIGXFSZ, SIG_IGN);
         // The soft limit is one byte. Because the signal is ignored, a write beyond it returns an
         // error instead of ending the process. The report is unaffected, since it goes through a
         // pipe and not to a file.
         rlimit limit{1, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
       }},
      {"folder in the way", "unable to open", {},
       [](const std::string&, const std::string& path) {
         fs::create_directory(path);
         WriteBytes(path + "/inside", "x");
       },
       noop},
  };
  // The player account must be able to pass through this folder to reach the case's own folder
  // below it.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = folder_ + "/" + c.name;
    fs::create_directory(folder);
    const std::string path = folder + "/prefs.db";
    // This case needs the path free, since the damage step creates a folder there.
    if (std::string(c.name) != "folder in the way") {
      saveRound(path, 1);
      if (std::string(c.name) == "unreadable log") {
        // Round 2 sits in the log of a game that was killed: copy the files
        // while its connection is open, so the log is not folded back.
        const std::string live = folder_ + "/live";
        fs::create_directory(live);
        fs::copy_file(path, live + "/prefs.db");
        auto store = Open(live + "/prefs.db");
        for (int i = 0; i < 10; ++i) store->SetInt("k" + std::to_string(i), 2);
        ASSERT_TRUE(store->Save());
        // Both files are copied after round 2 was saved and while the connection is open. The main
        // file alone gives round 1; together with the log it gives round 2. That is why the game
        // plays on 1 while the log is unreadable and 2 is expected after the repair.
        fs::copy_file(live + "/prefs.db", path, fs::copy_options::overwrite_existing);
        fs::copy_file(live + "/prefs.db-wal", path + "-wal");
        store.reset();
        RemoveFolder(live);
      }
    }
    c.damage(folder, path);
    // Done after the damage, so it covers files the damage created. The modes above are owner
    // modes and bind the player just when the player owns the file.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) OwnByPlayer(entry.path());
    OwnByPlayer(folder);
    // Snapshots are taken before the game starts and compared afterwards, to show that neither the
    // store nor its log was written to.
    const std::string before = fs::is_regular_file(path) ? ReadBytes(path) : "";
    const std::string beforeLog = fs::exists(path + "-wal") ? ReadBytes(path + "-wal") : "";

    std::optional<OtherProcessLock> held;
    if (c.needsOtherProcessLock) {
      held.emplace(path);
      ASSERT_TRUE(held->locked());
    }
    const Probe probe = ProbeStore(path, c.inChild);
    // Releases the lock, if one was taken, before the store is opened again further down.
    held.reset();
    ASSERT_TRUE(probe.ran);
    if (probe.skipped) GTEST_SKIP() << "cannot run the game as an ordinary user here";
    EXPECT_EQ(probe.values, c.reads);
    EXPECT_FALSE(probe.saved) << "a store that could not be opened must not be saved over";
    // The refused save must not add a second line to the one logged at opening.
    ASSERT_EQ(probe.errors.size(), 1u) << "one line says so";
    EXPECT_NE(probe.errors[0].find(path), std::string::npos) << probe.errors[0];
    EXPECT_NE(probe.errors[0].find(c.reason), std::string::npos) << probe.errors[0];
    EXPECT_NE(probe.errors[0].find("this run will not save preferences"), std::string::npos) << probe.errors[0];

    // Comes before the files are read back, because without root the test could not read a file
    // whose mode forbids it.
    c.repair(folder, path);
    EXPECT_TRUE(AsideFiles(path).empty());
    // The folder in the way has no store file, so there is nothing to compare or reopen.
    if (before.empty()) continue;
    EXPECT_EQ(ReadBytes(path), before) << "the store is untouched";
    if (!beforeLog.empty()) {
      EXPECT_EQ(ReadBytes(path + "-wal"), beforeLog) << "its log too";
    }
    Log::Clear();
    // With the log readable again, round 2 counts for that case; the others were saved once, with
    // round 1.
    EXPECT_EQ(Open(path)->GetInt("k9"), std::string(c.name) == "unreadable log" ? 2 : 1)
        << "once the cause is gone, every save is still there";
    EXPECT_FALSE(LoggedError()) << LogText();
  }
}

TEST_F(SqlitePreferenceBackendTest, DiskFullDuringASaveLosesNothingAndALaterSaveGoesThrough) {
  {
    auto store = Open();
    store->SetInt("kept", 7);
    ASSERT_TRUE(store->Save());
  }
  // In a child: the file size limit stands in for a full disk once the game
  // is running.
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    Log::Clear();
    // Opened before the limit is set: here the disk fills up during play, not at the start.
    PreferenceStore store(MakeSqlitePreferenceBackend(path_));
    const std::string big(64 * 1024, 'x');
    for (int i = 0; i < 8; ++i) store.SetString("big" + std::to_string(i), big);
    store.SetInt("kept", 8);
    // The changes hold eight strings of 64 KiB, 512 KiB in all, against a limit of 16 KiB, so the
    // commit cannot fit. The hard limit stays open so that the soft one can be raised again.
    rlimit limit{16 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Each failed check adds its own number to the exit code. A lone failure can be read off
    // directly; 30 could also be 10 plus 20.
    int code = store.Save() ? 10 : 0;
    code += store.Dirty() && store.GetInt("kept") == 8 ? 0 : 20;
    code += Log::Contains("PreferenceStore: saving to " + path_ + " failed") ? 0 : 30;
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    code += store.Save() ? 0 : 40;
    // Ends without running destructors, so the store is not closed properly. The parent then has
    // to find the saved rows in what such a process leaves behind.
    _exit(code);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: saved on a full disk, 20: lost the values, 30: said nothing, "
                                       "40: the save after space returned failed";
  auto store = Open();
  EXPECT_EQ(store->GetInt("kept"), 8);
  EXPECT_EQ(store->GetString("big7").size(), 64u * 1024);
  EXPECT_TRUE(AsideFiles(path_).empty());
}

TEST_F(SqlitePreferenceBackendTest, SecondGameOnOneFolderWaitsOrPlaysWithoutSaving) {
  const SqlitePreferenceOptions noWait{.lockWait = std::chrono::milliseconds(0)};
  // Held by pointer so that the thread below can close this game while the third one is waiting.
  auto first = std::make_unique<PreferenceStore>(MakeSqlitePreferenceBackend(path_));
  first->SetInt("progress", 3);
  ASSERT_TRUE(first->Save());

  {
    Log::Clear();
    PreferenceStore second(MakeSqlitePreferenceBackend(path_, noWait));
    EXPECT_EQ(second.GetInt("progress"), 3) << "the second game plays on what is saved";
    EXPECT_TRUE(Log::Contains("another game is using " + folder_)) << LogText();
    EXPECT_TRUE(Log::Contains("this run will not save preferences"));
    // A value below the saved 3: had this save gone through, progress would have been lost.
    second.SetInt("progress", 1);
    EXPECT_FALSE(second.Save());
    EXPECT_TRUE(second.Dirty());
  }
  first->SetInt("progress", 4);
  EXPECT_TRUE(first->Save()) << "the first game saves on";

  // The other process may be quitting: a second game waits for it.
  std::thread quitting([&first] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Destroying the store releases the folder. The main thread does not touch first again, so the
    // pointer needs no lock.
    first.reset();
  });
  Log::Clear();
  PreferenceStore third(MakeSqlitePreferenceBackend(path_, {.lockWait = std::chrono::seconds(20)}));
  quitting.join();
  // 4 was saved after the second game had started, so the third must load once it has the folder,
  // not before it waits.
  EXPECT_EQ(third.GetInt("progress"), 4);
  third.SetInt("progress", 5);
  EXPECT_TRUE(third.Save());
  EXPECT_FALSE(LoggedError()) << LogText();

  // Another process holds it the same way: the lock is the folder's, not the process's.
  const pid_t pid = fork();
  if (pid == 0) {
    PreferenceStore other(MakeSqlitePreferenceBackend(path_, noWait));
    other.SetInt("progress", 0);
    // Exit code 0 stands for the refused save that the test expects; the third game still holds
    // the folder in the parent.
    _exit(other.Save() ? 1 : 0);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process saved over the first game";
}

// Another program's database is set aside exactly as it was: nothing (not
// even the journal mode in its header) is changed before its schema is known.
TEST_F(SqlitePreferenceBackendTest, AForeignDatabaseIsSetAsideUnchanged) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
  }
  // Taken after sqlite3_close, so the file is complete and no connection will change it.
  const std::string original = ReadBytes(path_);
  // The temporary store is destroyed at once; opening is enough to set the file aside.
  Open();
  const std::vector<std::string> asides = AsideFiles(path_);
  ASSERT_EQ(asides.size(), 1u);
  EXPECT_EQ(ReadBytes(asides[0]), original);
}

// A folder whose path SQLite cannot open says why, not only "unable to open".
TEST_F(SqlitePreferenceBackendTest, APathTooLongForSqliteIsNamedInTheLine) {
  std::string folder = folder_;
  while (folder.size() < 560) folder += "/" + std::string(60, 'd');
  // The loop adds 61 characters at a time until the path has at least 560. Many short names are
  // used because a file system limits the length of a single name as well.
  ASSERT_TRUE(EnsureFolder(folder));
  auto store = Open(folder + "/prefs.db");
  store->SetInt("a", 1);
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(Log::Contains("characters long and SQLite opens at most")) << LogText();
}

TEST_F(SqlitePreferenceBackendTest, SecondSetAsideDoesNotClobberTheFirst) {
  // The prefixes make both contents differ and keep them from looking like a database.
  const std::string first = "first " + RandomBytes(2000, 4);
  const std::string second = "second " + RandomBytes(2000, 5);
  WriteBytes(path_, first);
  Open();
  WriteBytes(path_, second);
  Open();
  const std::vector<std::string> asides = AsideFiles(path_);
  ASSERT_EQ(asides.size(), 2u);
  std::vector<std::string> contents = {ReadBytes(asides[0]), ReadBytes(asides[1])};
  // Both files can be set aside within the same second, and the test makes no claim about which
  // name sorts first, so it compares the contents in sorted order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

TEST_F(SqlitePreferenceBackendTest, RowOfUnknownTypeIsSkippedAndTheRestKept) {
  {
    auto store = Open();
    // The patch below relies on how the row lies in the file: the key, one byte for the type and
    // the value directly after one another.
    store->SetString("odd", "payload");
    store->SetInt("kept", 5);
    ASSERT_TRUE(store->Save());
  }
  // Type 3 (string) becomes 7, which no build knows.
  ReplaceOnce(path_, std::string("odd") + '\x03' + "payload", std::string("odd") + '\x07' + "payload");
  {
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept"), 5);
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_TRUE(Log::Contains("skipping key 'odd'"));
    EXPECT_FALSE(LoggedError());
    EXPECT_TRUE(AsideFiles(path_).empty());
    // A save that touches another key. The block after it checks that the undecodable row survived
    // this commit.
    store->SetInt("kept", 6);
    ASSERT_TRUE(store->Save());
  }
  Log::Clear();
  auto store = Open();
  EXPECT_EQ(store->GetInt("kept"), 6);
  EXPECT_TRUE(Log::Contains("skipping key 'odd'")) << "a save must keep a row this build cannot decode";
  // Closes the store first, so that the main file read below holds what was in the log.
  store.reset();
  EXPECT_NE(ReadBytes(path_).find(std::string("odd") + '\x07' + "payload"), std::string::npos)
      << "the row is kept byte for byte";
}

TEST_F(SqlitePreferenceBackendTest, FailedSaveKeepsValuesDirtyAndALaterSaveWritesThem) {
  auto store = Open();
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());

  // A directory where the file was: saving must fail, not go on writing to the
  // unlinked file the connection still holds.
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(path_ + side);
  // An empty folder, so that the test can remove it again with a plain remove.
  fs::create_directory(path_);
  store->SetInt("a", 2);
  store->SetString("b", "x");
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(store->Dirty());
  EXPECT_EQ(store->GetInt("a"), 2);
  EXPECT_TRUE(Log::Contains("PreferenceStore: cannot save to " + path_));

  fs::remove(path_);
  // The file is gone by now, so this save must create a store again and write both pending changes
  // into it.
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->Dirty());
  // Must come before Open: in a plain assignment the new store would be built while the old one
  // still held the folder, and it would then refuse to save.
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("a"), 2);
  EXPECT_EQ(store->GetString("b"), "x");
}

struct WriterRun {
  // The number from the last complete report, or empty if the writer died before its first.
  std::optional<int32_t> lastCommitted;
  bool killed = false;  // false: the writer ended on its own, which it never should
  // The raw waitpid status, shown when the writer ended in some other way than by the kill.
  int status = 0;
};

// Starts the writer, reads its reports for `delay`, then kills it outright.
// With `afterFirstCommit` the delay counts from the writer's first report, so
// a loaded machine (a sanitizer build, a parallel suite) still sees saves.
WriterRun RunWriterAndKill(const std::string& folder, std::chrono::milliseconds delay, bool afterFirstCommit) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  const char* argv[] = {"pref_writer", folder.c_str(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    execv(HOUNDLINE_TOOL_pref_writer, const_cast<char* const*>(argv));
    _exit(127);
  }
  close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  // Without afterFirstCommit the delay counts from here, so it includes the writer's start-up and
  // may end before the first save. With it, the writer has 20 seconds to send its first report.
  auto deadline = std::chrono::steady_clock::now() + (afterFirstCommit ? std::chrono::milliseconds(20000) : delay);
  for (bool open = pid > 0; open;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{pipeFds[0], POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      if (afterFirstCommit && output.empty()) deadline = std::chrono::steady_clock::now() + delay;
      output.append(buffer, static_cast<size_t>(n));
    }
    open = n > 0;
  }
  WriterRun run;
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
    run.killed = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
  }
  // Collects reports that were still in the pipe when the writer died. Without them the last known
  // round could lag behind the file by more than the one round the test allows.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);

  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // getline reaches the end of the input just when the last line has no newline. Such a line is
    // dropped, since "committed 1" may be the start of "committed 12".
    if (line.rfind("committed ", 0) == 0 && !lines.eof()) run.lastCommitted = std::stoi(line.substr(10));
  }
  return run;
}

TEST_F(SqlitePreferenceBackendTest, KilledWriterLeavesOneWholeCommittedRound) {
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayMs(0, 30);
  int32_t verified = 0;  // the round the previous run left on disk
  for (int run = 0; run < 15; ++run) {
    const int delay = delayMs(rng);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " ms");
    // Odd runs may die before their first save; even ones always get past it.
    const WriterRun writer = RunWriterAndKill(folder_, std::chrono::milliseconds(delay), run % 2 == 0);
    ASSERT_TRUE(writer.killed) << "writer status " << writer.status;

    auto store = Open();
    EXPECT_TRUE(AsideFiles(path_).empty()) << "a kill left an unreadable store";
    // 0 stands for a store without any saved round, in which case the keys below must be missing
    // altogether.
    const int32_t round = store->GetInt("k0");
    for (int i = 0; i < 20; ++i) {
      const std::string key = "k" + std::to_string(i);
      // The twenty keys must agree on one round; a mixture would mean that part of a save reached
      // the disk.
      EXPECT_EQ(store->Get(key), round == 0 ? std::nullopt : std::optional<PrefValue>(round)) << key;
    }
    EXPECT_EQ(store->GetString("label"), round == 0 ? "" : "round " + std::to_string(round));
    // The kill may land after a commit but before its report: one round of slack.
    const int32_t reported = writer.lastCommitted.value_or(verified);
    EXPECT_GE(round, reported);
    EXPECT_LE(round, reported + 1);
    verified = round;
  }
  EXPECT_GT(verified, 0) << "no run got as far as a commit, so nothing was tested";
  EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace hl
