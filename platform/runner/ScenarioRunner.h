// The scenario runner: drives a fresh world from a script, one command a
// line, as a tester would drive the game, and checks what it sees.
//
//   start [SCENE [mission N] [dog N]]     advance SECONDS      frames N
//   call Class.Operation [ARG]            key back             axes H V
//   pref set KEY int|float|string VALUE   pref get KEY         pref save
//   pref delete KEY                       setting NAME VALUE   relaunch
//   get TARGET                            log
//   expect TARGET = VALUE | expect TARGET ~ REGEX | expect log "TEXT"
//
// Targets: Class.Field, @Object.property, time.scale, time.now, time.real,
// scene, frame, and whatever the game's subsystems add. A query prints
// "TARGET = VALUE". A failed expect prints
// "expect failed: line N: TARGET = ACTUAL, wanted VALUE" and the run ends
// with status 1; an unknown command or target ends it at once with status 2.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/core/World.h"

namespace hl {

class ScenarioRunner;

// What the game plugs into the runner.
struct GameHooks {
  // Registers scenes, settings and systems on a new world.
  std::function<void(World&)> install;
  // Creates the long-lived objects (for `start SCENE`).
  std::function<void(World&)> createLongLived;
  // Sets the chosen mission or dog (1-based); false when not possible.
  std::function<bool(World&, int)> selectMission;
  std::function<bool(World&, int)> selectDog;
  // Adds the subsystems' runner commands, targets and object properties.
  std::function<void(ScenarioRunner&)> extend;
};

class ScenarioError {
 public:
  int status;
  std::string message;
};

class ScenarioRunner {
 public:
  struct Options {
    std::string dataFolder;  // empty: a fresh temporary folder, removed after
    uint64_t seed = 1;
    // The desktop front end runs its world as not headless (background
    // scene builds are polled instead of joined).
    bool headless = true;
  };

  ScenarioRunner(GameHooks hooks, Options options);
  ~ScenarioRunner();

  // Runs a whole script; returns the exit status (0, 1 or 2).
  int Run(std::istream& script, std::ostream& out, std::ostream& err);
  // Runs one line (for tests); throws ScenarioError for status 2.
  void RunLine(const std::string& line, int lineNumber, std::ostream& out);
  int failures() const { return failures_; }

  World& world() { return *world_; }
  const std::string& dataFolder() const { return dataFolder_; }

  // Extension points. A command gets its arguments (quoted ones unquoted);
  // it throws ScenarioError on misuse.
  using Command = std::function<void(ScenarioRunner&, const std::vector<std::string>& args, std::ostream& out)>;
  void AddCommand(const std::string& name, Command command);
  // A target resolver answers for targets it knows, else returns nullopt.
  using Target = std::function<std::optional<Value>(ScenarioRunner&, const std::string& target)>;
  void AddTarget(Target target);
  using ObjectProperty = std::function<std::optional<Value>(GameObject&)>;
  void AddObjectProperty(const std::string& name, ObjectProperty property);

  // The printed form of a target, or ScenarioError (status 2).
  std::string Query(const std::string& target);
  // Steps frames of 1/60 s until `seconds` of real time have passed.
  void Advance(double seconds);

  static std::vector<std::string> Tokenize(const std::string& line);
  static OpArg ParseArg(const std::string& text, OpArgType wanted);

 private:
  void NewWorld();
  void Start(const std::vector<std::string>& args);
  void Expect(const std::string& rest, int lineNumber, std::ostream& out);
  void Pref(const std::vector<std::string>& args, std::ostream& out);
  std::string PrefText(const std::string& key);

  GameHooks hooks_;
  Options options_;
  std::string dataFolder_;
  bool ownsFolder_ = false;
  std::unique_ptr<World> world_;
  std::map<std::string, Command> commands_;
  std::vector<Target> targets_;
  std::map<std::string, ObjectProperty> properties_;
  std::size_t logStart_ = 0;
  std::size_t logShown_ = 0;
  int failures_ = 0;
};

}  // namespace hl
