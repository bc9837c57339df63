// The bot's loop: one decision per frame, made from what a player sees
// (the arrow's target, the buttons shown) plus the navigation mesh for the
// way round buildings and seats.
#include "app/MissionAutopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

#include <glm/geometric.hpp>

#include "mission/ArrowFollowTarget.h"
#include "mission/LevelsData.h"
#include "mission/PlayUI.h"
#include "mission/Player.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/ui/TouchAxes.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneTable.h"
#include "state/GameManager.h"

namespace hl {
namespace {

// Plays missions by setting touch axes and pressing buttons, and reports how each one went. Play
// and PlayFromStart bring up the mission scene, then PlayLoaded alternates Think and a world step
// until there is an outcome or time runs out. Think picks a goal for the frame and Steer turns it
// into axis values. Drive makes the same decision but leaves the stepping to its caller. Run and
// RunFromStart wrap this in a new world and turn the reports into printed lines and an exit
// status. The steering state is shared between frames, so it is reset before each mission.
constexpr double kReplanSeconds = 0.25;
constexpr float kCornerReached = 0.9f;
constexpr float kAttackReach = 2.2f;
constexpr float kAttackCone = 20.0f;  // degrees either side

// Heading on the ground plane, measured from +z towards +x: (0,0,1) gives 0 and (1,0,0) gives 90.
// Height is ignored.
float Yaw(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// Brings a difference of two headings into -180 to 180, so that the dog turns the short way. From
// heading 170 to -170 the raw difference is -340, which becomes 20.
float WrapDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

}  // namespace

// Only completed missions enter the medians, while the closing count is out of all reports. The
// two medians are taken separately, so they may come from different missions.
std::string DifficultyLine(const std::vector<AutopilotReport>& reports) {
  std::vector<int> taken, limits;
  for (const AutopilotReport& r : reports)
    if (r.complete) {
      taken.push_back(r.seconds);
      limits.push_back(r.limit);
    }
  if (taken.empty()) return "";
  // Takes its list by value because it sorts it. An even count averages the middle two: 30, 50,
  // 40, 70 sorts to 30, 40, 50, 70 and gives 45.
  auto median = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? double(v[n / 2]) : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  };
  double t = median(taken), l = median(limits);
  auto whole = [](double x) { return std::to_string(static_cast<long long>(std::lround(x))); };
  return "median time " + whole(t) + " s of " + whole(l) + " s (" + whole(l > 0 ? 100.0 * t / l : 0.0) + " %), " +
         std::to_string(taken.size()) + " of " + std::to_string(reports.size()) + " complete";
}

std::string AutopilotReport::Line() const {
  std::string head = "mission " + std::to_string(mission) + ": ";
  if (!played) return head + "not played (" + note + "), reward 0 xp, balance " + std::to_string(balance) + " xp";
  // Complete is tested first because a completed mission is also decided; decided alone means
  // failed, and neither means that time ran out without an outcome.
  const char* outcome = complete ? "complete" : decided ? "failed" : "unfinished";
  return head + outcome + " in " + std::to_string(seconds) + " s, reward " +
         std::to_string(reward) + " xp, balance " + std::to_string(balance) + " xp";
}

MissionAutopilot::MissionAutopilot(World& world) : MissionAutopilot(world, Options{}) {}
MissionAutopilot::MissionAutopilot(World& world, Options options) : world_(world), options_(options) {}

// PressByName returning no text counts as pressed. Think ignores the result: while its conditions
// still hold, the next frame simply presses again.
bool MissionAutopilot::Press(const char* button) {
  return UiSystem::Of(world_).PressByName(world_, button).empty();
}

// Turns the heading error into axis values. The turn grows in step with the error and is full from
// 35 degrees: 17.5 degrees gives 0.5. Speed drops in two stages, so an error of 50 degrees gives
// full turn at half speed. With precise set, the speed is also capped at 0.6 within 3 units of the
// goal.
void MissionAutopilot::Steer(glm::vec3 goal, bool precise) {
  Player* player = Player::Instance();
  if (!player) return;
  Transform& t = player->transform();
  glm::vec3 to = goal - t.position();
  to.y = 0.0f;
  float error = WrapDegrees(Yaw(to) - Yaw(t.forward()));
  float distance = glm::length(to);
  float h = std::clamp(error / 35.0f, -1.0f, 1.0f);
  // Slow down to turn: the dog turns faster near a standstill.
  float v = std::abs(error) > 70.0f ? 0.15f : std::abs(error) > 35.0f ? 0.5f : 1.0f;
  if (precise && distance < 3.0f) v = std::min(v, 0.6f);
  // While a reverse started by Think is running, it replaces both values whatever the goal is, so
  // this has to come after they are worked out.
  if (world_.time().real() < reverseUntil_) {
    h = reverseTurn_;
    v = -1.0f;
  }
  TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, h);
  TouchAxes::SetAxis(world_, TouchAxes::kVertical, v);
}

// The order of the checks is the bot's priority: tutorial, missing or ended game, bag, attack,
// busted, and only then walking. Branches that stand still set both axes to zero so that no
// earlier steering is left in them.
void MissionAutopilot::Think() {
  if (options_.idle) return;
  PlayUI* ui = PlayUI::Instance();
  double now = world_.time().real();
  // The tutorial: read it for a moment, then skip.
  if (ui && UiRect::ShownOnScreen(ui->TutorialPanel)) {
    // A negative value means the panel has not been seen yet. The press comes once more than a
    // second has passed and repeats each frame while the panel still shows.
    if (tutorialSeen_ < 0) tutorialSeen_ = now;
    if (now - tutorialSeen_ > 1.0) Press("SkipButton");
    return;
  }
  Player* player = Player::Instance();
  GameManager* gm = GameManager::Instance();
  LevelsData* level = LevelsData::Instance();
  ArrowFollowTarget* arrow = ArrowFollowTarget::Instance();
  // Past this check the player, game manager, level and arrow target can be used without further
  // tests. The HUD is not part of it, which is why ui is tested again at each use below.
  if (!player || !player->isActiveAndEnabled() || !gm || gm->IsGameEnded || !level || !arrow || !arrow->Target) {
    TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, 0.0f);
    TouchAxes::SetAxis(world_, TouchAxes::kVertical, 0.0f);
    return;
  }
  Transform& dog = player->transform();
  glm::vec3 here = dog.position();
  glm::vec3 goal = arrow->Target->position();

  // At the bag: stand still and pick it up.
  if (ui && UiRect::ShownOnScreen(ui->PickBagButton) && level->IsBagPickLevel) {
    TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, 0.0f);
    TouchAxes::SetAxis(world_, TouchAxes::kVertical, 0.0f);
    // The flag keeps the bot from pressing again while a pick-up is already under way.
    if (!player->IsPickingBag) Press("PickBagButton");
    return;
  }
  // Within reach of the criminal: attack when he is straight ahead.
  if (level->IsSuspiciousManGetLevel && level->CriminalTarget && ui && UiRect::ShownOnScreen(ui->AttackButton) &&
      !player->IsAttacking && !gm->IsBusted) {
    glm::vec3 to = level->CriminalTarget->transform.position() - here;
    to.y = 0.0f;
    float error = std::abs(WrapDegrees(Yaw(to) - Yaw(dog.forward())));
    // Both limits must hold: a criminal 2 units away and 15 degrees off is attacked, one 25
    // degrees off is not. There is no return here, so the dog goes on steering towards its goal in
    // the same frame.
    if (glm::length(to) <= kAttackReach && error <= kAttackCone) Press("AttackButton");
  }
  if (gm->IsBusted) {
    TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, 0.0f);
    TouchAxes::SetAxis(world_, TouchAxes::kVertical, 0.0f);
    return;
  }

  // Straight at the target, whatever stands between.
  if (options_.naive) {
    // Returns before the unstick and path code, so a naive bot never starts a reverse.
    Steer(goal, true);
    return;
  }

  // Unstick: when the dog has hardly moved for a while, back off turning.
  if (now - lastMoveCheck_ >= 1.0) {
    // Checked about once a second: moving less than half a unit since the last check counts as
    // stuck. The extra 0.5 s gives the dog time to get going after a reverse. One started at 10.0
    // ends at 10.6, so the check near 11.0 is passed over and the one near 12.0 can start another.
    if (glm::distance(here, lastPosition_) < 0.5f && now > reverseUntil_ + 0.5) {
      ++stuckCount_;
      reverseUntil_ = now + 0.6;
      // Odd tries turn one way and even tries the other, so a second try does not repeat the
      // first.
      reverseTurn_ = stuckCount_ % 2 ? 1.0f : -1.0f;
    }
    // Position and time are renewed whether or not a reverse began, so each check measures only
    // its own interval.
    lastPosition_ = here;
    lastMoveCheck_ = now;
  }

  NavMesh* mesh = NavigationSystem::Of(world_).MeshFor(player->gameObject()->scene());
  // The route is planned again every quarter second because the target may move. Without a mesh,
  // or with an empty path, the bot heads directly for the goal.
  if (mesh && now >= nextPlan_) {
    path_ = mesh->FindPath(here, goal);
    nextPlan_ = now + kReplanSeconds;
  }
  // Corners within 0.9 units on the ground are dropped as reached. The last point is kept, so a
  // path of one point or none marks the final stretch, where Steer is also asked to be precise.
  while (path_.size() > 1 && glm::distance(glm::vec3{here.x, 0, here.z},
                                           glm::vec3{path_.front().x, 0, path_.front().z}) < kCornerReached)
    path_.erase(path_.begin());
  glm::vec3 next = path_.empty() ? goal : path_.front();
  // The last stretch goes straight at a moving target.
  if (path_.size() <= 1) next = goal;
  Steer(next, path_.size() <= 1);
}

// An unknown mission returns early with played still false and a note. Otherwise the balance set
// here is overwritten by PlayLoaded with the one after the mission.
AutopilotReport MissionAutopilot::Play(int mission) {
  AutopilotReport report;
  report.mission = mission;
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->LevelsDataList.empty()) {
    world_.Step(options_.frameSeconds);  // lets a fresh progress object start
    gm = GameManager::Instance();
  }
  if (!gm || !gm->SelectLevelById(mission)) {
    report.note = "no such mission";
    return report;
  }
  report.balance = gm->Currency;
  if (!gm->SelectedDog) {
    // Dog ids count from 1 and the list from 0, so id 1 is entry 0. The first unlocked dog is
    // taken; if all are locked, none is chosen.
    for (int id = 1; id <= static_cast<int>(gm->DogsDataList.size()); ++id)
      if (!gm->DogsDataList[static_cast<std::size_t>(id - 1)].IsLocked) {
        gm->SelectDogById(id);
        break;
      }
  }
  // This refers into the progress data and is read again after the mission for the reward, so that
  // entry has to stay in place throughout.
  const LevelItem& item = *gm->SelectedLevel;
  world_.scenes().LoadScene(kGamePlaySceneName);
  world_.Step(options_.frameSeconds);
  PlayLoaded(report, item.TimeSeconds);
  // The reward comes from the level's data, not from comparing balances.
  report.reward = report.complete ? item.MaxReward : 0;
  return report;
}

// A plan time of 0 makes the next Think plan at once. lastMoveCheck_ is not touched here: both
// callers set it to the current time, so the first stuck check comes a full second later.
void MissionAutopilot::ResetSteering() {
  path_.clear();
  nextPlan_ = 0;
  tutorialSeen_ = -1;
  reverseUntil_ = 0;
  stuckCount_ = 0;
  TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, 0.0f);
  TouchAxes::SetAxis(world_, TouchAxes::kVertical, 0.0f);
}

void MissionAutopilot::Drive() {
  // The scene name is tested first, so a HUD counts only while the mission scene is the active
  // one.
  PlayUI* ui = world_.scenes().activeSceneName() == kGamePlaySceneName ? PlayUI::Instance() : nullptr;
  // The stored pointer is only compared, never followed, so it may outlast the HUD it came from.
  if (ui != drivenMission_) {
    // A new mission scene (or none): start over with a clear head.
    drivenMission_ = ui;
    drivenDecided_ = false;
    ResetSteering();
    lastMoveCheck_ = world_.time().real();
  }
  if (!ui || drivenDecided_) return;
  if (ui->outcome() != "none") {
    // Axes are released once, on the frame the outcome is noticed. After that the early return
    // above leaves them to the player until another HUD appears.
    drivenDecided_ = true;
    TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, 0.0f);
    TouchAxes::SetAxis(world_, TouchAxes::kVertical, 0.0f);
    return;
  }
  Think();
}

void MissionAutopilot::PlayLoaded(AutopilotReport& report, int timeSeconds) {
  ResetSteering();
  double start = world_.time().real();
  // A mission of 135 s with the default grace gives up after 171 s; the idle bot of Run, with 5 s
  // of grace, after 146 s.
  double limit = start + 6.0 + timeSeconds + options_.graceSeconds;
  lastMoveCheck_ = start;
  double decided = -1;
  while (world_.time().real() < limit) {
    Think();
    world_.Step(options_.frameSeconds);
    PlayUI* ui = PlayUI::Instance();
    if (!ui) break;
    // A failure ends the loop at once, whereas a completion keeps stepping so that the result can
    // be saved.
    if (ui->outcome() == "failed") break;
    if (ui->outcome() == "complete") {
      if (decided < 0) decided = world_.time().real();
      // The result is saved with the result panel, two seconds on.
      if (world_.time().real() - decided > PlayUI::kCompletePanelSeconds + 0.1) break;
    }
  }
  // Fetched again because the steps above may have removed or replaced these objects.
  PlayUI* ui = PlayUI::Instance();
  GameManager* gm = GameManager::Instance();
  report.played = true;
  report.complete = ui && ui->outcome() == "complete";
  report.decided = ui && ui->outcome() != "none";
  // MissionTime is what is left on the timer, so 135 s with 89 left gives 46 s used.
  report.seconds = ui ? timeSeconds - ui->MissionTime : 0;
  report.limit = timeSeconds;
  report.balance = gm ? gm->Currency : 0;
  TouchAxes::SetAxis(world_, TouchAxes::kHorizontal, 0.0f);
  TouchAxes::SetAxis(world_, TouchAxes::kVertical, 0.0f);
}

std::vector<AutopilotReport> MissionAutopilot::PlayAll() {
  std::vector<AutopilotReport> reports;
  for (int mission = 1; mission <= 15; ++mission) {
    GameManager* gm = GameManager::Instance();
    // The lock is read afresh for each mission, as completing the one before may have opened it.
    // Without a progress object or a matching entry, Play is still called and reports the reason
    // itself.
    if (gm && mission - 1 < static_cast<int>(gm->LevelsDataList.size()) &&
        gm->LevelsDataList[static_cast<std::size_t>(mission - 1)].IsLocked) {
      AutopilotReport locked;
      locked.mission = mission;
      locked.note = "locked";
      locked.balance = gm->Currency;
      reports.push_back(locked);
      continue;
    }
    reports.push_back(Play(mission));
  }
  return reports;
}

// The condition is tested before the clock, so one that already holds costs no frame and one that
// comes true on the last step still counts. It may act as well as test: TapWhenShown passes a tap
// that is tried each frame until it succeeds.
bool MissionAutopilot::WaitFor(const std::function<bool()>& done, double seconds) {
  double end = world_.time().real() + seconds;
  while (!done()) {
    if (world_.time().real() >= end) return false;
    world_.Step(options_.frameSeconds);
  }
  return true;
}

bool MissionAutopilot::TapControl(std::string_view op, const OpArg* arg) {
  UiSystem& ui = UiSystem::Of(world_);
  glm::vec2 screen = ui.screenSize();
  for (const UiDrawItem& item : ui.DrawList(world_)) {
    auto* button = item.object->GetComponent<UiButton>();
    if (!button || !button->Calls(op, arg)) continue;
    // The finger lands in the middle of the box: corners (100,40) and (300,80) give (200,60). If
    // that point is off screen or hits something else, the search moves on to the next matching
    // control.
    glm::vec2 centre = (item.screenBox.min + item.screenBox.max) * 0.5f;
    // Only where a finger can reach it: on the screen, and not covered.
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
    if (ui.HitTest(world_, centre) != button) continue;
    return button->Press();
  }
  return false;
}

// The argument is kept by pointer for the whole wait, so the caller's OpArg must live until this
// returns.
bool MissionAutopilot::TapWhenShown(std::string_view op, double seconds, const OpArg* arg) {
  return WaitFor([&] { return TapControl(op, arg); }, seconds);
}

bool MissionAutopilot::BuySecondDog() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->DogsDataList.size() < 2) return false;
  const DogItem& second = gm->DogsDataList[1];
  // A dog already owned or too dear gives false without a tap, so this can be called before every
  // mission.
  if (!second.IsLocked || gm->Currency < second.Price) return false;
  // The garage opens on the first dog; one step right shows the second.
  if (!TapWhenShown("OnRightArrowButtonClicked", 5.0)) return false;
  if (!TapWhenShown("OnBuyButtonYesClicked", 5.0)) return false;
  // Success is read from the lock itself, not from the tap having gone through.
  return !gm->DogsDataList[1].IsLocked;
}

std::vector<AutopilotReport> MissionAutopilot::PlayFromStart(int lastMission) {
  std::vector<AutopilotReport> reports;
  // Ends the run: `mission` not played for `why`, the later ones locked.
  auto stuck = [&](int mission, const std::string& why) {
    // A locked mission is the ordinary result of an earlier failure, so it is reported but not
    // logged as an error.
    if (why != "locked") Log::Error("autopilot: " + why);
    GameManager* gm = GameManager::Instance();
    // Every remaining mission gets a report, which keeps the total at lastMission. Stopping at 4
    // of 15 adds twelve: mission 4 with the reason and 5 to 15 as locked.
    for (int m = mission; m <= lastMission; ++m) {
      AutopilotReport r;
      r.mission = m;
      r.note = m == mission ? why : "locked";
      r.balance = gm ? gm->Currency : 0;
      reports.push_back(r);
    }
    return reports;
  };
  auto in = [&](const char* scene) { return [this, scene] { return world_.scenes().activeSceneName() == scene; }; };

  world_.scenes().LoadScene(kFirstScenePosition);
  world_.ApplyEndOfFrame();
  world_.Step(options_.frameSeconds);
  // A first run asks for consent; a later one goes straight on.
  TapWhenShown("AcceptPrivacy", 1.0);
  if (!WaitFor(in("MainMenu"), 15.0)) return stuck(1, "the menu did not open");
  if (!TapWhenShown("OnMainMenuPlayButtonClicked", 5.0)) return stuck(1, "no play control on the main menu");

  for (int mission = 1; mission <= lastMission; ++mission) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return stuck(mission, "no progress object");
    // On the dog panel now (after the main menu's play, or back from a mission).
    bool buying = BuySecondDog();
    if (!TapWhenShown("OnDogSelectionPlayClicked", 5.0)) return stuck(mission, "no play control on the dog panel");
    if (!gm->SelectedLevel || gm->SelectedLevel->Id != mission) {
      // The newest unlocked mission is preselected; another one is chosen on the grid.
      OpArg arg = mission;
      if (!TapWhenShown("OnLevelButtonClick", 3.0, &arg)) return stuck(mission, "mission not pressable on the grid");
    }
    if (!TapWhenShown("OnLevelSelectionPlayClicked", 5.0)) return stuck(mission, "no play control on the grid");
    if (!TapWhenShown("SwitchScene", 30.0)) return stuck(mission, "the loading window never let the mission in");
    if (!WaitFor(in(kGamePlaySceneName), 2.0)) return stuck(mission, "the mission scene did not open");
    // The progress object is looked up again after the scene change, and the time limit and reward
    // are copied out before play begins.
    gm = GameManager::Instance();
    AutopilotReport report;
    report.mission = gm && gm->SelectedLevel ? gm->SelectedLevel->Id : mission;
    int timeSeconds = gm && gm->SelectedLevel ? gm->SelectedLevel->TimeSeconds : 0;
    int reward = gm && gm->SelectedLevel ? gm->SelectedLevel->MaxReward : 0;
    if (buying && gm && gm->SelectedDog) Log::Info("autopilot: mission " + std::to_string(report.mission) +
                                                   " with the bought " + gm->SelectedDog->Name);
    PlayLoaded(report, timeSeconds);
    report.reward = report.complete ? reward : 0;
    reports.push_back(report);
    // A failed mission leaves the next ones locked.
    if (!report.complete) return mission == lastMission ? reports : stuck(mission + 1, "locked");
    if (mission == lastMission) break;
    // The result panel (or the rate-us pop-up over it) offers next; a rate-us
    // pop-up that still asks for stars is put off with its later control.
    auto next = [this] {
      // Both taps are tried in each frame, but only the one on next ends the wait, so a missing
      // pop-up does no harm.
      TapControl("OnLaterClick", nullptr);
      return TapControl("OnNextLevelClick", nullptr);
    };
    if (!WaitFor(next, 10.0)) return stuck(mission + 1, "no next control after the mission");
    if (!TapWhenShown("SwitchScene", 30.0)) return stuck(mission + 1, "the loading window never let the menu in");
    if (!WaitFor(in("MainMenu"), 2.0)) return stuck(mission + 1, "the menu did not open after the mission");
  }
  return reports;
}

namespace {

// A fresh world on `dataFolder` (a temporary one when empty, removed after),
// the bot's `play` in it, then one line a report and the count; 0 only when
// every mission asked for was completed.
int PlayInFreshWorld(const GameHooks& hooks, const std::string& dataFolder, uint64_t seed, std::ostream& out,
                     const std::function<std::vector<AutopilotReport>(World&)>& play) {
  std::string folder = dataFolder.empty() ? MakeTempFolder("houndline-autoplay-") : dataFolder;
  if (dataFolder.empty()) MarkThrowawayFolder(folder);
  int complete = 0, asked = 0;
  std::string difficulty;
  {
    // The inner block destroys the world, and its hold on the storage, before the folder is
    // removed below.
    WorldOptions wo;
    wo.dataFolder = folder;
    wo.storage = SqlitePreferenceStorage();
    wo.seed = seed;
    World world(wo);
    if (hooks.install) hooks.install(world);
    std::vector<AutopilotReport> reports = play(world);
    for (const AutopilotReport& r : reports) {
      out << r.Line() << "\n";
      out.flush();
      ++asked;
      if (r.complete) ++complete;
    }
    // The difficulty figures are given only for a full set of fifteen reports, including those of
    // missions not played.
    if (reports.size() == 15) difficulty = DifficultyLine(reports);
    world.Quit();
  }
  if (dataFolder.empty()) {
    RemoveFolder(folder);
    MarkThrowawayFolder(folder, false);
  }
  out << complete << " of " << asked << " missions complete\n";
  if (!difficulty.empty()) out << difficulty << "\n";
  // The second test keeps a run without any reports from counting as a success.
  return complete == asked && asked > 0 ? 0 : 1;
}

}  // namespace

int MissionAutopilot::Run(const GameHooks& hooks, const std::string& dataFolder, uint64_t seed, int mission,
                          Style style, std::ostream& out) {
  bool idle = style == Style::kIdle;
  return PlayInFreshWorld(hooks, dataFolder, seed, out, [&](World& world) {
    if (hooks.createLongLived) hooks.createLongLived(world);
    // Applying the end of frame and stepping once gives the long-lived objects a chance to start
    // before the bot looks for the progress object.
    world.ApplyEndOfFrame();
    world.Step(1.0 / 60.0);
    Options options;
    options.idle = idle;
    options.naive = style == Style::kNaive;
    // Nothing to wait for when the tutorial is never skipped.
    if (idle) options.graceSeconds = 5.0;
    MissionAutopilot bot(world, options);
    std::vector<AutopilotReport> reports;
    // With mission 0, idle and naive bots call Play for each mission and so pass over the lock
    // check in PlayAll, which the player style goes through.
    if (mission == 0 && style != Style::kPlayer) {
      // Nothing unlocks for an idle or a naive player: every mission is tried.
      for (int m = 1; m <= 15; ++m) reports.push_back(bot.Play(m));
    } else if (mission == 0) {
      reports = bot.PlayAll();
    } else {
      reports.push_back(bot.Play(mission));
    }
    return reports;
  });
}

// The long-lived objects hook is not called here, since PlayFromStart begins at the start-up
// scene. A mission of 3 plays 1 to 3, not the third alone.
int MissionAutopilot::RunFromStart(const GameHooks& hooks, const std::string& dataFolder, uint64_t seed, int mission,
                                   std::ostream& out) {
  return PlayInFreshWorld(hooks, dataFolder, seed, out, [&](World& world) {
    MissionAutopilot bot(world, Options{});
    return bot.PlayFromStart(mission == 0 ? 15 : mission);
  });
}

}  // namespace hl
