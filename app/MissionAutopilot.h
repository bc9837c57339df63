// A player bot that plays a mission as a person would, through the touch
// axes and the HUD's buttons only: it skips the tutorial, follows the arrow
// along the navigation mesh, attacks when the criminal is within reach,
// and picks the bag up and brings it to the officer. An idle bot touches
// nothing, which is how a player who does nothing fares; a naive bot walks
// straight at the arrow's target without the navigation mesh, which is how
// far a level gives in to a player who never looks for a way round. From a first start
// it also goes through the consent panel, the menus and the loading window
// by tapping the controls on screen, as a finger would.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Operations.h"

namespace hl {

class World;
class GameObject;
struct GameHooks;

struct AutopilotReport {
  int mission = 0;
  bool complete = false;
  bool played = false;   // false when the mission could not be started
  bool decided = false;  // an outcome was reached (an idle tutorial has none)
  int seconds = 0;       // timer seconds used (the mission's time taken)
  int limit = 0;         // the mission's time limit in seconds
  int reward = 0;
  int balance = 0;
  std::string note;      // why a mission was not played

  // "mission 4: complete in 37 s, reward 300 xp, balance 900 xp"; "failed"
  // or "unfinished" in place of "complete"
  std::string Line() const;
};

// "median time 46 s of 135 s (34 %), 15 of 15 complete": the median of the
// completed missions' times taken and of their time limits, and its share;
// empty when none was completed.
std::string DifficultyLine(const std::vector<AutopilotReport>& reports);

class MissionAutopilot {
 public:
  // How the bot plays: as a player who finds the way, as one who touches
  // nothing, or as one who walks straight at the target.
  enum class Style { kPlayer, kIdle, kNaive };

  struct Options {
    bool idle = false;
    bool naive = false;  // no navigation mesh and no backing off walls
    double frameSeconds = 1.0 / 60.0;
    // After this much real time past the mission's limit the bot gives up
    // (a mission whose timer never started, such as an idle tutorial).
    double graceSeconds = 30.0;
  };

  // The world must carry a started progress object (GameManager).
  explicit MissionAutopilot(World& world);
  MissionAutopilot(World& world, Options options);

  // Chooses the mission (and the first unlocked dog when none is chosen),
  // loads the mission scene and plays until the outcome, waiting for the
  // result to be saved after a completion.
  AutopilotReport Play(int mission);
  // Missions 1 to 15 in order on the same progress; each next one must have
  // been unlocked by the one before.
  std::vector<AutopilotReport> PlayAll();
  // From the start-up scene through the controls only: accepts consent,
  // presses play in the menu and on the dog panel, takes the preselected
  // mission, continues from the loading window, plays, presses next, and so
  // on for missions 1 to `lastMission`. Buys the second dog once the balance
  // allows and plays the next mission with it. A mission that fails leaves
  // the later ones locked.
  std::vector<AutopilotReport> PlayFromStart(int lastMission);

  // One decision for the frame about to run, for a bot inside a live frame
  // loop (the page's autopilot): plays the mission scene while one runs,
  // from its start to its outcome, and touches nothing elsewhere, so the
  // menus and the result panel stay the player's.
  void Drive();

  // A fresh world on `dataFolder` (a temporary one when empty) with the
  // game installed; plays `mission` (0: all fifteen in order; an idle or a
  // naive bot tries every one, as nothing unlocks for it), prints one line
  // per mission and the count complete, and for all fifteen the difficulty
  // figures (see DifficultyLine). Exit status 0 only when every
  // mission asked for was completed.
  static int Run(const GameHooks& hooks, const std::string& dataFolder, uint64_t seed, int mission, Style style,
                 std::ostream& out);
  // The same from a first start (see PlayFromStart); `mission` 0 plays all
  // fifteen, N plays 1 to N, each printed.
  static int RunFromStart(const GameHooks& hooks, const std::string& dataFolder, uint64_t seed, int mission,
                          std::ostream& out);

 private:
  void Think();
  void ResetSteering();
  // Plays the mission scene just loaded until its outcome is saved.
  void PlayLoaded(AutopilotReport& report, int timeSeconds);
  // Taps the centre of a control on screen that calls `op` (with `arg`),
  // when the tap reaches it; false when no such control can be tapped now.
  bool TapControl(std::string_view op, const OpArg* arg = nullptr);
  // Steps frames until `done` holds or `seconds` of real time have passed.
  bool WaitFor(const std::function<bool()>& done, double seconds);
  bool TapWhenShown(std::string_view op, double seconds, const OpArg* arg = nullptr);
  // On the dog panel: brings the second dog in, buys and keeps it shown.
  bool BuySecondDog();
  void Steer(glm::vec3 goal, bool precise);
  bool Press(const char* button);

  World& world_;
  Options options_;
  std::vector<glm::vec3> path_;
  double nextPlan_ = 0;
  double tutorialSeen_ = -1;
  double lastMoveCheck_ = 0;
  glm::vec3 lastPosition_{0.0f};
  double reverseUntil_ = 0;
  float reverseTurn_ = 1.0f;
  int stuckCount_ = 0;
  const void* drivenMission_ = nullptr;  // the mission HUD that Drive plays
  bool drivenDecided_ = false;
};

}  // namespace hl
