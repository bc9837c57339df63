// The scenario runner as a tester uses it: scripts over the demo scene,
// printed values, failed expectations and refused lines.
#include "platform/runner/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/GameSetup.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/runner/PhysicsRunnerCommands.h"
#include "platform/runner/ServiceRunnerCommands.h"
#include "platform/services/Services.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/MinimapOverlay.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Drives whole scripts through the scenario runner and compares the exit status, output and error
// text that come back in a RunResult. Status 0 means the script went through, 1 a failed
// expectation and 2 a refused line. RunScript plays the app's own scenes; RunProbe puts a start
// line before the script and plays a small scene around a probe component with known operations
// and values. ExpectAccepted and ExpectRefused build on RunProbe, so many tests are tables of
// lines with their exact text. Each run builds a new runner, so a case starts from the scene as
// built.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// A component with operations of several typed parameters, operations
// that return values, and fields that reference UI elements and objects.
class RunnerProbe : public Component {
  HL_COMPONENT(RunnerProbe)
 public:
  int from = 0;
  float to = 0;
  std::string label;
  bool loud = false;
  // BuildProbeScene points these at live elements. A script that reads one gets the element's
  // state, such as its text or slider value, and not its name.
  UiText* Caption = nullptr;
  UiSlider* Volume = nullptr;
  UiImage* Bar = nullptr;
  UiButton* Ok = nullptr;
  GameObject* Panel = nullptr;
  // Left unassigned by BuildProbeScene, so that a null reference has a readout to test.
  UiText* Unset = nullptr;

  // The parameters differ in type, so a swapped or wrongly converted argument shows up in the
  // fields afterwards.
  void SetRange(int f, float t) { from = f, to = t; }
  void SetLabel(const std::string& text, bool l) { label = text, loud = l; }
  std::string FormatTime(int seconds) const {
    char buf[32];
    // Minutes do not roll over into hours. For 150 seconds, 150 / 60 is 2 and 150 % 60 is 30,
    // which gives "02:30".
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
  }
  // Adds one log line with a fixed prefix, which the log expectations then search for.
  void Say(std::string text) { Log::Info("RunnerProbe: " + text); }
  // Binds the names scripts may call. The parameter names listed here reach the refusal messages,
  // as in "SetRange(int from, float to)"; Say is bound without them, so its message reads
  // "Say(string)".
  void Describe(OpBinder& b) override {
    b.Op("SetRange", &RunnerProbe::SetRange, {"from", "to"});
    b.Op("SetLabel", &RunnerProbe::SetLabel, {"text", "loud"});
    b.Op("FormatTime", &RunnerProbe::FormatTime, {"seconds"});
    b.Op("Say", &RunnerProbe::Say);
    // A lambda is called just like a bound member: the word 3 becomes a float and `get call`
    // prints 1.5.
    b.Func("Half", [](float x) { return x / 2; });
    // Hands the text back unchanged, which shows whether a quoted argument came through the parser
    // whole.
    b.Func("Echo", [](std::string text) { return text; }, {"text"});
  }
  // Publishes the fields under the names that `get` and `expect` use. A name not listed here is
  // refused as an unknown field.
  void Inspect(Inspector& in) override {
    in.Field("from", from);
    in.Field("to", to);
    in.Field("label", label);
    in.Field("loud", loud);
    in.Field("Caption", Caption);
    in.Field("Volume", Volume);
    in.Field("Bar", Bar);
    in.Field("Ok", Ok);
    in.Field("Panel", Panel);
    in.Field("Unset", Unset);
  }
};

// Two levels with a probe each; only the second is active, as in the
// mission scene. The active probe references one UI element of each kind.
void BuildProbeScene(SceneBuild& build) {
  // The step holds build by reference, so build must still be alive when the step runs.
  build.Step([&build] {
    Scene& s = build.scene();
    GameObject* level1 = s.CreateObject("Level1");
    GameObject* hidden = s.CreateObject("Probe", level1);
    // This probe holds 1 and the active one holds 2, so the value a script reads tells which of
    // the two it reached.
    hidden->AddComponent<RunnerProbe>()->from = 1;
    hidden->AddComponent<MinimapMarker>();
    // With this level off, a bare class or object name finds the probe under Level2, and this one
    // is reached through its path.
    level1->SetActive(false);
    GameObject* level2 = s.CreateObject("Level2");
    GameObject* probeObject = s.CreateObject("Probe", level2);
    // A quarter turn about y points the probe's forward along +x, which the check on `forward`
    // relies on.
    probeObject->transform.SetEulerAngles({0, 90, 0});
    probeObject->AddComponent<MinimapMarker>();
    auto* probe = probeObject->AddComponent<RunnerProbe>();
    probe->from = 2;
    GameObject* dog = s.CreateObject("Dog");
    // The map is centred on the dog, ten units from the probe at the origin. With a world radius
    // of 20 the marker lands at 10 / 20, so minimap.Probe reads (0, 0.5), inside the rim. With the
    // dog at z = -100 the distance passes the radius, and the marker is held at (0, 1) with rim
    // true.
    dog->transform.SetPosition({0, 0, -10});
    auto* map = s.CreateObject("Minimap")->AddComponent<MinimapOverlay>();
    map->SetTarget(&dog->transform);
    map->rotateWithTarget = false;
    map->worldRadius = 20;
    probe->Caption = s.CreateObject("Caption")->AddComponent<UiText>();
    probe->Caption->text = "2000 xp";
    probe->Volume = s.CreateObject("Volume")->AddComponent<UiSlider>();
    probe->Volume->SetValue(0.25f);
    probe->Bar = s.CreateObject("Bar")->AddComponent<UiImage>();
    probe->Bar->SetFillAmount(0.5f);
    probe->Ok = s.CreateObject("Ok")->AddComponent<UiButton>();
    probe->Ok->interactable = false;
    probe->Panel = s.CreateObject("Panel");
    probe->Panel->transform.localScale = glm::vec3(0.5f);
    // Inactive as well as scaled, so the readout of an object reference has both parts to show:
    // "Panel: inactive, scale (0.5, 0.5, 0.5)".
    probe->Panel->SetActive(false);
  });
}

// Two shared extensions bring commands such as slide and place, and the third adds one just for
// these tests. Only one scene is registered, and that is the one RunProbe's bare start line opens.
GameHooks ProbeHooks() {
  GameHooks hooks;
  hooks.install = [](World& world) {
    InstallServices(world);
    world.scenes().Register("Probe", 0, BuildProbeScene);
  };
  hooks.extensions = {ExtendRunnerWithServices, ExtendRunnerWithPhysics, [](ScenarioRunner& runner) {
    // A command that prints before it finds fault with its argument.
    runner.AddCommand("half", {{"half WORD", "prints, then checks its argument"}},
                      [](ScenarioRunner&, const std::vector<std::string>& a, std::ostream& out) {
                        // This text must be dropped when the line is refused: ExpectRefused wants
                        // empty output for a bare `half`.
                        out << "half-way\n";
                        // The count includes the command word, so one argument makes 2. The 2 in
                        // the error is the status the run ends with.
                        if (a.size() != 2) throw ScenarioError{2, "half WORD"};
                      });
  }};
  return hooks;
}

// The streams are turned into strings only after Run returns, so the result holds what was printed
// even when a line ended the run early.
RunResult RunWith(GameHooks hooks, const std::string& script) {
  ScenarioRunner runner(std::move(hooks), {});
  std::istringstream in(script);
  std::ostringstream out, err;
  int status = runner.Run(in, out, err);
  return {status, out.str(), err.str()};
}

RunResult RunProbe(const std::string& script) { return RunWith(ProbeHooks(), "start\n" + script); }

// Adds no start line, so messages number the lines just as the script has them. The fixed default
// seed keeps runs repeatable.
RunResult RunScript(const std::string& script, uint64_t seed = 1) {
  ScenarioRunner runner(MakeGameHooks(), {.dataFolder = "", .seed = seed});
  std::istringstream in(script);
  std::ostringstream out, err;
  int status = runner.Run(in, out, err);
  return {status, out.str(), err.str()};
}

// Floats print in a short readable form: 0.1f gives 0.1 and not its long binary expansion, and
// 1.0f drops the point. Strings are quoted and escaped, alone or inside a list, while an object
// prints as its bare name.
TEST(ScenarioRunnerTest, ValuesPrintByTheFormattingRules) {
  struct Case {
    Value value;
    const char* printed;
  };
  const Case cases[] = {
      {Value(3), "3"},
      {Value(-12), "-12"},
      {Value(0.1f), "0.1"},
      {Value(2.5f), "2.5"},
      {Value(1.0f), "1"},
      {Value(true), "true"},
      {Value("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\""},
      {Value(nullptr), "null"},
      {Value(glm::vec3(1.0f, 0.5f, -2.0f)), "(1, 0.5, -2)"},
      {Value(std::vector<std::string>{"a", "b\"c"}), "[\"a\", \"b\\\"c\"]"},
      {Value(std::vector<std::string>{}), "[]"},
      {Value::Object("Dog1"), "Dog1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.printed);
}

// The quotes that hold an argument together are dropped from the result, a run of spaces separates
// like a single one, and \" inside quotes gives a plain quote mark.
TEST(ScenarioRunnerTest, TokenizerKeepsQuotedArgumentsWhole) {
  EXPECT_EQ(ScenarioRunner::Tokenize("pref set Name string \"two words\""),
            (std::vector<std::string>{"pref", "set", "Name", "string", "two words"}));
  EXPECT_EQ(ScenarioRunner::Tokenize("  call   A.B   7 "), (std::vector<std::string>{"call", "A.B", "7"}));
  EXPECT_EQ(ScenarioRunner::Tokenize("log \"a \\\"q\\\" b\""), (std::vector<std::string>{"log", "a \"q\" b"}));
}

// A run's own folder goes when the run ends, so its stores skip the disk
// flushes; a folder the caller gave keeps them, and so does a path that
// only shares the folder's name as a prefix.
TEST(ScenarioRunnerTest, OnlyTheRunsOwnFolderSkipsDiskFlushes) {
  // Declared outside the block because the path is asked about again once the runner is gone.
  std::string own;
  {
    ScenarioRunner runner(MakeGameHooks(), {});
    own = runner.dataFolder();
    EXPECT_FALSE(NeedsDiskSync(own + "/preferences.sqlite"));
    EXPECT_TRUE(NeedsDiskSync(own + "-other/preferences.sqlite"));
  }
  // The end of the runner must also end the exemption; if it lingered, a later store at the same
  // path would go without its flushes.
  EXPECT_TRUE(NeedsDiskSync(own + "/preferences.sqlite"));
  std::string given = MakeTempFolder("hl-runner-given-");
  {
    ScenarioRunner runner(MakeGameHooks(), {.dataFolder = given});
    EXPECT_TRUE(NeedsDiskSync(given + "/preferences.sqlite"));
  }
  // A given folder stays the caller's to delete, and this happens after the runner's block has
  // ended.
  RemoveFolder(given);
}

// After 2.5 seconds the beacon has 2 ticks and 125 physics steps, which is 50 steps a second. The
// clock is matched by a pattern on its first digits, so small rounding further along does not
// matter. Ticks is read again three seconds after Stop and must still be 2.
TEST(ScenarioRunnerTest, DemoScriptQueriesTheWorldItSteps) {
  RunResult r = RunScript(R"(# a comment, then a blank line

start EngineDemo
expect scene = "EngineDemo"
advance 2.5
expect DemoBeacon.Ticks = 2
expect DemoBeacon.PhysicsSteps = 125
expect time.now ~ ^2\.5
call DemoBeacon.Stop
advance 3
get DemoBeacon.Ticks
expect log "DemoBeacon: tick 2"
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("DemoBeacon.Ticks = 2\n"), std::string::npos) << r.out;
}

TEST(ScenarioRunnerTest, FailedExpectationPrintsItsLineAndEndsWithStatusOne) {
  RunResult r = RunScript("start EngineDemo\nadvance 1.5\nexpect DemoBeacon.Ticks = 5\nexpect DemoBeacon.Ticks = 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("expect failed: line 3: DemoBeacon.Ticks = 1, wanted 5"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("line 4"), std::string::npos) << "a passing expectation prints nothing";
}

TEST(ScenarioRunnerTest, RefusedLinesEndTheRunWithStatusTwo) {
  const char* refused[] = {
      "jump 3",                        // unknown command
      "get Nobody.Field",              // no such component
      "get DemoBeacon.NoSuchField",    // no such field
      "advance soon",                  // bad argument
      "call DemoBeacon.NoSuchOp",      // no such operation
      "start NoSuchScene",             // no such scene
      "pref set K int notanumber",     // bad value
      "expect DemoBeacon.Ticks",       // no comparison
  };
  for (const char* line : refused) {
    RunResult r = RunScript(std::string("start EngineDemo\nadvance 0.1\n") + line + "\nexpect scene = \"x\"\n");
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_NE(r.err.find("line 3:"), std::string::npos) << line << ": " << r.err;
    EXPECT_EQ(r.out.find("expect failed"), std::string::npos) << "the run stops at the refused line: " << line;
  }
}

// Covers one value of each type. Each relaunch forces the reads to come from what was stored, and
// the second one checks that a deletion is stored too: the key then reads as the bare word absent.
TEST(ScenarioRunnerTest, PreferencesSurviveARelaunchThroughTheStore) {
  RunResult r = RunScript(R"(pref set Coins int 250
pref set Volume float 0.75
pref set Name string "Rex the dog"
relaunch
expect pref Coins = 250
expect pref Volume = 0.75
expect pref Name = "Rex the dog"
pref delete Coins
relaunch
expect pref Coins = absent
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The two outputs are compared with each other and not with fixed text, so the test holds whatever
// numbers the demo gives. It breaks as soon as a run draws on anything that differs between runs
// besides the seed.
TEST(ScenarioRunnerTest, SameSeedGivesTheSameRun) {
  const char* script = "start EngineDemo\nadvance 4\nget frame\nget DemoBeacon.Blinks\nget @Lamp.active\n";
  EXPECT_EQ(RunScript(script, 7).out, RunScript(script, 7).out);
}

// Lines that are accepted, each with what it prints (after `start`).
struct Accepted {
  const char* line;
  // The whole output, compared exactly; a line that should print nothing has an empty string here.
  const char* printed;
};

// Text in `before` runs ahead of the case and must end in a newline, or its last line would merge
// with the case's line. What it prints counts towards the compared output.
void ExpectAccepted(const Accepted& c, const std::string& before = "") {
  RunResult r = RunProbe(before + c.line + "\n");
  EXPECT_EQ(r.status, 0) << c.line << ": " << r.err << r.out;
  EXPECT_EQ(r.out, c.printed) << c.line;
}

// Lines that are refused, each with its message.
struct Refused {
  std::string line;
  // Holds the text alone; ExpectRefused adds the "line N: " in front and the newline at the end.
  std::string message;
};

void ExpectRefused(const Refused& c, const std::string& before = "") {
  RunResult r = RunProbe(before + c.line + "\n");
  int lineNumber = 2 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  EXPECT_EQ(r.status, 2) << c.line;
  EXPECT_EQ(r.err, "line " + std::to_string(lineNumber) + ": " + c.message + "\n") << c.line;
  EXPECT_EQ(r.out, "") << "a refused line prints nothing: " << c.line;
}

TEST(ScenarioRunnerTest, CallPassesTypedArgumentsInDeclaredOrder) {
  const Accepted cases[] = {
      {"call RunnerProbe.SetRange 7 2.5\nget RunnerProbe.from\nget RunnerProbe.to",
       "RunnerProbe.from = 7\nRunnerProbe.to = 2.5\n"},
      {"call RunnerProbe.SetRange -3 4\nget RunnerProbe.to", "RunnerProbe.to = 4\n"},
      {"call RunnerProbe.SetLabel \"two words\" true\nget RunnerProbe.label\nget RunnerProbe.loud",
       "RunnerProbe.label = \"two words\"\nRunnerProbe.loud = true\n"},
      {"call RunnerProbe.SetLabel bare false\nget RunnerProbe.label", "RunnerProbe.label = \"bare\"\n"},
      {"call RunnerProbe.SetLabel \"caf\\u00e9 \\ud83d\\ude00\" false\nget RunnerProbe.label",
       "RunnerProbe.label = \"caf\u00e9 \U0001F600\"\n"},
      {"call RunnerProbe.SetLabel \"7\" false\nget RunnerProbe.label", "RunnerProbe.label = \"7\"\n"},
      // The path form reaches the inactive level's probe.
      {"call @Level1/Probe.RunnerProbe.SetRange 5 1\nget @Level1/Probe.RunnerProbe.from\nget RunnerProbe.from",
       "@Level1/Probe.RunnerProbe.from = 5\nRunnerProbe.from = 2\n"},
  };
  for (const Accepted& c : cases) ExpectAccepted(c);

  // Once the operation is found, a message quotes its signature and counts arguments from 1. A
  // quoted "7" is refused for an int because quotes mark a string. Numbers that parse can still be
  // out of range: 99999999999 is above 2147483647, and 1e39 is above the largest float, about
  // 3.4e38.
  const Refused refused[] = {
      {"call RunnerProbe.SetRange 7",
       "RunnerProbe.SetRange(int from, float to) takes 2 arguments, got 1"},
      {"call RunnerProbe.SetRange 7 2 9",
       "RunnerProbe.SetRange(int from, float to) takes 2 arguments, got 3"},
      {"call RunnerProbe.SetRange 7.5 2",
       "RunnerProbe.SetRange(int from, float to): argument 1 (from): \"7.5\" is not an int"},
      {"call RunnerProbe.SetRange \"7\" 2",
       "RunnerProbe.SetRange(int from, float to): argument 1 (from) wants an int, got the string \"7\""},
      {"call RunnerProbe.SetRange 99999999999 2",
       "RunnerProbe.SetRange(int from, float to): argument 1 (from): 99999999999 is out of range for an int "
       "(-2147483648 to 2147483647)"},
      {"call RunnerProbe.SetRange 1 1e39",
       "RunnerProbe.SetRange(int from, float to): argument 2 (to): 1e39 is out of range for a float"},
      {"call RunnerProbe.SetRange 1 nan", "RunnerProbe.SetRange(int from, float to): argument 2 (to): \"nan\" is not a number"},
      {"call RunnerProbe.SetLabel x yes",
       "RunnerProbe.SetLabel(string text, bool loud): argument 2 (loud): \"yes\" is not a bool (true or false)"},
      {"call RunnerProbe.Say", "RunnerProbe.Say(string) takes 1 argument, got 0"},
      {"call RunnerProbe.Nothing", "RunnerProbe has no operation Nothing"},
      {"call Nobody.SetRange 1 2", "no live component of class Nobody"},
      {"call SetRange", "call Class.Operation [ARG ...] or call @OBJECT.Class.Operation [ARG ...]"},
      {"call @Level1/Probe.Nobody.SetRange 1 2", "object \"Level1/Probe\" has no Nobody"},
      {"call @Level9/Probe.RunnerProbe.SetRange 1 2", "no object named \"Level9\""},
  };
  for (const Refused& c : refused) ExpectRefused(c);
}

TEST(ScenarioRunnerTest, GetCallPrintsWhatTheOperationReturns) {
  // The label before the equals sign repeats the call as written. Patterns are matched against the
  // printed form, quote marks included: 61 seconds prints as "01:01" in quotes, so the pattern
  // starts with ^" before the digits.
  const Accepted cases[] = {
      {"get call RunnerProbe.FormatTime 150", "call RunnerProbe.FormatTime 150 = \"02:30\"\n"},
      {"get call RunnerProbe.Half 3", "call RunnerProbe.Half 3 = 1.5\n"},
      {"expect call RunnerProbe.FormatTime 59 = \"00:59\"", ""},
      {"expect call RunnerProbe.FormatTime 61 ~ ^\"01:", ""},
      // A quoted argument may hold what separates the expected value.
      {"expect call RunnerProbe.Echo \"a = b ~ c\" = \"a = b ~ c\"", ""},
  };
  for (const Accepted& c : cases) ExpectAccepted(c);
  // An operation that returns something shows its result type in the signature, as in "-> string".
  // SetRange returns nothing, so it can be called but not read.
  const Refused refused[] = {
      {"get call RunnerProbe.SetRange 1 2", "RunnerProbe.SetRange(int from, float to) returns nothing to get"},
      {"get call RunnerProbe.FormatTime", "RunnerProbe.FormatTime(int seconds) -> string takes 1 argument, got 0"},
      {"get call RunnerProbe.FormatTime soon",
       "RunnerProbe.FormatTime(int seconds) -> string: argument 1 (seconds): \"soon\" is not an int"},
  };
  for (const Refused& c : refused) ExpectRefused(c);
}

TEST(ScenarioRunnerTest, LogAbsenceAndCountLookSinceTheStartOrTheLastLog) {
  struct Case {
    const char* script;
    int status;
    const char* printed;
  };
  // A text matches any part of a line, so "RunnerProbe: a" counts both a and ab and gives 2. The
  // last row shows that plain `expect log` ignores the window: after `log` the count is 0, yet the
  // line is still found.
  const Case cases[] = {
      {"call RunnerProbe.Say hello\nexpect no log \"RunnerProbe: bye\"", 0, ""},
      {"call RunnerProbe.Say hello\nexpect no log \"RunnerProbe: hel\"", 1,
       "expect failed: line 3: log \"RunnerProbe: hel\" appeared 1 time, wanted none\n"},
      // `log` moves the window on: the line it showed no longer counts.
      {"call RunnerProbe.Say hello\nlog\nexpect no log \"RunnerProbe: hello\"", 0, "[info] RunnerProbe: hello\n"},
      {"call RunnerProbe.Say a\ncall RunnerProbe.Say ab\nexpect count log \"RunnerProbe: a\" = 2", 0, ""},
      {"call RunnerProbe.Say a\nexpect count log \"RunnerProbe: a\" = 0", 1,
       "expect failed: line 3: count log \"RunnerProbe: a\" = 1, wanted 0\n"},
      {"call RunnerProbe.Say a\nlog\nexpect count log \"RunnerProbe: a\" = 0\nexpect log \"RunnerProbe: a\"", 0,
       "[info] RunnerProbe: a\n"},
  };
  for (const Case& c : cases) {
    RunResult r = RunProbe(std::string(c.script) + "\n");
    EXPECT_EQ(r.status, c.status) << c.script << r.err;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
  // The text needs quotes even when it is a single word. A count must be zero or more, so -1 is
  // refused although it is a valid integer.
  const Refused refused[] = {
      {"expect no log hello", "expect no log \"TEXT\": the text must be quoted"},
      {"expect no log \"a\" extra", "expect no log \"TEXT\": unexpected extra"},
      {"expect count log \"a\"", "expect count log \"TEXT\" = N"},
      {"expect count log \"a\" = many", "expect count log \"TEXT\" = N: \"many\" is not a count"},
      {"expect count log \"a\" = -1", "expect count log \"TEXT\" = N: -1 is not a count"},
      {"expect no log \"a\\q\"", "bad escape \\q in a quoted string"},
  };
  for (const Refused& c : refused) ExpectRefused(c);
}

// The expected values are those BuildProbeScene gave the elements: text for a caption, value for a
// slider, fill for an image, pressable or not for a button. The slide then shows that the field is
// read from the live slider, since it was built at 0.25.
TEST(ScenarioRunnerTest, FieldsThatReferenceElementsReadAsTheirState) {
  ExpectAccepted({"get RunnerProbe.Caption\nget RunnerProbe.Volume\nget RunnerProbe.Bar\nget RunnerProbe.Ok\n"
                  "get RunnerProbe.Panel\nget RunnerProbe.Unset",
                  "RunnerProbe.Caption = \"2000 xp\"\n"
                  "RunnerProbe.Volume = 0.25\n"
                  "RunnerProbe.Bar = 0.5\n"
                  "RunnerProbe.Ok = false\n"
                  "RunnerProbe.Panel = Panel: inactive, scale (0.5, 0.5, 0.5)\n"
                  "RunnerProbe.Unset = null\n"});
  // The readout follows the element.
  ExpectAccepted({"slide Volume 0.75\nget RunnerProbe.Volume", "RunnerProbe.Volume = 0.75\n"});
}

TEST(ScenarioRunnerTest, ObjectPathsReachEveryLevelsObjects) {
  // The marker under Level1 sits on an inactive object, so it is left out of minimap.markers and
  // reads as null. That differs from the dog, which has no marker at all and is refused in the
  // table below.
  const Accepted cases[] = {
      {"get @Probe.active", "@Probe.active = true\n"},  // the active one of the name
      {"get @Level1/Probe.active", "@Level1/Probe.active = false\n"},
      {"get @Level1/Probe.RunnerProbe.from", "@Level1/Probe.RunnerProbe.from = 1\n"},
      {"get @Level2/Probe.RunnerProbe.from", "@Level2/Probe.RunnerProbe.from = 2\n"},
      {"get @Level2/Probe.rotation", "@Level2/Probe.rotation = (0, 90, 0)\n"},
      {"place @Level1/Probe 1 2 3\nget @Level1/Probe.position", "@Level1/Probe.position = (1, 2, 3)\n"},
      {"get minimap.markers\nget minimap.Probe\nget minimap.Level2/Probe.rim",
       "minimap.markers = [\"Probe\"]\nminimap.Probe = (0, 0.5)\nminimap.Level2/Probe.rim = false\n"},
      {"place Dog 0 0 -100\nget minimap.Probe\nget minimap.Probe.rim",
       "minimap.Probe = (0, 1)\nminimap.Probe.rim = true\n"},
      {"get minimap.Level1/Probe", "minimap.Level1/Probe = null\n"},
  };
  for (const Accepted& c : cases) ExpectAccepted(c);
  // Checked in pieces because the turn goes through floating-point trigonometry: z may come out as
  // a tiny number instead of an exact 0, so only the start of x and the whole of y are compared.
  RunResult forward = RunProbe("get @Level2/Probe.forward\n");
  EXPECT_EQ(forward.status, 0) << forward.err;
  EXPECT_NE(forward.out.find("@Level2/Probe.forward = (1"), std::string::npos) << forward.out;  // turned to +x
  EXPECT_NE(forward.out.find(", 0, "), std::string::npos) << forward.out;

  // A path needs a name before its first slash, so "/Probe" is malformed, not merely absent. The
  // place command has limits of its own: 3e38 would fit in a float but is far beyond 100000.
  const Refused refused[] = {
      {"get @Level1/Nobody.active", "no object at \"Level1/Nobody\""},
      {"get @Level9/Probe.active", "no object named \"Level9\""},
      {"get @Level1/Probe.Nobody.from", "object \"Level1/Probe\" has no Nobody"},
      {"get @Level1/Probe.RunnerProbe.nothing", "RunnerProbe has no field nothing"},
      {"get @Level1/Probe.RunnerProbe", "want @Level1/Probe.RunnerProbe.FIELD"},
      {"get @Level1/Probe.weight", "unknown object property \"weight\""},
      {"place @/Probe 1 2 3", "bad object path \"/Probe\" (want NAME or NAME/CHILD/...)"},
      {"place Probe 0 3e38 0", "place Y: 3e38 is out of range (-100000 to 100000)"},
      {"get minimap.Dog", "minimap.Dog: \"Dog\" has no minimap marker"},
  };
  for (const Refused& c : refused) ExpectRefused(c);
}

// Setting a preference only marks the store dirty. The explicit save clears that mark and raises
// the count from 0 to 1, so a set that saved on its own would fail here.
TEST(ScenarioRunnerTest, StoreReadoutsShowUnsavedChangesAndSaves) {
  ExpectAccepted({"get prefs.saves\npref set K int 1\nget prefs.dirty\npref save\nget prefs.dirty\nget prefs.saves",
                  "prefs.saves = 0\nprefs.dirty = true\nprefs.dirty = false\nprefs.saves = 1\n"});
}

TEST(ScenarioRunnerTest, OutOfRangeNumbersBadEscapesAndWrongCountsAreRefusedLines) {
  // Messages repeat a number as typed, so 1e6 is not rewritten. 1e400 is too large for a double
  // but still counts as a number out of range, whereas inf is treated as a word that is not a
  // number. The command name and the argument's label lead the message when a command's own limit
  // is broken.
  const Refused refused[] = {
      {"frames 99999999999", "frames N: 99999999999 is out of range (0 to 5184000)"},
      {"frames -1", "frames N: -1 is out of range (0 to 5184000)"},
      {"advance 1e400", "advance SECONDS: 1e400 is out of range (0 to 86400)"},
      {"advance 1e6", "advance SECONDS: 1e6 is out of range (0 to 86400)"},
      {"axes 1e99 0", "axes H: 1e99 is out of range (-1 to 1)"},
      {"axes 0 inf", "axes V: \"inf\" is not a number"},
      {"pref set K int 99999999999", "99999999999 is out of range for an int (-2147483648 to 2147483647)"},
      {"pref set K float 1e39", "1e39 is out of range for a float"},
      {"get \"\\uZZZZ\"", "bad escape \\uZZZZ: want four hex digits"},
      {"pref set K string \"\\u12\"", "bad escape \\u12\": want four hex digits"},
      {"pref set K string \"\\ud800\"", "bad escape \\ud800: a high surrogate without its low half"},
      {"pref set K string \"open", "unterminated string in: pref set K string \"open"},
      {"expect RunnerProbe.label ~ (", "bad pattern (: missing ): ("},
      {"half", "half WORD"},  // printed "half-way" before refusing
      {"advance", "advance SECONDS: want one number, got 0 arguments"},
      {"axes 0.5", "axes H V: want two numbers, got 1 argument"},
      {"key home", "key: unknown key \"home\" (the only key is back)"},
  };
  for (const Refused& c : refused) ExpectRefused(c);
}

TEST(ScenarioRunnerTest, HugeAndOddInputIsRefusedWithoutACrash) {
  // Far more digits than an int, a float or a double can hold, so each numeric argument built from
  // it must end in a refusal.
  const std::string digits(100000, '9');
  // The long fraction carries an exponent that does not fit in a signed 64-bit integer. The
  // pattern rows are first unbalanced, then balanced but 50000 levels deep, and both must be
  // refused. The length 21 keeps the zero byte inside the string; without it the text would end at
  // "get Runner". The last row holds bytes that are not valid UTF-8.
  const std::string lines[] = {
      "frames " + digits,
      "advance " + digits,
      "advance 0." + std::string(100000, '0') + "1e99999999999999999999",
      "axes " + digits + " 0",
      "pref set K int " + digits,
      "pref set K float -" + digits,
      "call RunnerProbe.SetRange " + digits + " 1",
      "get call RunnerProbe.FormatTime " + digits,
      "expect count log \"x\" = " + digits,
      "start Probe mission " + digits,
      "expect RunnerProbe.label ~ " + std::string(100000, '('),
      "expect RunnerProbe.label ~ " + std::string(50000, '(') + std::string(50000, ')'),
      "get \"" + std::string(100000, '\\'),
      "get @" + std::string(100000, '/'),
      "get @" + std::string(100000, '.'),
      "call @" + std::string(100000, '.'),
      "get " + std::string(100000, '@'),
      std::string("get Runner\0Probe.from", 21),
      "get RunnerProbe.\xff\xfe",
  };
  for (const std::string& line : lines) {
    RunResult r = RunProbe(line + "\n");
    EXPECT_EQ(r.status, 2) << line.substr(0, 60);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the line number.
    EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << line.substr(0, 60) << ": " << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 400u) << "messages shorten long tokens: " << r.err.substr(0, 200);
    EXPECT_EQ(r.out, "");
  }
  // Deep but valid patterns and a quoted string of many escapes still work.
  std::string deep = std::string(1000, '(') + "xp" + std::string(1000, ')');
  std::string escapes;
  // Each escape decodes to the letter A, so 20000 escapes must equal the 20000 letters in the
  // expectation below.
  for (int i = 0; i < 20000; ++i) escapes += "\\u0041";
  // The joined string is a temporary that lives until the end of this statement, so the pointer
  // into it is valid during the call. Keeping the row in a variable first would leave that pointer
  // dangling.
  ExpectAccepted({("expect RunnerProbe.Caption ~ " + deep).c_str(), ""});
  // The nested repeat can cost a backtracking matcher exponential time on a long run of x. The
  // caption "2000 xp" matches through the second alternative.
  ExpectAccepted({"expect RunnerProbe.Caption ~ (x+x+)+y|xp", ""});
  RunResult r = RunProbe("pref set K string \"" + escapes + "\"\nexpect pref K = \"" + std::string(20000, 'A') + "\"\n");
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 200);
}

}  // namespace
}  // namespace hl
