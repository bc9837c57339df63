// The scenario runner: drives a fresh world from a script, one command a
// line, as a tester would drive the game, and checks what it sees.
//
// Every command, readout and object property, the built-in ones and those
// the game's subsystems add, is registered with a one-line description of
// each form; `houndline run --list` prints them (DescribeBuiltIns has the
// built-in ones).
//
// In a setting's VALUE, {here} stands for the script file's folder (so a
// scenario can point an address at a file beside it: file://{here}/data/x).
//
// OP is Class.Operation (the first live component of that class, an active
// one before an inactive one) or @PATH.Class.Operation (that component of
// the object at PATH). Its arguments follow in declared order: ints,
// floats, bools (true, false) and strings (quoted, or a bare word); a wrong
// count or type is refused with the operation's signature.
//
// A field that references a scene object reads as
// "NAME: active|inactive, scale (x, y, z)"; one that references a UI element
// reads as its state (a label's text, a slider's value, an image's fill,
// whether a button is pressable).
//
// PATH is a name (the first active object of that name, else the first of
// that name) or NAME/CHILD/... (for example Level4/Criminal: the child
// Criminal of the first object named Level4 that has one).
//
// Numbers must be in range for what they set (ints 32-bit, floats finite;
// frames and advance at most a day, axes within -1..1); strings take JSON
// escapes. `expect no log` and `expect count log` look at the log lines
// since the start of the run or since the last `log`; `expect log` at the
// whole run.
//
// A query prints "TARGET = VALUE". A failed expect prints
// "expect failed: line N: TARGET = ACTUAL, wanted VALUE" and the run ends
// with status 1; an unknown command or target, or a malformed or out-of-range
// argument, ends it at once with status 2 and "line N: WHY" on the error
// stream. A refused line prints nothing else.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"

namespace hl {

class ScenarioRunner;

// One form of a runner entry as a script line uses it, and what it does.
struct RunnerHelp {
  std::string form;         // "ads fill NETWORK FORMAT yes|no|RATE", "mission.timer"
  std::string description;  // one line
};

struct RunnerCatalogueEntry {
  enum class Kind { Command, Readout, ObjectProperty };
  Kind kind;
  RunnerHelp help;
};

// A subsystem's additions to the runner: its commands, readouts and object
// properties, registered through the runner's Add... forms.
using RunnerExtension = void (*)(ScenarioRunner&);

// What the game plugs into the runner.
struct GameHooks {
  // Registers scenes, settings and systems on a new world.
  std::function<void(World&)> install;
  // Creates the long-lived objects (for `start SCENE`).
  std::function<void(World&)> createLongLived;
  // Sets the chosen mission or dog (1-based); false when not possible.
  std::function<bool(World&, int)> selectMission;
  std::function<bool(World&, int)> selectDog;
  // The subsystems' runner commands, readouts and object properties.
  std::vector<RunnerExtension> extensions;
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
    // The folder of the script file, for `{here}` in setting values; empty
    // for a script read from standard input.
    std::string scriptFolder;
  };

  ScenarioRunner(GameHooks hooks, Options options);
  ~ScenarioRunner();

  // A longer line is refused with its number; reading stops there.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

  // Runs a whole script; returns the exit status (0, 1 or 2).
  int Run(std::istream& script, std::ostream& out, std::ostream& err);
  // Runs one line (for tests); throws ScenarioError for status 2.
  void RunLine(const std::string& line, int lineNumber, std::ostream& out);
  int failures() const { return failures_; }

  World& world() { return *world_; }
  const std::string& dataFolder() const { return dataFolder_; }

  // Extension points, one form for all: what a subsystem adds comes with
  // its forms, each described in one line, which `houndline run --list`
  // prints. A command gets its arguments (quoted ones unquoted); it throws
  // ScenarioError on misuse.
  using Command = std::function<void(ScenarioRunner&, const std::vector<std::string>& args, std::ostream& out)>;
  void AddCommand(const std::string& name, std::vector<RunnerHelp> forms, Command command);
  // A readout resolver answers for the targets it knows (`forms` says which),
  // else returns nullopt.
  using Target = std::function<std::optional<Value>(ScenarioRunner&, const std::string& target)>;
  void AddReadouts(std::vector<RunnerHelp> forms, Target target);
  using ObjectProperty = std::function<std::optional<Value>(GameObject&)>;
  void AddObjectProperty(const std::string& name, std::string description, ObjectProperty property);

  // Every command, readout and object property (the built-in ones first),
  // and the world's settings, one described form a line.
  const std::vector<RunnerCatalogueEntry>& Catalogue() const { return catalogue_; }
  void PrintCatalogue(std::ostream& out);

  // The printed form of a target, or ScenarioError (status 2).
  std::string Query(const std::string& target);
  // The object at a path (see above; a leading '@' is allowed), or
  // ScenarioError naming what is missing.
  GameObject* FindObject(const std::string& path);
  // The first live component of a class (active ones first), or nullptr.
  Component* FindComponent(const std::string& typeName);
  // Steps frames of 1/60 s until `seconds` of real time have passed.
  void Advance(double seconds);

  static std::vector<std::string> Tokenize(const std::string& line);
  // A token and whether it was quoted.
  struct Token {
    std::string text;
    bool quoted = false;
  };
  static std::vector<Token> TokenizeQuoted(const std::string& line);
  // Parses an argument of the wanted type (ints 32-bit, floats finite, bools
  // true or false); throws ScenarioError saying why not.
  static OpArg ParseArg(const std::string& text, OpArgType wanted);
  // A finite number within [min, max], else ScenarioError naming `what`.
  static double ParseNumber(const std::string& text, double min, double max, const std::string& what);

 private:
  void NewWorld();
  void Execute(const std::string& line, int lineNumber, std::ostream& out);
  void Start(const std::vector<std::string>& args);
  void Expect(const std::string& rest, int lineNumber, std::ostream& out);
  void ExpectLog(const std::string& rest, int lineNumber, std::ostream& out);
  std::size_t CountLog(const std::string& text, std::size_t since) const;
  // Calls OP with the argument tokens; returns what it returned.
  Value Call(const std::vector<Token>& tokens, bool wantResult);
  std::optional<std::string> ObjectTarget(const std::string& target);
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
  std::vector<RunnerCatalogueEntry> catalogue_;
  void Describe(RunnerCatalogueEntry::Kind kind, std::vector<RunnerHelp> forms);
  void DescribeBuiltIns();
  std::size_t logStart_ = 0;
  std::size_t logShown_ = 0;
  int failures_ = 0;
};

}  // namespace hl
