// Test helper: asks for rewards and completes them, round after round, until
// killed. Each round leaves what it asked for in a ledger kept in the same
// store ("Ledger100" free-cash rewards, "Ledger40" doublings of a 40 prize),
// saved with the request flags, so after any kill the stored balance plus
// what is still owed must equal what was asked for.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ads/OnRewardedComplete.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reward_writer FOLDER\n");
    return 2;
  }
  hl::Log::SetEcho(false);
  hl::World world(hl::WorldOptions{.dataFolder = argv[1], .storage = hl::SqlitePreferenceStorage()});
  hl::CreateGameManagerObject(world);
  world.CreateObject("OnRewardedComplete")->AddComponent<hl::OnRewardedComplete>();
  world.ApplyEndOfFrame();
  world.StepFrames(1);
  hl::PreferenceStore& prefs = world.prefs();
  hl::GameManager* gm = hl::GameManager::Instance();
  if (!gm) return 1;
  if (!prefs.HasKey("LedgerStart")) {
    prefs.SetInt("LedgerStart", gm->Currency);
    if (!prefs.Save()) return 1;
  }
  for (int round = 0;; ++round) {
    if (prefs.GetInt("FreeCash") == 0 && prefs.GetInt("DoubleDailyReward") == 0) {
      // Odd rounds ask for free cash, even ones for a doubling, which sets
      // both flags as the doubling button does and owes the prize alone.
      prefs.SetInt("FreeCash", 1);
      if (round % 2 == 0) {
        prefs.SetInt("GotDaily", 40);
        prefs.SetInt("DoubleDailyReward", 1);
        prefs.SetInt("Ledger40", prefs.GetInt("Ledger40") + 1);
      } else {
        prefs.SetInt("Ledger100", prefs.GetInt("Ledger100") + 1);
      }
      if (!prefs.Save()) return 1;
    }
    hl::OnRewardedComplete::instance()->GiveReward();
    // Frames pass between completions; the kill lands in these gaps too.
    usleep(300);
    const std::string line = "paid " + std::to_string(round) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
