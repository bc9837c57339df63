// Notification store on SQLite: one file beside the preferences, one row
// per channel and per (channel, id) notification, each change its own
// transaction. A file that is not such a database is set aside and a fresh
// one started; one that is only busy or unreadable now is left alone and
// this run keeps its notifications in memory. This is the only file of the
// notification centre that talks to SQLite.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/storage/SqliteSupport.h"
#include "platform/storage/StorageSync.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;
// The whole schema in one transaction: a first start killed half-way leaves
// an empty file, never a half-made store.
constexpr const char* kCreate =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY, name TEXT NOT NULL, importance INTEGER NOT NULL,"
    " description TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications(channel TEXT NOT NULL, id INTEGER NOT NULL, title TEXT NOT NULL,"
    " text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, fire_time INTEGER NOT NULL,"
    " state INTEGER NOT NULL, PRIMARY KEY(channel, id));"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// What an earlier build's unfinished first start may have left (its schema
// had no transaction): some of our tables and their key indexes, version 0.
constexpr const char* kForeignObjects =
    "SELECT count(*) FROM sqlite_master WHERE name NOT IN ('channels', 'notifications',"
    " 'sqlite_autoindex_channels_1', 'sqlite_autoindex_notifications_1')";

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

bool Transient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM: return true;
    default: return false;
  }
}

std::string Text(sqlite3_stmt* s, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

void Bind(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

class SqliteNotificationStore final : public NotificationStore {
 public:
  explicit SqliteNotificationStore(std::string path) : path_(std::move(path)) {}

  bool Load(std::vector<NotificationChannel>& channels, std::vector<ScheduledNotification>& scheduled) override {
    int rc = Open();
    if (rc != SQLITE_OK && !Transient(rc)) {
      SetAside(sqlite3_errstr(rc));
      rc = Open();
    }
    if (rc != SQLITE_OK) return Refuse(rc);
    rc = Read(channels, scheduled);
    if (rc != SQLITE_OK && !Transient(rc)) {
      channels.clear();
      scheduled.clear();
      db_.reset();
      SetAside(sqlite3_errstr(rc));
      rc = Open();
      if (rc == SQLITE_OK) rc = Read(channels, scheduled);
    }
    if (rc != SQLITE_OK) return Refuse(rc);
    return true;
  }

  bool Put(const NotificationChannel& c) override {
    if (!db_) return false;
    Statement s = Prepare(
        "INSERT INTO channels(id, name, importance, description) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(id) DO UPDATE SET "
        "name = excluded.name, importance = excluded.importance, description = excluded.description");
    if (!s) return Failed("register a channel");
    Bind(s.get(), 1, c.id);
    Bind(s.get(), 2, c.name);
    sqlite3_bind_int(s.get(), 3, static_cast<int>(c.importance));
    Bind(s.get(), 4, c.description);
    if (sqlite3_step(s.get()) != SQLITE_DONE) return Failed("register a channel");
    StorageCommitted();
    return true;
  }

  bool Put(const ScheduledNotification& n) override {
    if (!db_) return false;
    Statement s = Prepare(
        "INSERT INTO notifications(channel, id, title, text, small_icon, large_icon, fire_time, state) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(channel, id) DO UPDATE SET title = excluded.title, "
        "text = excluded.text, small_icon = excluded.small_icon, large_icon = excluded.large_icon, "
        "fire_time = excluded.fire_time, state = excluded.state");
    if (!s) return Failed("keep a notification");
    Bind(s.get(), 1, n.channelId);
    sqlite3_bind_int(s.get(), 2, n.id);
    Bind(s.get(), 3, n.notification.title);
    Bind(s.get(), 4, n.notification.text);
    Bind(s.get(), 5, n.notification.smallIcon);
    Bind(s.get(), 6, n.notification.largeIcon);
    sqlite3_bind_int64(s.get(), 7, n.notification.fireTime);
    sqlite3_bind_int(s.get(), 8, n.state == NotificationState::Delivered ? 1 : 0);
    if (sqlite3_step(s.get()) != SQLITE_DONE) return Failed("keep a notification");
    StorageCommitted();
    return true;
  }

 private:
  // Opens the connection only: nothing is written before Read has checked
  // that the file is ours.
  int Open() {
    fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) EnsureFolder(folder.string());
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
      openWhy_ = SqlitePathTooLong(path_);
      db_.reset();
      return rc;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return SQLITE_OK;
  }

  int Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }

  int Count(const char* sql, int& count) {
    Statement s = Prepare(sql);
    if (!s) return sqlite3_errcode(db_.get());
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc;
    count = sqlite3_column_int(s.get(), 0);
    return SQLITE_OK;
  }

  Statement Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    return Statement(raw);
  }

  int Read(std::vector<NotificationChannel>& channels, std::vector<ScheduledNotification>& scheduled) {
    // A file of another program (another user_version, other tables) is
    // not ours to read or write.
    int version = -1;
    {
      Statement s = Prepare("PRAGMA user_version");
      if (!s) return sqlite3_errcode(db_.get());
      int rc = sqlite3_step(s.get());
      if (rc != SQLITE_ROW) return rc;
      version = sqlite3_column_int(s.get(), 0);
    }
    if (version != 0 && version != kSchemaVersion) return SQLITE_NOTADB;
    if (version == 0) {
      int foreign = 0, ours = 0;
      int rc = Count(kForeignObjects, foreign);
      if (rc == SQLITE_OK) rc = Count("SELECT count(*) FROM sqlite_master", ours);
      if (rc != SQLITE_OK) return rc;
      if (foreign != 0) return SQLITE_NOTADB;
      // Our own tables without the version: a first start that was cut off
      // while making them. Finished, not set aside.
      if (ours != 0) Log::Warning("NotificationCenter: " + path_ + " was left unfinished; finishing its tables");
    }
    // Checked: the file is ours (or new), so it may now be changed.
    // A throwaway folder's store (the bot's) needs no flush at all, not even
    // for the switch to the write-ahead log, so the sync level comes first.
    int rc = Exec(NeedsDiskSync(path_) ? "PRAGMA synchronous=FULL; PRAGMA journal_mode=WAL;"
                                       : "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;");
    if (rc == SQLITE_OK && version == 0) rc = Exec(kCreate);
    if (rc != SQLITE_OK) return rc;
    Statement c = Prepare("SELECT id, name, importance, description FROM channels ORDER BY rowid");
    if (!c) return SQLITE_NOTADB;
    while ((rc = sqlite3_step(c.get())) == SQLITE_ROW) {
      int importance = sqlite3_column_int(c.get(), 2);
      if (importance < 0 || importance > static_cast<int>(NotificationImportance::High))
        importance = static_cast<int>(NotificationImportance::Default);
      channels.push_back({Text(c.get(), 0), Text(c.get(), 1), static_cast<NotificationImportance>(importance),
                          Text(c.get(), 3)});
    }
    if (rc != SQLITE_DONE) return rc;
    Statement n = Prepare(
        "SELECT channel, id, title, text, small_icon, large_icon, fire_time, state FROM notifications ORDER BY rowid");
    if (!n) return SQLITE_NOTADB;
    while ((rc = sqlite3_step(n.get())) == SQLITE_ROW) {
      ScheduledNotification s;
      s.channelId = Text(n.get(), 0);
      s.id = sqlite3_column_int(n.get(), 1);
      s.notification = {Text(n.get(), 2), Text(n.get(), 3), Text(n.get(), 4), Text(n.get(), 5),
                        sqlite3_column_int64(n.get(), 6)};
      // Only the calendar's years come due; a time outside them (another
      // build, a damaged row) would overflow every sum with the clock.
      if (const int64_t fire = s.notification.fireTime; !WallClock::InRange(fire)) {
        s.notification.fireTime = std::clamp(fire, WallClock::kEarliest, WallClock::kLatest);
        Log::Warning("NotificationCenter: " + s.channelId + "#" + std::to_string(s.id) + " in " + path_ +
                     " has the fire time " + std::to_string(fire) + ", outside the years 1970 to 9999; taken as " +
                     std::to_string(s.notification.fireTime));
      }
      s.state = sqlite3_column_int(n.get(), 7) ? NotificationState::Delivered : NotificationState::Scheduled;
      scheduled.push_back(std::move(s));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool Refuse(int rc) {
    std::string why = sqlite3_errstr(rc);
    if (!openWhy_.empty()) why += "; " + openWhy_;
    if (std::string note = SqliteWriteLimitNote(rc); !note.empty()) why += "; " + note;
    Log::Error("NotificationCenter: cannot use " + path_ + " (" + why + "); it is left as it is");
    db_.reset();
    return false;
  }

  bool Failed(const char* what) {
    std::string why = sqlite3_errmsg(db_.get());
    if (std::string note = SqliteWriteLimitNote(sqlite3_extended_errcode(db_.get())); !note.empty()) why += "; " + note;
    Log::Error(std::string("NotificationCenter: cannot ") + what + " in " + path_ + " (" + why + ")");
    return false;
  }

  void SetAside(const char* why) {
    db_.reset();
    std::string error;
    const std::string aside = SetAsideFile(path_, {"-wal", "-shm", "-journal"}, error);
    if (aside.empty()) {
      Log::Error("NotificationCenter: " + path_ + " is not a notification store (" + why +
                 ") and cannot be set aside (" + error + ")");
      return;
    }
    Log::Error("NotificationCenter: " + path_ + " is not a notification store (" + why + "); set aside as " + aside +
               ", starting a new one");
  }

  std::string path_;
  std::string openWhy_;  // a cause SQLite's message does not name
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace

std::unique_ptr<NotificationStore> MakeSqliteNotificationStore(const std::string& path) {
  return std::make_unique<SqliteNotificationStore>(path);
}

}  // namespace hl
