// Benchmarks for the preference store: what one durable save costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/PreferenceStore.h"
#include "platform/storage/PreferenceBackendSqlite.h"

namespace {

// Twenty changed keys per save, about what closing an options screen writes.
void BM_SqliteSaveTwentyKeys(benchmark::State& state) {
  const std::string folder = hl::MakeTempFolder("houndline-bench-");
  {
    hl::PreferenceStore store(hl::MakeSqlitePreferenceBackend(folder + "/prefs.db"));
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) keys.push_back("option" + std::to_string(i));
    int32_t round = 0;
    for (auto _ : state) {
      ++round;
      for (const std::string& key : keys) store.SetInt(key, round);
      if (!store.Save()) {
        state.SkipWithError("save failed");
        break;
      }
    }
  }
  hl::RemoveFolder(folder);
}
BENCHMARK(BM_SqliteSaveTwentyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
