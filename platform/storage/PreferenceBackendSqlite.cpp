// Preference backend on SQLite: one file in WAL mode with synchronous=FULL,
// one transaction per save that writes only the keys the run changed. A
// corrupt file is set aside, never deleted; a file that merely cannot be
// opened is left alone. The store's folder is locked while a game holds it.
// This is the only file that talks to SQLite.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/PercentEncode.h"
#include "platform/core/PreferenceStore.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/storage/StorageSync.h"
#include "platform/storage/SqliteSupport.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Type codes on disk. Never renumber: files written by older builds keep them.
constexpr int64_t kRowInt = 1;
constexpr int64_t kRowFloat = 2;
constexpr int64_t kRowString = 3;

// Long enough to ride out another connection's checkpoint, short enough that
// a second running instance does not freeze start-up.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

struct StatementDeleter {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Leaves a kept statement ready for its next use, whichever way the use ended.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Only corruption says the file itself is bad. Everything else (a lock, a
// full disk, permissions, a read-only file, an I/O error) says nothing about
// the contents, so the file must stay where it is, untouched.
enum class Outcome { Ok, Keep, Corrupt };

Outcome FromCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK: return Outcome::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Outcome::Corrupt;
    default: return Outcome::Keep;
  }
}

// How a connection may touch the file. ReadOnly still sees the log's
// committed saves; Immutable reads the main file alone, without any locks or
// side files, for a folder where even those cannot be made.
enum class Access { ReadWrite, ReadOnly, Immutable };

// A URI naming `path`, for the open flags only URIs can carry.
std::string FileUri(const std::string& path, const char* query) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  return "file:" + PercentEncode(ec ? path : absolute, "/") + "?" + query;
}

// SQLite's message, with the system's reason when a system call failed
// ("disk I/O error (File too large)").
std::string SqliteError(sqlite3* db) {
  std::string message = sqlite3_errmsg(db);
  if (const int err = sqlite3_system_errno(db); err != 0) message += std::string(" (") + std::strerror(err) + ")";
  if (std::string note = SqliteWriteLimitNote(sqlite3_extended_errcode(db)); !note.empty()) message += "; " + note;
  return message;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // Length from SQLite, not strlen: stored strings may hold NUL bytes.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int StepToEnd(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs fixed SQL (never outside input) and keeps the first column of the
// first row, which is how pragmas answer.
int Query(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement stmt(raw);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstValue) *firstValue = ColumnText(raw, 0);
    first = false;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The row's value, or nullopt with the reason it cannot be used.
std::optional<PrefValue> DecodeRow(sqlite3_stmt* row, std::string& why) {
  const int64_t type = sqlite3_column_int64(row, 1);
  const int valueKind = sqlite3_column_type(row, 2);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER || type < kRowInt || type > kRowString) {
    why = "unknown type " + ColumnText(row, 1);
    return std::nullopt;
  }
  if (type == kRowInt && valueKind == SQLITE_INTEGER) {
    const int64_t value = sqlite3_column_int64(row, 2);
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(value);
    }
  }
  if (type == kRowFloat) {
    if (valueKind == SQLITE_FLOAT || valueKind == SQLITE_INTEGER) {
      return static_cast<float>(sqlite3_column_double(row, 2));
    }
    if (valueKind == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  }
  if (type == kRowString && valueKind == SQLITE_TEXT) return ColumnText(row, 2);
  why = "type " + std::to_string(type) + " with a value that does not fit it";
  return std::nullopt;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

const std::vector<std::string> kSideFiles = {"-wal", "-shm", "-journal"};

class SqlitePreferenceBackend final : public PreferenceBackend {
 public:
  SqlitePreferenceBackend(std::string path, SqlitePreferenceOptions options)
      : path_(std::move(path)), options_(options) {}
  ~SqlitePreferenceBackend() override { Close(); }

  std::map<std::string, PrefValue> Load() override;
  bool Commit(const PrefChanges& changes) override;
  std::string WhyNotSaving() const override { return unavailable_; }
  bool HeldByAnotherGame() const override { return heldElsewhere_; }

 private:
  // Rows by key; nullopt for rows this build cannot use.
  using StoredRows = std::map<std::string, std::optional<PrefValue>>;

  Outcome Open(Access access, std::string& why);
  Outcome CheckSchema(std::string& why, bool& fresh);
  int ReadRows(StoredRows& rows);
  std::map<std::string, PrefValue> ReadWithoutWriting(std::string& why);
  int WriteChanges(const PrefChanges& changes);
  int Upsert(const std::string& key, const PrefValue& value);
  bool SetAside(std::string& aside, std::string& error);
  bool SameFileAsOpened() const;
  void Close();
  std::string LastError() const { return db_ ? SqliteError(db_.get()) : "no connection"; }
  std::string Folder() const {
    const fs::path folder = fs::path(path_).parent_path();
    return folder.empty() ? "." : folder.string();
  }

  std::string path_;
  SqlitePreferenceOptions options_;
  FolderLock lock_;
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement selectAll_;
  Statement upsert_;
  Statement erase_;
  // Which file the connection holds, to notice it being deleted or replaced.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // Set when saving would write over a store we could not open, or one
  // another game holds; the reason, said once at start-up.
  std::string unavailable_;
  bool heldElsewhere_ = false;
};

void SqlitePreferenceBackend::Close() {
  selectAll_.reset();
  upsert_.reset();
  erase_.reset();
  db_.reset();
}

Outcome SqlitePreferenceBackend::Open(Access access, std::string& why) {
  Close();
  if (access == Access::ReadWrite && !EnsureFolder(Folder())) {
    why = "cannot create its folder";
    return Outcome::Keep;
  }
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  switch (access) {
    case Access::ReadWrite:
      rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      break;
    case Access::ReadOnly: rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr); break;
    case Access::Immutable:
      rc = sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
      break;
  }
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    why = LastError();
    if (std::string tooLong = SqlitePathTooLong(path_); !tooLong.empty()) why += "; " + tooLong;
    return FromCode(rc);
  }
  sqlite3* db = db_.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (access == Access::ReadWrite && sqlite3_db_readonly(db, "main") == 1) {
    why = "the file is read-only";
    return Outcome::Keep;
  }

  std::string integrity;
  rc = Query(db, "PRAGMA integrity_check", &integrity);
  if (rc != SQLITE_OK) {
    why = LastError();
    return FromCode(rc);
  }
  if (integrity != "ok") {
    why = "integrity check failed: " + integrity;
    return Outcome::Corrupt;
  }
  // The schema is checked before anything is written: a file that is not
  // ours is set aside exactly as it was found, header included.
  bool fresh = false;
  if (Outcome schema = CheckSchema(why, fresh); schema != Outcome::Ok) return schema;
  if (access == Access::ReadWrite) {
    // FULL syncs the log on every commit: a save that returned true survives
    // a kill or power cut, not only a clean exit.
    // A throwaway folder's store needs no flush at all, not even for the
    // switch to the write-ahead log below, so the sync level comes first.
    rc = Query(db, NeedsDiskSync(path_) ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    std::string mode;
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK && mode != "wal") {
      why = "cannot use a write-ahead log (journal mode " + mode + ")";
      return Outcome::Keep;
    }
    if (rc == SQLITE_OK && fresh) rc = Query(db, kCreateTable);
    if (rc != SQLITE_OK) {
      why = LastError();
      return FromCode(rc);
    }
  }

  std::vector<std::pair<Statement*, const char*>> statements;
  // A read-only look at an empty file finds no table, and has nothing to read.
  if (access == Access::ReadWrite || Query(db, "SELECT 1 FROM prefs LIMIT 0") == SQLITE_OK) {
    statements.push_back({&selectAll_, kSelectAll});
  }
  if (access == Access::ReadWrite) {
    statements.push_back({&upsert_, kUpsert});
    statements.push_back({&erase_, kErase});
  }
  for (auto [stmt, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    stmt->reset(prepared);
    if (rc != SQLITE_OK) {
      why = LastError();
      return FromCode(rc);
    }
  }
  if (access != Access::ReadWrite) return Outcome::Ok;
  struct stat st{};
  if (stat(path_.c_str(), &st) != 0) {
    why = "file vanished while opening";
    return Outcome::Keep;
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  return Outcome::Ok;
}

// An empty file is `fresh` (it gets the table); a file holding anything
// else is not ours.
Outcome SqlitePreferenceBackend::CheckSchema(std::string& why, bool& fresh) {
  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &raw, nullptr);
  Statement info(raw);
  bool hasKey = false, hasType = false, hasValue = false, anyColumn = false;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      anyColumn = true;
      const std::string name = ColumnText(raw, 1);
      hasKey = hasKey || (name == "key" && sqlite3_column_int(raw, 5) == 1);
      hasType = hasType || name == "type";
      hasValue = hasValue || name == "value";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    why = LastError();
    return FromCode(rc);
  }
  if (anyColumn) {
    if (hasKey && hasType && hasValue) return Outcome::Ok;
    why = "wrong schema: the prefs table lacks key, type or value";
    return Outcome::Corrupt;
  }
  std::string objects;
  rc = Query(db, "SELECT count(*) FROM sqlite_master", &objects);
  if (rc == SQLITE_OK && objects != "0") {
    why = "wrong schema: a database without a prefs table";
    return Outcome::Corrupt;
  }
  if (rc != SQLITE_OK) why = LastError();
  fresh = rc == SQLITE_OK;
  return FromCode(rc);
}

int SqlitePreferenceBackend::ReadRows(StoredRows& rows) {
  sqlite3_stmt* stmt = selectAll_.get();
  if (!stmt) return SQLITE_OK;  // an empty file opened read-only
  ResetOnExit reset{stmt};
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
      Log::Warning("PreferenceStore: skipping a row without a text key in " + path_ + "; it is kept as it is");
      continue;
    }
    std::string key = ColumnText(stmt, 0);
    std::string why;
    std::optional<PrefValue> value = DecodeRow(stmt, why);
    if (!value) {
      // Keep the rest of the store: one odd row is no reason to set it aside,
      // and saves leave it for the build that wrote it.
      Log::Warning("PreferenceStore: skipping key '" + key + "' in " + path_ + " (" + why + "); it is kept as it is");
    }
    rows.emplace(std::move(key), std::move(value));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What a store we may not write holds: through SQLite's locks and log when
// the folder allows, else from the main file alone.
std::map<std::string, PrefValue> SqlitePreferenceBackend::ReadWithoutWriting(std::string& why) {
  std::map<std::string, PrefValue> values;
  for (Access access : {Access::ReadOnly, Access::Immutable}) {
    StoredRows rows;
    std::string openWhy;
    int rc = SQLITE_OK;
    if (Open(access, openWhy) != Outcome::Ok || (rc = ReadRows(rows)) != SQLITE_OK) {
      if (rc != SQLITE_OK) openWhy = LastError();
      if (why.empty()) why = openWhy;
      Close();
      continue;
    }
    Close();
    for (auto& [key, value] : rows) {
      if (value) values.emplace(key, std::move(*value));
    }
    break;
  }
  return values;
}

int SqlitePreferenceBackend::Upsert(const std::string& key, const PrefValue& value) {
  sqlite3_stmt* stmt = upsert_.get();
  ResetOnExit reset{stmt};
  int rc = BindText(stmt, 1, key);
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 2, kRowInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 2, kRowFloat);
    // A float widens to double exactly, so the REAL reads back bit for bit.
    if (rc == SQLITE_OK) rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, *f);
  } else {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 2, kRowString);
    if (rc == SQLITE_OK) rc = BindText(stmt, 3, std::get<std::string>(value));
  }
  return rc == SQLITE_OK ? StepToEnd(stmt) : rc;
}

// Only the keys this run changed: rows another game wrote meanwhile, and
// rows this build cannot decode, stay exactly as they are.
int SqlitePreferenceBackend::WriteChanges(const PrefChanges& changes) {
  int rc = SQLITE_OK;
  for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
    if (it->second) {
      rc = Upsert(it->first, *it->second);
      continue;
    }
    ResetOnExit reset{erase_.get()};
    rc = BindText(erase_.get(), 1, it->first);
    if (rc == SQLITE_OK) rc = StepToEnd(erase_.get());
  }
  return rc;
}

bool SqlitePreferenceBackend::SameFileAsOpened() const {
  struct stat st{};
  return stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device_ && st.st_ino == inode_;
}

// Moves a corrupt store and its side files out of the way, kept for
// inspection; a side file that cannot be moved is removed, since SQLite would
// otherwise replay a stray log into the fresh store.
bool SqlitePreferenceBackend::SetAside(std::string& aside, std::string& error) {
  aside = SetAsideFile(path_, kSideFiles, error);
  return !aside.empty();
}

std::map<std::string, PrefValue> SqlitePreferenceBackend::Load() {
  unavailable_.clear();
  heldElsewhere_ = false;
  const bool existed = Exists(path_);
  if (existed || EnsureFolder(Folder())) lock_ = FolderLock::Acquire(Folder(), options_.lockWait);
  if (!lock_.held()) {
    // Another game may be writing: read what is there, write nothing.
    unavailable_ = lock_.error().empty() ? "cannot create its folder" : lock_.error();
    heldElsewhere_ = lock_.heldElsewhere();
    std::string why;
    std::map<std::string, PrefValue> values = existed ? ReadWithoutWriting(why) : std::map<std::string, PrefValue>{};
    Log::Error("PreferenceStore: " + unavailable_ + "; playing on the " + std::to_string(values.size()) +
               " values read from " + path_ + "; this run will not save preferences");
    return values;
  }

  // SQLite unlinks the log when it closes a file it could not read; a second
  // name on the log keeps it for the set-aside copy.
  const std::string keptLog = path_ + "-wal.kept";
  std::error_code ignored;
  fs::remove(keptLog, ignored);
  const bool logKept = Exists(path_ + "-wal") && link((path_ + "-wal").c_str(), keptLog.c_str()) == 0;
  struct DropKept {
    const std::string& name;
    ~DropKept() {
      std::error_code ec;
      fs::remove(name, ec);
    }
  } dropKept{keptLog};
  std::string why;
  StoredRows rows;
  Outcome outcome = Open(Access::ReadWrite, why);
  if (outcome == Outcome::Ok) {
    int rc = ReadRows(rows);
    if (rc != SQLITE_OK) why = LastError();
    outcome = FromCode(rc);
  }
  if (outcome == Outcome::Ok) {
    std::map<std::string, PrefValue> values;
    for (auto& [key, value] : rows) {
      if (value) values.emplace(key, std::move(*value));
    }
    return values;
  }
  Close();

  if (!existed) {
    // Nothing to lose; each save tries to create the file again.
    Log::Error("PreferenceStore: cannot create " + path_ + " (" + why + "); preferences are not saved yet");
    return {};
  }
  if (outcome == Outcome::Keep) {
    // The file may hold every save the player made: never write over it.
    unavailable_ = why;
    std::string readWhy;
    std::map<std::string, PrefValue> values = ReadWithoutWriting(readWhy);
    Log::Error("PreferenceStore: cannot open " + path_ + " for saving (" + why +
               "); leaving it untouched and playing on the " + std::to_string(values.size()) +
               " values it could read; this run will not save preferences");
    return values;
  }
  const std::string prefix = "PreferenceStore: cannot read " + path_ + " (" + why + "); ";
  std::string aside, error;
  if (logKept && !Exists(path_ + "-wal")) fs::rename(keptLog, path_ + "-wal", ignored);
  if (!SetAside(aside, error)) {
    unavailable_ = "it could not be read nor set aside";
    Log::Error(prefix + "cannot set it aside (" + error + "); this run will not save preferences");
    return {};
  }
  Log::Error(prefix + "set aside as " + aside + "; starting with a fresh store");
  std::string freshWhy;
  if (Open(Access::ReadWrite, freshWhy) != Outcome::Ok) {
    Log::Error("PreferenceStore: cannot create a fresh store at " + path_ + " (" + freshWhy + ")");
    Close();
  }
  return {};
}

bool SqlitePreferenceBackend::Commit(const PrefChanges& changes) {
  // Start-up said why, once; the values stay in memory for the session.
  if (!unavailable_.empty()) return false;
  if (db_ && !SameFileAsOpened()) {
    // Writing on would only reach the old, unlinked file.
    Log::Warning("PreferenceStore: " + path_ + " was removed or replaced while running; saving to a new file there");
    Close();
  }
  if (!db_) {
    std::string why;
    if (Open(Access::ReadWrite, why) != Outcome::Ok) {
      Log::Error("PreferenceStore: cannot save to " + path_ + " (" + why + ")");
      Close();
      return false;
    }
  }
  sqlite3* db = db_.get();
  int rc = Query(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = WriteChanges(changes);
  if (rc == SQLITE_OK) rc = Query(db, "COMMIT");
  if (rc == SQLITE_OK) {
    StorageCommitted();
    return true;
  }
  const std::string why = LastError();
  if (!sqlite3_get_autocommit(db)) Query(db, "ROLLBACK");
  Log::Error("PreferenceStore: saving to " + path_ + " failed (" + why + "); rolled back, the previous contents stay");
  return false;
}

}  // namespace

std::unique_ptr<PreferenceBackend> MakeSqlitePreferenceBackend(const std::string& path,
                                                               SqlitePreferenceOptions options) {
  return std::make_unique<SqlitePreferenceBackend>(path, options);
}

PreferenceBackendFactory SqlitePreferenceStorage() {
  return [](const std::string& folder) { return MakeSqlitePreferenceBackend(folder + "/preferences.sqlite"); };
}

}  // namespace hl
