// The notification centre over its SQLite store: kept across worlds,
// replacement by id, and stores it cannot use.
#include "platform/notify/NotificationCenter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

struct NotificationCenterTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-notification-center-");
  std::string file = folder + "/notifications.sqlite";
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { RemoveFolder(folder); }
  std::unique_ptr<World> Launch() { return std::make_unique<World>(WorldOptions{.dataFolder = folder}); }
  static LocalNotification Note(const std::string& text, int64_t at) { return {"Houndline", text, "icon_1", "icon_0", at}; }
  std::string Bytes() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(NotificationCenterTest, KeepsChannelsAndNotificationsAndReplacesBySameId) {
  {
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
  c.Schedule("channel_0", 0, Note("again", 300));
  ASSERT_EQ(c.scheduled().size(), 2u) << "id 0 replaced, not added";
  EXPECT_EQ(c.scheduled()[0].notification.text, "again");
  EXPECT_EQ(c.scheduled()[0].notification.fireTime, 300);
}

TEST_F(NotificationCenterTest, FilesThatAreNotAStoreAreSetAsideAndANewOneStarted) {
  struct Case { const char* name; std::string bytes; };
  const Case cases[] = {
      {"random bytes", std::string("\x13\x37\xff\x00\x42 not sqlite at all", 21) + std::string(4000, '\x7f')},
      {"text", "channel_0,Default Channel\n"},
      {"truncated database", "SQLite format 3"},
  };
  for (const Case& k : cases) {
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

TEST_F(NotificationCenterTest, LockedStoreIsLeftAloneAndTheRunKeepsItsOwnInMemory) {
  {
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    c.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, ""});
    c.Schedule("channel_0", 0, Note("saved", 5));
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
  const std::string before = Bytes();
  {
    auto w = Launch();
    NotificationCenter& c = NotificationCenter::Of(*w);
    EXPECT_FALSE(c.persistent());
    c.RegisterChannel({"channel_1", "Default Channel", NotificationImportance::High, ""});
    EXPECT_TRUE(c.Schedule("channel_1", 1, Note("this run only", 5)));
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
