// Reliability helper: plays one cycle of progress through the game's own
// operations on a data folder (rewarded videos asked for and completed, each
// completion reported twice; daily-prize doublings; the outcomes of missions
// 1 to 14; the three dogs bought; notification batches), so that the kill and
// power-cut harnesses can interrupt it anywhere.
//
// Every operation of the cycle has a number. Before an operation the helper
// sets "Step" to its number, so the operation's own commit carries it; once
// the operation is on disk it prints "step N" with one write(2). A restarted
// helper reads "Step" and goes on with the next operation, as a restarted
// game goes on from what was saved. The ledger keys ("Ledger100" free-cash
// requests, "Ledger40" doublings of a 40 xp prize) are set with the request
// they count, in the same commit.
//
//   progress_writer run FOLDER     goes on with the cycle; exit 0 when done
//   progress_writer plan           prints the catalogue the checks need:
//                                  "mission N REWARD", "dog N PRICE", "ops N"
//   progress_writer expect STEP    what the store holds once STEP is done
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "ads/AdsLoader.h"
#include "ads/AdsRunner.h"
#include "ads/OnRewardedComplete.h"
#include "app/GameSetup.h"
#include "menu/MainView.h"
#include "mission/PlayUI.h"
#include "notify/NotifyRunner.h"
#include "notify/PushNotifications.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "rewards/DailyRewardDoubleWork.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "sound/SoundManagerRunner.h"
#include "state/DataProvider.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

namespace {

using namespace hl;

enum class Kind { FreeCashRequest, DoublingRequest, Completion, Outcome, Purchase, NotificationBatch };

struct Op {
  Kind kind;
  int arg = 0;  // the mission or the dog's list position
};

constexpr int kLastMission = 14;  // the last one unlocks nothing, so its result would not show
constexpr int kPrize = 40;
constexpr int kFreeCash = 100;
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kSentKey = "NotificationsSent";

// The cycle, with the purchases placed where the balance allows them.
std::vector<Op> Plan() {
  const std::vector<LevelItem> levels = DataProvider::GetLevelsDataList();
  const std::vector<DogItem> dogs = DataProvider::GetVehiclesDataList();
  std::vector<Op> ops;
  int balance = 0;
  std::size_t nextDog = 1;
  for (int mission = 1; mission <= kLastMission; ++mission) {
    for (int i = 0; i < 3; ++i) {
      ops.push_back({Kind::FreeCashRequest});
      ops.push_back({Kind::Completion});
      ops.push_back({Kind::Completion});  // the same completion reported again
      balance += kFreeCash;
    }
    ops.push_back({Kind::DoublingRequest});
    ops.push_back({Kind::Completion});
    ops.push_back({Kind::Completion});
    balance += kPrize;
    ops.push_back({Kind::Outcome, mission});
    balance += levels[static_cast<std::size_t>(mission - 1)].MaxReward;
    if (nextDog < dogs.size() && balance >= dogs[nextDog].Price) {
      ops.push_back({Kind::Purchase, static_cast<int>(nextDog)});
      balance -= dogs[nextDog].Price;
      ++nextDog;
    }
    if (mission % 5 == 0) ops.push_back({Kind::NotificationBatch});
  }
  return ops;
}

void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

class Cycle {
 public:
  explicit Cycle(const std::string& folder)
      : world_(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()}) {
    InstallGame(world_);
    CreateGameManagerObject(world_);
    CreateSoundManagerObject(world_);
    CreateAdsObjects(world_);
    world_.ApplyEndOfFrame();
    world_.Step(kFrame);
  }

  PreferenceStore& prefs() { return world_.prefs(); }
  GameManager& gm() { return *GameManager::Instance(); }

  void Advance(double seconds) {
    for (long i = 0, n = static_cast<long>(seconds * 60.0 + 0.5); i < n; ++i) world_.Step(kFrame);
  }

  void Load(const std::string& scene) {
    world_.scenes().LoadScene(scene);
    world_.ApplyEndOfFrame();
    world_.Step(kFrame);
  }

  bool Run(const Op& op) {
    switch (op.kind) {
      case Kind::FreeCashRequest:
        prefs().SetInt("Ledger100", prefs().GetInt("Ledger100") + 1);
        AdsLoader::instance()->FreeCash();
        return true;
      case Kind::DoublingRequest: {
        // The daily prize's doubling button, as the panel has it.
        prefs().SetInt("GotDaily", kPrize);
        prefs().SetInt("Ledger40", prefs().GetInt("Ledger40") + 1);
        // On the object of the scene now open, as the daily prize panel is.
        world_.CreateObject("DoublingButton")->AddComponent<DailyRewardDoubleWork>()->DailyRewardDouble();
        return prefs().GetInt("DoubleDailyReward") == 1;
      }
      case Kind::Completion: OnRewardedComplete::instance()->GiveReward(); return true;
      case Kind::Outcome: {
        if (!gm().SelectLevelById(op.arg) || !gm().SelectDogById(1)) return false;
        Load(kGamePlaySceneName);
        PlayUI* ui = PlayUI::Instance();
        if (!ui) return false;
        ui->MissionComplete();
        prefs().FinishBackgroundSave(true);
        Advance(2.2);  // the result panel, and its save
        return true;
      }
      case Kind::Purchase: {
        Load(kMainMenuSceneName);
        MainView* view = MainView::Instance();
        if (!view) return false;
        view->SelectedIndex = op.arg;
        view->SetDogProperties();
        view->OnBuyButtonYesClicked();
        return !gm().DogsDataList[static_cast<std::size_t>(op.arg)].IsLocked;
      }
      case Kind::NotificationBatch: {
        // The reset commits without the step, which only the batch's last
        // commit carries: a batch cut short is sent again from the start.
        const int32_t step = prefs().GetInt("Step");
        prefs().SetInt("Step", step - 1);
        prefs().SetInt(kSentKey, 0);
        if (!prefs().Save()) return false;
        prefs().SetInt("Step", step);
        PushNotifications* push = CreatePushNotificationsObject(world_);
        world_.ApplyEndOfFrame();
        push->IntilizeNotification();
        Advance(2.0 + 7.5);  // channels after 2 s, then one notification a second
        return prefs().GetInt(kSentKey) == 1;
      }
    }
    return false;
  }

 private:
  World world_;
};

int RunCycle(const std::string& folder) {
  const std::vector<Op> ops = Plan();
  Cycle cycle(folder);
  PreferenceStore& prefs = cycle.prefs();
  for (int step = prefs.GetInt("Step") + 1; step <= static_cast<int>(ops.size()); ++step) {
    prefs.SetInt("Step", step);
    if (!cycle.Run(ops[static_cast<std::size_t>(step - 1)])) {
      std::fprintf(stderr, "progress_writer: step %d did not take effect\n", step);
      return 1;
    }
    prefs.FinishBackgroundSave(true);
    // An operation that wrote nothing (a completion with nothing owed)
    // still moves the count on.
    if (prefs.Dirty() && !prefs.Save()) {
      std::fprintf(stderr, "progress_writer: saving step %d failed\n", step);
      return 1;
    }
    Say("step " + std::to_string(step));
  }
  Say("cycle done");
  return 0;
}

// What the store must hold once step `step` is on disk: "missions C"
// (completed), "dogs D" (bought), "ledger100 N", "ledger40 N", and "sent"
// 0, 1, or "either" when the next step is a notification batch (whose reset
// commits before the step does), and "op KIND", the kind of step `step`.
int PrintExpected(int step) {
  const std::vector<Op> ops = Plan();
  int missions = 0, dogs = 0, freeCash = 0, doublings = 0;
  std::string sent = "0";
  for (int i = 0; i < step && i < static_cast<int>(ops.size()); ++i) {
    switch (ops[static_cast<std::size_t>(i)].kind) {
      case Kind::FreeCashRequest: ++freeCash; break;
      case Kind::DoublingRequest: ++doublings; break;
      case Kind::Completion: break;
      case Kind::Outcome: ++missions; break;
      case Kind::Purchase: ++dogs; break;
      case Kind::NotificationBatch: sent = "1"; break;
    }
  }
  // The next batch's reset may be on disk already.
  if (step >= 0 && step < static_cast<int>(ops.size()) && ops[static_cast<std::size_t>(step)].kind == Kind::NotificationBatch)
    sent = "either";
  static const char* const kNames[] = {"request", "request", "completion", "outcome", "purchase", "batch"};
  const char* op = step >= 1 && step <= static_cast<int>(ops.size())
                       ? kNames[static_cast<int>(ops[static_cast<std::size_t>(step - 1)].kind)]
                       : "none";
  std::printf("missions %d\ndogs %d\nledger100 %d\nledger40 %d\nsent %s\nop %s\n", missions, dogs, freeCash,
              doublings, sent.c_str(), op);
  return 0;
}

int PrintPlan() {
  for (const LevelItem& l : DataProvider::GetLevelsDataList())
    if (l.Id <= kLastMission) std::printf("mission %d %d\n", l.Id, l.MaxReward);
  for (const DogItem& d : DataProvider::GetVehiclesDataList()) std::printf("dog %d %d\n", d.Id, d.Price);
  std::printf("ops %zu\n", Plan().size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  Log::SetEcho(std::getenv("PROGRESS_WRITER_LOG") != nullptr);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "run" && argc == 3) return RunCycle(argv[2]);
  if (mode == "plan" && argc == 2) return PrintPlan();
  if (mode == "expect" && argc == 3) return PrintExpected(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: progress_writer run FOLDER | plan | expect STEP\n");
  return 2;
}
