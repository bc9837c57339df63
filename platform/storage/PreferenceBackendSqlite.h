// The file-backed preference store: SQLite in the world's data folder.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace hl {

struct SqlitePreferenceOptions {
  // How long a start waits for another game to let go of the store's folder
  // before it plays on without saving.
  std::chrono::milliseconds lockWait{1500};
};

// The file is created with its folder when missing. Only a store that is
// really corrupt (not a database, malformed, someone else's schema) is set
// aside; one that cannot be opened for any other reason (permissions, a
// read-only file or folder, a lock, a full disk, an I/O error) stays
// untouched, the values it could read are used, and nothing is saved.
std::unique_ptr<PreferenceBackend> MakeSqlitePreferenceBackend(const std::string& path,
                                                               SqlitePreferenceOptions options = {});

// The storage a world with a data folder uses: "preferences.sqlite" in it.
PreferenceBackendFactory SqlitePreferenceStorage();

}  // namespace hl
