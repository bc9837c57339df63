// Test helper: saves round after round of preferences until killed, telling
// stdout after each committed save. The durability test kills it at random.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/PreferenceStore.h"
#include "platform/storage/PreferenceBackendSqlite.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pref_writer FOLDER\n");
    return 2;
  }
  hl::PreferenceStore store(hl::MakeSqlitePreferenceBackend(std::string(argv[1]) + "/prefs.db"));
  // Carry on from the last run so rounds only ever grow across kills.
  for (int32_t round = store.GetInt("k0") + 1;; ++round) {
    for (int i = 0; i < 20; ++i) store.SetInt("k" + std::to_string(i), round);
    store.SetString("label", "round " + std::to_string(round));
    if (!store.Save()) return 1;
    // write(2), not stdio: a line the test reads must mean the save returned.
    const std::string line = "committed " + std::to_string(round) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
