// The file-backed preference store: SQLite in the world's data folder.
#pragma once

#include <memory>
#include <string>

#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace hl {

// The file is created with its folder when missing.
std::unique_ptr<PreferenceBackend> MakeSqlitePreferenceBackend(const std::string& path);

// The storage a world with a data folder uses: "preferences.sqlite" in it.
PreferenceBackendFactory SqlitePreferenceStorage();

}  // namespace hl
