// The notification centre over its SQLite store: kept across worlds,
// replacement by id, and stores it cannot use.
#include "platform/notify/NotificationCenter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Runs the notification centre against a real SQLite file in a temporary folder, mostly by
// starting one world after another there and asking what the next one finds. Between launches some
// tests spoil, lock or replace the file, then judge the outcome by the centre's lists, the log and
// the files left behind. A world has to be gone before the next is launched, except where two
// games sharing the folder are the point. The last test uses no store and talks to the desktop
// display alone.
struct NotificationCenterTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-notification-center-");
  std::string file = folder + "/notifications.sqlite";
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { RemoveFolder(folder); }
  std::unique_ptr<World> Launch() { return std::make_unique<World>(WorldOptions{.dataFolder = folder}); }
  static LocalNotification Note(const std::string& text, int64_t at) { return {"Houndline", text, "icon_1", "icon_0", at}; }
  // Reads the main file only, not a -wal file beside it; a file that cannot be opened gives an
  // empty string.
  std::string Bytes() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(NotificationCenterTest, KeepsChannelsAndNotificationsAndReplacesBySameId) {
  {
    // The inner scope ends this world first, so whatever the second one lists can only have come
    // from the file.
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    EXPECT_FALSE(c.Schedule("nowhere", 0, Note("lost", 10))) << "an unregistered channel";
    c.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, "Generic notifications"});
    EXPECT_TRUE(c.Schedule("channel_0", 0, Note("first", 100)));
    EXPECT_TRUE(c.Schedule("channel_0", 1, Note("second", 200)));
  }
  auto w = Launch();
  NotificationCenter& c = NotificationCenter::Of(*w);
  ASSERT_EQ(c.channels().size(), 1u);
  EXPECT_EQ(c.channels()[0].importance, NotificationImportance::High);
  ASSERT_EQ(c.scheduled().size(), 2u);
  // The second world never registers the channel, so this relies on the stored one. Channel and id
  // together are the key: channel_0 with id 0 exists, so its text and time change in place at
  // index 0 and the count stays 2.
  c.Schedule("channel_0", 0, Note("again", 300));
  ASSERT_EQ(c.scheduled().size(), 2u) << "id 0 replaced, not added";
  EXPECT_EQ(c.scheduled()[0].notification.text, "again");
  EXPECT_EQ(c.scheduled()[0].notification.fireTime, 300);
}

TEST_F(NotificationCenterTest, FilesThatAreNotAStoreAreSetAsideAndANewOneStarted) {
  struct Case { const char* name; std::string bytes; };
  // The length 21 is passed because the literal holds a zero byte, where a plain C string would
  // end after three bytes; with the filler that case is 4021 bytes. The last case stops one byte
  // short of the 16-byte header string that opens a SQLite file.
  const Case cases[] = {
      {"random bytes", std::string("\x13\x37\xff\x00\x42 not sqlite at all", 21) + std::string(4000, '\x7f')},
      {"text", "channel_0,Default Channel\n"},
      {"truncated database", "SQLite format 3"},
  };
  for (const Case& k : cases) {
    // Files set aside in the previous case would otherwise satisfy the count below.
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    { std::ofstream(file, std::ios::binary) << k.bytes; }
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    EXPECT_TRUE(c.persistent()) << k.name;
    EXPECT_TRUE(c.scheduled().empty()) << k.name;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
    EXPECT_GE(aside, 1) << k.name << ": the old file is kept beside";
    c.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
    c.Schedule("channel_0", 0, Note("kept", 5));
    w.reset();
    auto again = Launch();
    EXPECT_EQ(NotificationCenter::Of(*again).scheduled().size(), 1u) << k.name;
  }
}

TEST_F(NotificationCenterTest, ForeignDatabaseIsSetAsideNotWrittenInto) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // This is a sound SQLite file, so opening it gives no error; only what it holds can tell that
    // it is not a notification store.
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
  }
  auto w = Launch();
  EXPECT_TRUE(NotificationCenter::Of(*w).persistent());
  bool found = false;
  for (const auto& e : fs::directory_iterator(folder))
    found |= e.path().filename().string().find("notifications.sqlite.corrupt-") == 0;
  EXPECT_TRUE(found);
}

namespace {
// ASSERT macros return from the function they stand in, hence the void result. A failure ends this
// helper and marks the test failed, but the caller runs on.
void Exec(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}
// user_version is a number SQLite keeps in the file header for the application, 0 until someone
// sets it. A result of -1 means no row came back, which keeps a failed read apart from version 0.
int UserVersion(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
  const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}
// rfind with position 0 tests the prefix alone. Companion files are skipped, so a store set aside
// together with its -wal and -shm counts as one, not three.
int AsideCount(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    n += e.path().filename().string().rfind("notifications.sqlite.corrupt-", 0) == 0 &&
         e.path().filename().string().find("-wal") == std::string::npos &&
         e.path().filename().string().find("-shm") == std::string::npos;
  return n;
}
}  // namespace

// A first start cut off while making the tables (an earlier build made them
// one statement at a time) left a sound file with version 0: it is finished,
// and what it holds is kept.
TEST_F(NotificationCenterTest, AStoreLeftUnfinishedIsFinishedNotSetAside) {
  const char* channels =
      "CREATE TABLE channels(id TEXT PRIMARY KEY, name TEXT NOT NULL, importance INTEGER NOT NULL,"
      " description TEXT NOT NULL);";
  const std::string both = std::string(channels) +
                           "CREATE TABLE notifications(channel TEXT NOT NULL, id INTEGER NOT NULL, title TEXT NOT NULL,"
                           " text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, fire_time INTEGER"
                           " NOT NULL, state INTEGER NOT NULL, PRIMARY KEY(channel, id));"
                           "INSERT INTO channels VALUES('channel_0', 'Default Channel', 4, '');";
  // The first file stops after an empty channels table; the second has both tables and one
  // channel, but still no version. Only the second has a row to keep, hence the 0 or 1 channels
  // expected below.
  for (const std::string& made : {std::string(channels), both}) {
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    Exec(file, made.c_str());
    ASSERT_EQ(UserVersion(file), 0);
    {
      auto w = Launch();
      NotificationCenter& c = NotificationCenter::Of(*w);
      EXPECT_TRUE(c.persistent());
      EXPECT_EQ(c.channels().size(), made == both ? 1u : 0u);
      c.RegisterChannel({"channel_1", "Default Channel", NotificationImportance::High, ""});
      // In the first case the file had no notifications table, so finding this entry after the
      // relaunch shows that the launch added the table.
      EXPECT_TRUE(c.Schedule("channel_1", 0, Note("kept", 5)));
    }
    EXPECT_EQ(AsideCount(folder), 0);
    EXPECT_EQ(UserVersion(file), 1);
    auto w = Launch();
    EXPECT_EQ(NotificationCenter::Of(*w).scheduled().size(), 1u);
  }
}

// Another program's database (in its own journal mode) is set aside byte
// for byte; two set aside in the same second are both kept.
TEST_F(NotificationCenterTest, ForeignFilesAreSetAsideUnchangedAndNeverOverEachOther) {
  Exec(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
  const std::string first = Bytes();
  // The temporary world lives to the end of this statement, so the foreign file is moved away and
  // the new store closed again before the next line overwrites the path.
  NotificationCenter::Of(*Launch());
  { std::ofstream(file, std::ios::binary) << "not a database at all, but bytes " << std::string(3000, 'x'); }
  const std::string second = Bytes();
  NotificationCenter::Of(*Launch());
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("notifications.sqlite.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos ||
        name.find("-shm") != std::string::npos)
      continue;
    std::ifstream in(e.path(), std::ios::binary);
    kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected = {first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(kept == expected) << kept.size() << " files set aside";
}

// The folder lock taken with the preferences covers this store too: a
// second game on the folder neither reads nor writes it.
TEST_F(NotificationCenterTest, ASecondGameOnTheFolderWritesNoNotifications) {
  // Unlike Launch, this names SQLite preference storage, because the folder lock comes with the
  // preferences.
  auto options = [this] { return WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()}; };
  World first(options());
  NotificationCenter& mine = NotificationCenter::Of(first);
  mine.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
  ASSERT_TRUE(mine.Schedule("channel_0", 0, Note("first game", 5)));
  // Taken after the first game's last write. That game stays open but idle from here, so a
  // difference at the end could only come from the second.
  const std::string before = Bytes();
  Log::Clear();
  {
    World second(options());
    NotificationCenter& theirs = NotificationCenter::Of(second);
    EXPECT_FALSE(theirs.persistent());
    EXPECT_TRUE(Log::Contains("another game holds " + folder));
    theirs.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
    theirs.Schedule("channel_0", 0, Note("second game", 9));
  }
  EXPECT_EQ(Bytes(), before);
}

// A kept fire time outside the calendar (another build, a damaged row) is
// brought into it with a line, so no sum with the clock can overflow.
TEST_F(NotificationCenterTest, AKeptFireTimeOutsideTheCalendarIsBroughtIntoIt) {
  {
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    c.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
    c.Schedule("channel_0", 0, Note("far", 5));
    c.Schedule("channel_0", 1, Note("before", 6));
  }
  // These are the largest and smallest 64-bit integers. The smallest is written as a subtraction
  // so that each literal fits the signed range by itself.
  Exec(file, "UPDATE notifications SET fire_time = 9223372036854775807 WHERE id = 0;"
             "UPDATE notifications SET fire_time = -9223372036854775807 - 1 WHERE id = 1;");
  Log::Clear();
  auto w = Launch();
  // Fixed before the step: at 1000 the entry brought to the earliest time is due and is shown,
  // while the one at the latest time keeps waiting.
  WallClock::Of(*w).SetFixed(1000);
  NotificationCenter& c = NotificationCenter::Of(*w);
  ASSERT_EQ(c.scheduled().size(), 2u);
  EXPECT_EQ(c.scheduled()[0].notification.fireTime, WallClock::kLatest);
  EXPECT_EQ(c.scheduled()[1].notification.fireTime, WallClock::kEarliest);
  EXPECT_TRUE(Log::Contains("outside the years 1970 to 9999"));
  w->Step(0.1);
  EXPECT_TRUE(Log::Contains("notification on channel_0: Houndline: before"));
  EXPECT_FALSE(Log::Contains("notification on channel_0: Houndline: far"));
}

TEST_F(NotificationCenterTest, APathTooLongForSqliteIsNamedInTheLine) {
  // Each round adds 61 characters, so the path ends up 560 to 620 long while every added folder
  // name stays at 60.
  std::string deep = folder;
  while (deep.size() < 560) deep += "/" + std::string(60, 'n');
  ASSERT_TRUE(EnsureFolder(deep));
  Log::Clear();
  World w(WorldOptions{.dataFolder = deep});
  EXPECT_FALSE(NotificationCenter::Of(w).persistent());
  EXPECT_TRUE(Log::Contains("characters long and SQLite opens at most"));
}

TEST_F(NotificationCenterTest, LockedStoreIsLeftAloneAndTheRunKeepsItsOwnInMemory) {
  {
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    c.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
    c.Schedule("channel_0", 0, Note("saved", 5));
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // BEGIN EXCLUSIVE locks out other connections in the rollback journal modes, but in WAL mode it
  // would still let them read; the exclusive locking mode shuts out readers there too.
  sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
  const std::string before = Bytes();
  {
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    EXPECT_FALSE(c.persistent());
    c.RegisterChannel({"channel_1", "Default Channel", NotificationImportance::High, ""});
    EXPECT_TRUE(c.Schedule("channel_1", 1, Note("this run only", 5)));
    // One, not two: the run starts from an empty list and does not show the entry saved in the
    // locked file.
    EXPECT_EQ(c.scheduled().size(), 1u);
  }
  sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(Bytes(), before);
  auto w = Launch();
  ASSERT_EQ(NotificationCenter::Of(*w).scheduled().size(), 1u);
  EXPECT_EQ(NotificationCenter::Of(*w).scheduled()[0].notification.text, "saved");
}

TEST_F(NotificationCenterTest, DueOnesAreShownOnceInFireTimeOrder) {
  auto w = Launch();
  WallClock::Of(*w).SetFixed(1000);
  NotificationCenter& c = NotificationCenter::Of(*w);
  c.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
  c.Schedule("channel_0", 0, Note("later", 1500));
  c.Schedule("channel_0", 1, Note("sooner", 1200));
  c.Schedule("channel_0", 2, Note("far", 9000));
  Log::Clear();
  w->Step(0.1);
  EXPECT_TRUE(Log::Lines().empty());
  // At 1000 nothing was due. At 2000 both 1200 and 1500 have passed and 9000 has not; the first
  // step shows those two, and the second must add nothing.
  WallClock::Of(*w).SetFixed(2000);
  w->Step(0.1);
  w->Step(0.1);
  std::vector<std::string> shown;
  for (auto& l : Log::Lines())
    if (l.text.rfind("notification on", 0) == 0) shown.push_back(l.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"notification on channel_0: Houndline: sooner",
                                             "notification on channel_0: Houndline: later"}));
}

// Without a session bus there is no notification service to ask: the
// desktop display says so once and shows due notifications in the log.
TEST_F(NotificationCenterTest, WithoutASessionBusTheDesktopShowsInTheLog) {
  // The value is copied before unsetenv, which may invalidate the pointer; afterwards the pointer
  // only tells whether there was a variable to restore.
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  std::string keep = saved ? saved : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  Log::Clear();
  auto display = MakeDesktopNotificationDisplay("Houndline");
  display->Show({"channel_0", "Default Channel", NotificationImportance::High, ""},
                {"channel_0", 0, Note("come back", 0), NotificationState::Delivered});
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
  EXPECT_TRUE(Log::Contains("no desktop session bus"));
  EXPECT_TRUE(Log::Contains("notification on channel_0: Houndline: come back"));
}

}  // namespace
}  // namespace hl
