// The user's data folder: the preference store, remote-settings cache,
// analytics and promotion caches live here.
#pragma once

#include <string>

namespace hl {

// Resolution order: the explicit folder (command-line option), the
// HOUNDLINE_DATA environment variable, $XDG_DATA_HOME/houndline,
// $HOME/.local/share/houndline.
std::string ResolveDataFolder(const std::string& explicitFolder = "");

// Creates the folder and its parents; false (logged) when that fails.
bool EnsureFolder(const std::string& path);

// A fresh empty folder under the system's temporary folder.
std::string MakeTempFolder(const std::string& prefix = "houndline-");

// Removes a folder and everything in it (tests and the runner clean up).
void RemoveFolder(const std::string& path);

}  // namespace hl
