// Scenario runner: parsing, the built-in commands and targets.
#include "platform/runner/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/runner/TextPattern.h"
#include "platform/storage/PreferenceBackendSqlite.h"

namespace hl {
namespace {

// Runs a scenario script against a simulated game world, one line at a time. Run passes each line
// through RunLine to Execute, which handles expect, get and call from the untokenised text, then
// the other built-ins, then commands added by extensions. Refuse throws a ScenarioError that ends
// the run, while a failed expect only raises failures_ and lets the script go on. Values are
// compared and printed as the text that Query returns. A relaunch replaces world_, so no pointer
// into the world may be kept from one line to the next.
std::string Count(std::size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// A day of game time: longer steps are a typo, and would hold the run for
// hours.
constexpr double kMaxAdvanceSeconds = 86400.0;
// The same day counted in frames, 5184000, which fits the int that StepFrames is given.
constexpr int kMaxFrames = 86400 * 60;

// Status 2 marks a line that could not be carried out, as against 1 for failed expectations. Being
// noreturn lets functions such as FindObject end in a refusal without a return value.
[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

// Long tokens are shortened in messages.
std::string Shown(const std::string& text) {
  // A token of 50 bytes shows as its first 40 followed by "... (50 characters)"; one of exactly 40
  // is shown whole.
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return text;
  return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " characters)";
}

// A range bound as a tester writes it: whole numbers in full.
std::string Bound(double v) {
  // Below 1e15 a whole double is exact and fits int64_t, so the cast loses nothing: 86400.0 prints
  // as 86400.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
  return FormatDouble(v);
}

// Compares with ASCII digits directly, so neither the locale nor a negative char matters, as they
// would with std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the form only: "+5" passes, while "", "-" and "1.5" do not. Whether the number fits is
// left to ToInt64 and its caller.
bool IsInt(std::string_view s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (!IsDigit(s[i])) return false;
  return true;
}

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
bool IsFloat(std::string_view s) {
  std::size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++intDigits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++fracDigits;
  }
  // One digit on either side of the dot is enough: "5." and ".5" pass, "." and "+" fail. This also
  // turns away "inf" and "nan", which std::from_chars would accept.
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  // Anything left over, as the x in "1.5x", makes the whole token invalid.
  return i == n;
}

// The value of a well-formed number; nullopt when it does not fit a double.
std::optional<double> ToDouble(std::string_view s) {
  // std::from_chars takes no leading plus, so it is dropped. Callers run IsFloat first; without
  // that check "+-5" would be read as -5.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // "1e999" is well formed but overflows, so from_chars reports an error and the caller can say
  // "out of range" instead of "not a number".
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int64_t> ToInt64(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Carriage returns are stripped too, so scripts with Windows line ends work. Text of blanks alone
// gives an empty string.
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at s[i]; refused otherwise.
unsigned ReadHex4(const std::string& s, std::size_t i) {
  // i may equal s.size(), where substr still gives an empty string, but must not lie beyond it.
  // Both calls in Unquote keep to this.
  if (i + 4 > s.size()) Refuse("bad escape \\u" + Shown(s.substr(i)) + ": want four hex digits");
  unsigned code = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    int d = HexDigit(s[k]);
    if (d < 0) Refuse("bad escape \\u" + s.substr(i, 4) + ": want four hex digits");
    // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 14, then 14 * 16 + 9 =
    // 233.
    code = code * 16 + static_cast<unsigned>(d);
  }
  return code;
}

// Picks one to four bytes by the size of the code point: 0xE9 becomes C3 A9. Surrogates must not
// get here; Unquote combines or refuses them first, and its largest pair gives 0x10FFFF, which
// fits four bytes.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads a double-quoted token with JSON escapes starting at s[i] == '"'.
std::string Unquote(const std::string& s, std::size_t& i) {
  std::string out;
  ++i;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character leaves i at the end, so the check after the loop reports
    // an unterminated string.
    if (i >= s.size()) break;
    char e = s[i++];
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'u': {
        unsigned code = ReadHex4(s, i);
        i += 4;
        // i already stands past the four digits, hence i - 4 in the messages. A low half is valid
        // only straight after a high one, where the branch below consumes it.
        if (code >= 0xDC00 && code <= 0xDFFF) Refuse("bad escape \\u" + s.substr(i - 4, 4) + ": a lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
          if (i + 2 > s.size() || s[i] != '\\' || s[i + 1] != 'u')
            Refuse("bad escape \\u" + s.substr(i - 4, 4) + ": a high surrogate without its low half");
          unsigned low = ReadHex4(s, i + 2);
          if (low < 0xDC00 || low > 0xDFFF)
            Refuse("bad escape \\u" + s.substr(i - 4, 4) + "\\u" + s.substr(i + 2, 4) + ": not a surrogate pair");
          // Skips the low half: a backslash, the u and four digits.
          i += 6;
          // Each half carries ten bits. For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        break;
      }
      default: Refuse(std::string("bad escape \\") + e + " in a quoted string");
    }
  }
  if (i >= s.size()) Refuse("unterminated string in: " + Shown(s));
  // i now stands just past the closing quote, which is where TokenizeQuoted and ExpectLog continue
  // reading.
  ++i;
  return out;
}

// The position of `sep` in `s` outside double-quoted parts, or npos.
std::size_t FindUnquoted(const std::string& s, const std::string& sep) {
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      // Skips the escaped character, so \" does not end the quoted part. In `call A.B "x = y" = 1`
      // the search for " = " therefore finds the second one.
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (s.compare(i, sep.size(), sep) == 0) {
      return i;
    }
  }
  return std::string::npos;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

std::string ArticleFor(OpArgType t) { return t == OpArgType::Int ? "an " : "a "; }

}  // namespace

ScenarioRunner::ScenarioRunner(GameHooks hooks, Options options) : hooks_(std::move(hooks)), options_(options) {
  if (options_.dataFolder.empty()) {
    // Only a folder made here is removed by the destructor; one given in the options stays, with
    // what the run stored in it.
    dataFolder_ = MakeTempFolder("houndline-run-");
    ownsFolder_ = true;
    // Removed when the run ends: its stores need not wait for the disk.
    MarkThrowawayFolder(dataFolder_);
  } else {
    dataFolder_ = options_.dataFolder;
    EnsureFolder(dataFolder_);
  }
  // Both marks are taken before the world exists, so log lines written while it is made and
  // installed count for the log expectations and are printed by the first log command.
  logStart_ = Log::NextSequence();
  logShown_ = logStart_;
  DescribeBuiltIns();
  NewWorld();
  // Extensions come last: the world is there for them to use, and their entries follow the
  // built-in ones in the catalogue. They run once per runner, not once per world, so their
  // callbacks should reach the world through the runner they are given.
  for (RunnerExtension extend : hooks_.extensions) extend(*this);
}

// Holds help text only. The behaviour is in Execute, Query and ObjectTarget, so a new built-in
// needs an entry here and a branch there.
void ScenarioRunner::DescribeBuiltIns() {
  using K = RunnerCatalogueEntry::Kind;
  Describe(K::Command, {
      {"start", "loads the scene at build position 0, as the application starts"},
      {"start SCENE [mission N] [dog N]", "makes the long-lived objects, chooses mission and dog (1-based), loads SCENE"},
      {"advance SECONDS", "steps frames of 1/60 s until SECONDS of real time have passed (at most a day)"},
      {"frames N", "steps N frames of 1/60 s"},
      {"call OP [ARG ...]", "runs Class.Operation (or @PATH.Class.Operation) with arguments in declared order"},
      {"key back", "presses the device back key (read in the next frame)"},
      {"axes H V", "sets the touch axes Horizontal and Vertical (-1 to 1)"},
      {"pref set KEY int|float|string VALUE", "stores a preference value (not saved until a save)"},
      {"pref get KEY", "prints the stored value, or absent"},
      {"pref save", "saves the preference store"},
      {"pref delete KEY", "deletes a preference key"},
      {"setting NAME VALUE", "changes a setting for the rest of the run (see Settings; {here} is the script's folder)"},
      {"relaunch", "quits (saving at quit) and starts again on the same data folder"},
      {"get TARGET", "prints \"TARGET = VALUE\" (see Readouts)"},
      {"log", "prints the log lines since the start or the last log"},
      {"expect TARGET = VALUE", "checks a readout; a mismatch fails the run (status 1)"},
      {"expect TARGET ~ PATTERN", "checks a readout against an RE2 pattern"},
      {"expect log \"TEXT\"", "checks that a log line of the run contains TEXT"},
      {"expect no log \"TEXT\"", "checks that no log line since the start or the last log contains TEXT"},
      {"expect count log \"TEXT\" = N", "checks how many log lines since the start or the last log contain TEXT"},
      {"expect pref KEY = VALUE", "checks a stored preference (as pref get prints it)"},
  });
  Describe(K::Readout, {
      {"Class.Field", "a field of the first live component of that class (an active one first)"},
      {"@PATH.PROPERTY", "a property of the object at PATH (see Object properties)"},
      {"@PATH.Class.Field", "a field of that object's component"},
      {"call OP [ARG ...]", "what the operation returns"},
      {"pref KEY", "a stored value, or absent"},
      {"prefs.dirty", "whether the store has unsaved changes"},
      {"prefs.saves", "how many saves the store committed"},
      {"time.scale", "what the scaled clock runs at (0 under a full-screen ad)"},
      {"time.asked", "the time scale the game asked for last"},
      {"time.now", "the scaled clock in seconds"},
      {"time.real", "the real clock in seconds"},
      {"frame", "the frame count"},
      {"scene", "the active scene's name"},
  });
  Describe(K::ObjectProperty, {
      {"active", "whether the object is active in the hierarchy"},
      {"scale", "its local scale"},
      {"position", "its world position"},
      {"rotation", "its rotation as Euler degrees"},
      {"forward", "its forward direction"},
      {"tag", "its tag"},
  });
}

void ScenarioRunner::Describe(RunnerCatalogueEntry::Kind kind, std::vector<RunnerHelp> forms) {
  HL_ASSERT(!forms.empty(), "a runner entry needs at least one described form");
  for (RunnerHelp& h : forms) {
    // PrintCatalogue gives each form one row, so a line break in the description would upset the
    // columns.
    HL_ASSERT(!h.form.empty() && !h.description.empty() && h.description.find('\n') == std::string::npos,
              "a runner form needs a one-line description");
    catalogue_.push_back({kind, std::move(h)});
  }
}

// Needs a live world, because the settings and their help come from its Application.
void ScenarioRunner::PrintCatalogue(std::ostream& out) {
  using K = RunnerCatalogueEntry::Kind;
  // Two passes: the first collects the rows and the widest form, the second pads to it plus two
  // spaces. With a widest form of 13, "log" is followed by 13 - 3 + 2 = 12 spaces. The row
  // pointers hold because nothing is added to catalogue_ meanwhile.
  auto section = [&](K kind, const char* title) {
    std::vector<const RunnerHelp*> rows;
    std::size_t width = 0;
    for (const auto& e : catalogue_)
      if (e.kind == kind) rows.push_back(&e.help), width = std::max(width, e.help.form.size());
    out << title << "\n";
    for (const RunnerHelp* h : rows)
      out << "  " << h->form << std::string(width - h->form.size() + 2, ' ') << h->description << "\n";
  };
  section(K::Command, "Commands:");
  out << "\n";
  section(K::Readout, "Readouts (get TARGET, expect TARGET = VALUE):");
  out << "\n";
  section(K::ObjectProperty, "Object properties (get @PATH.PROPERTY):");
  out << "\n";
  Application& app = world_->app();
  std::vector<std::string> names = app.SettingNames();
  std::size_t width = 0;
  for (const auto& n : names) width = std::max(width, n.size());
  out << "Settings (setting NAME VALUE):\n";
  for (const auto& n : names) {
    std::string help = app.SettingHelp(n);
    out << "  " << n << std::string(width - n.size() + 2, ' ') << (help.empty() ? "-" : help) << "\n";
  }
}

ScenarioRunner::~ScenarioRunner() {
  // The world must go first, as its stores use the data folder that is removed next.
  world_.reset();
  if (ownsFolder_) {
    RemoveFolder(dataFolder_);
    // The mark is lifted only after the folder has been removed, so it covers the removal too.
    MarkThrowawayFolder(dataFolder_, false);
  }
}

// Used for the first launch and for each relaunch. Seed, folder and install hook are the same each
// time, so what carries over between launches is what the data folder holds.
void ScenarioRunner::NewWorld() {
  // The old world is destroyed before the new one is built, so two worlds never have the same data
  // folder open at once.
  world_.reset();
  WorldOptions wo;
  wo.dataFolder = dataFolder_;
  wo.storage = SqlitePreferenceStorage();
  wo.seed = options_.seed;
  wo.headless = options_.headless;
  world_ = std::make_unique<World>(wo);
  if (hooks_.install) hooks_.install(*world_);
}

// Registering a name again replaces its handler but leaves the earlier help rows. Execute tries
// its built-in names first, so a command added under one of those would not be reached.
void ScenarioRunner::AddCommand(const std::string& name, std::vector<RunnerHelp> forms, Command command) {
  // For "ray" the forms "ray" and "ray X Y Z" pass, but "rays" does not.
  for (const RunnerHelp& h : forms)
    HL_ASSERT(h.form == name || h.form.rfind(name + " ", 0) == 0, "a command's forms begin with its name");
  Describe(RunnerCatalogueEntry::Kind::Command, std::move(forms));
  commands_[name] = std::move(command);
}
// Targets are asked in the order they were added and before most built-in readouts, so a callback
// must return nullopt for each name it does not own or it hides the ones after it.
void ScenarioRunner::AddReadouts(std::vector<RunnerHelp> forms, Target target) {
  Describe(RunnerCatalogueEntry::Kind::Readout, std::move(forms));
  targets_.push_back(std::move(target));
}
// ObjectTarget tests its built-in names before this table, so a property added as "position" would
// not be asked.
void ScenarioRunner::AddObjectProperty(const std::string& name, std::string description, ObjectProperty property) {
  Describe(RunnerCatalogueEntry::Kind::ObjectProperty, {{name, std::move(description)}});
  properties_[name] = std::move(property);
}

// Splits at whitespace and records which tokens were quoted, so Call can tell "5" from 5. A quote
// opens a string only at the start of a token: a"b stays one bare token, while "a"b gives two. An
// empty quoted string is still a token.
std::vector<ScenarioRunner::Token> ScenarioRunner::TokenizeQuoted(const std::string& line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      out.push_back({Unquote(line, i), true});
    } else {
      std::size_t b = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      out.push_back({line.substr(b, i - b), false});
    }
  }
  return out;
}

// Drops the quoted flag, so commands that use this treat "5" and 5 alike.
std::vector<std::string> ScenarioRunner::Tokenize(const std::string& line) {
  std::vector<std::string> out;
  for (Token& t : TokenizeQuoted(line)) out.push_back(std::move(t.text));
  return out;
}

// The result holds the alternative that belongs to the wanted type, which is why callers may
// std::get it without a check. Unfit text is refused, not converted.
OpArg ScenarioRunner::ParseArg(const std::string& text, OpArgType wanted) {
  switch (wanted) {
    case OpArgType::None: return {};
    case OpArgType::Int: {
      // Form and range are checked apart for the sake of the message: 1.5 "is not an int", while
      // 99999999999 "is out of range".
      if (!IsInt(text)) Refuse("\"" + Shown(text) + "\" is not an int");
      auto v = ToInt64(text);
      if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        Refuse(Shown(text) + " is out of range for an int (-2147483648 to 2147483647)");
      return static_cast<int>(*v);
    }
    case OpArgType::Float: {
      if (!IsFloat(text)) Refuse("\"" + Shown(text) + "\" is not a number");
      auto v = ToDouble(text);
      // The limit is tested on the double, before the cast, since narrowing a value beyond float's
      // range is undefined. 1e39 is refused here.
      if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) Refuse(Shown(text) + " is out of range for a float");
      return static_cast<float>(*v);
    }
    case OpArgType::String: return text;
    case OpArgType::Bool:
      // Only these two spellings count; 1, True and yes are refused.
      if (text == "true") return true;
      if (text == "false") return false;
      Refuse("\"" + Shown(text) + "\" is not a bool (true or false)");
  }
  return {};
}

// Both bounds are allowed values. `what` opens the message: "axes H: 2 is out of range (-1 to 1)".
double ScenarioRunner::ParseNumber(const std::string& text, double min, double max, const std::string& what) {
  if (!IsFloat(text)) Refuse(what + ": \"" + Shown(text) + "\" is not a number");
  auto v = ToDouble(text);
  if (!v || *v < min || *v > max)
    Refuse(what + ": " + Shown(text) + " is out of range (" + Bound(min) + " to " + Bound(max) + ")");
  return *v;
}

void ScenarioRunner::Advance(double seconds) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // as well.
  if (!(seconds >= 0) || seconds > kMaxAdvanceSeconds) Refuse("advance: bad duration");
  // Rounds up to whole frames: 1.5 gives 90 and 0.01 gives 1. The small subtraction keeps a
  // product that lands a hair above a whole number from costing an extra frame; 0 still gives no
  // frame.
  long frames = static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
  for (long i = 0; i < frames; ++i) world_->Step(1.0 / 60.0);
}

Component* ScenarioRunner::FindComponent(const std::string& typeName) {
  // An active one first: the mission scene has one instance per level and
  // only the played level's is active.
  for (Component* c : world_->FindObjectsOfType<Component>())
    if (c->TypeName() == typeName) return c;
  // May be null when no such component lives; both callers refuse then.
  return world_->FindComponentByTypeName(typeName);
}

// Takes the path with or without the leading @. It returns an object or throws, never null, so
// callers use the result unchecked.
GameObject* ScenarioRunner::FindObject(const std::string& rawPath) {
  std::string path = !rawPath.empty() && rawPath[0] == '@' ? rawPath.substr(1) : rawPath;
  if (path.empty()) Refuse("empty object path");
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  if (first.empty()) Refuse("bad object path \"" + Shown(path) + "\" (want NAME or NAME/CHILD/...)");
  // The first inactive match is only remembered: an active object later in the list with the same
  // path is preferred to it.
  GameObject* fallback = nullptr;
  bool rootFound = false;
  for (auto& owned : world_->objects()) {
    GameObject* o = owned.get();
    if (o->destroyed() || o->name != first) continue;
    // Objects of a scene that is not yet activated or is already unloading are passed over, so a
    // name does not resolve to one from the wrong side of a scene change.
    if (!o->scene() || !o->scene()->activated() || o->scene()->unloading()) continue;
    rootFound = true;
    // For "Yard/Gate/Lock" the object named Yard is asked for "Gate/Lock". If it has no such
    // child, the search goes on to the next object named Yard.
    GameObject* at = slash == std::string::npos ? o : o->FindPath(std::string_view(path).substr(slash + 1));
    if (!at || at->destroyed()) continue;
    if (at->activeInHierarchy()) return at;
    if (!fallback) fallback = at;
  }
  if (fallback) return fallback;
  // rootFound separates a wrong first name from a wrong path below an existing one.
  if (!rootFound) Refuse("no object named \"" + Shown(first) + "\"");
  Refuse("no object at \"" + Shown(path) + "\"");
}

std::optional<std::string> ScenarioRunner::ObjectTarget(const std::string& target) {
  // @PATH.property or @PATH.Class.Field; object names may hold dots, so the
  // longest object path that resolves wins.
  auto dot = target.rfind('.');
  // The @ is at 0, so a dot below 2 would leave the object name empty.
  if (dot == std::string::npos || dot < 2) Refuse("bad object target " + Shown(target) + " (want @Object.property)");
  std::string objectPath = target.substr(1, dot - 1), prop = target.substr(dot + 1);
  GameObject* o = nullptr;
  std::string componentClass;
  try {
    // Takes "@A.B.c" first as property c of an object named "A.B". If there is none, it becomes
    // field c of component B on object A. These are the only two splits tried.
    o = FindObject(objectPath);
  } catch (const ScenarioError&) {
    auto inner = objectPath.rfind('.');
    // Without an inner dot there is no second reading, so the first error, which names the full
    // path, is passed on.
    if (inner == std::string::npos || inner == 0) throw;
    o = FindObject(objectPath.substr(0, inner));
    componentClass = objectPath.substr(inner + 1);
  }
  if (!componentClass.empty()) {
    Component* c = o->GetComponentByTypeName(componentClass);
    if (!c) Refuse("object \"" + objectPath.substr(0, objectPath.rfind('.')) + "\" has no " + componentClass);
    Inspector in = Inspector::Finder(prop);
    c->Inspect(in);
    if (!in.found()) Refuse(componentClass + " has no field " + prop);
    return in.fields().front().second.ToString();
  }
  if (prop == "active") return o->activeInHierarchy() ? "true" : "false";
  if (prop == "scale") return Value(o->transform.localScale).ToString();
  if (prop == "position") return Value(o->transform.position()).ToString();
  if (prop == "rotation") return Value(o->transform.eulerAngles()).ToString();
  if (prop == "forward") return Value(o->transform.forward()).ToString();
  if (prop == "tag") return QuoteJson(o->tag);
  auto it = properties_.find(prop);
  if (it == properties_.end()) {
    // The name is a component of the object, so the target lacks only its field; the message says
    // so instead of calling the property unknown.
    if (o->GetComponentByTypeName(prop)) Refuse("want @" + objectPath + "." + prop + ".FIELD");
    Refuse("unknown object property \"" + Shown(prop) + "\"");
  }
  auto v = it->second(*o);
  // The property exists but does not apply to this object, such as velocity without a body or an
  // agent.
  if (!v) Refuse("object \"" + objectPath + "\" has no " + prop);
  return v->ToString();
}

// wantResult is true for get and expect, which need a value, and false for the call command, which
// drops it. All checks on the operation and its arguments come before the Guard calls, so a
// refused argument means the operation has not run.
Value ScenarioRunner::Call(const std::vector<Token>& t, bool wantResult) {
  // t[0] is OP, the rest its arguments.
  const std::string usage = "call Class.Operation [ARG ...] or call @OBJECT.Class.Operation [ARG ...]";
  if (t.empty() || t[0].quoted) Refuse(usage);
  const std::string& name = t[0].text;
  Component* c = nullptr;
  std::string cls, op;
  if (!name.empty() && name[0] == '@') {
    auto opDot = name.rfind('.');
    // Splits from the right, since object names may hold dots: "@Yard/Gate.v2.Door.Open" gives
    // operation Open, class Door and path "@Yard/Gate.v2".
    auto clsDot = opDot == std::string::npos || opDot == 0 ? std::string::npos : name.rfind('.', opDot - 1);
    if (clsDot == std::string::npos || clsDot < 2 || opDot == clsDot + 1 || opDot + 1 == name.size()) Refuse(usage);
    GameObject* o = FindObject(name.substr(0, clsDot));
    cls = name.substr(clsDot + 1, opDot - clsDot - 1);
    op = name.substr(opDot + 1);
    c = o->GetComponentByTypeName(cls);
    if (!c) Refuse("object \"" + name.substr(1, clsDot - 1) + "\" has no " + cls);
  } else {
    auto dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) Refuse(usage);
    cls = name.substr(0, dot);
    op = name.substr(dot + 1);
    c = FindComponent(cls);
    if (!c) Refuse("no live component of class " + Shown(cls));
  }
  OpBinder b = OpBinder::Finder(c, op);
  c->Describe(b);
  if (b.entries().empty()) Refuse(cls + " has no operation " + Shown(op));
  // e refers into b, so b has to stay alive until the operation has been invoked.
  const OpEntry& e = b.entries().front();
  std::string signature = e.Signature(cls);
  // A sequence is only started here. It takes no arguments and yields nothing to read, so get and
  // expect refuse it.
  if (e.isSequence) {
    if (t.size() != 1) Refuse(signature + " takes no argument");
    if (wantResult) Refuse(signature + " returns nothing to get");
    world_->Guard(c, op.c_str(), [&] { c->StartSequence(e.make(), e.name); });
    return Value();
  }
  if (wantResult && e.returns.empty()) Refuse(signature + " returns nothing to get");
  std::size_t given = t.size() - 1;
  // The count must match exactly; no parameter is filled in with a default.
  if (given != e.params.size())
    Refuse(signature + " takes " + std::to_string(e.params.size()) + (e.params.size() == 1 ? " argument" : " arguments") +
           ", got " + std::to_string(given));
  std::vector<OpArg> args;
  for (std::size_t i = 0; i < e.params.size(); ++i) {
    const OpParam& p = e.params[i];
    const Token& a = t[i + 1];
    std::string which = "argument " + std::to_string(i + 1) + (p.name.empty() ? "" : " (" + p.name + ")");
    // Quotes are a promise of text, so "5" is refused for an int although it would parse. The
    // reverse is allowed: a bare word may fill a string parameter.
    if (a.quoted && p.type != OpArgType::String)
      Refuse(signature + ": " + which + " wants " + ArticleFor(p.type) + OpArgTypeName(p.type) + ", got the string " +
             QuoteJson(Shown(a.text)));
    // Parsed again into a refusal that names the operation and the argument's place, which
    // ParseArg does not know.
    try {
      args.push_back(ParseArg(a.text, p.type));
    } catch (const ScenarioError& err) {
      Refuse(signature + ": " + which + ": " + err.message);
    }
  }
  Value result;
  // Cleared only by the last statement of the lambda. If the operation throws and Guard absorbs
  // the exception, the flag is still true and the line is refused.
  bool threw = true;
  world_->Guard(c, op.c_str(), [&] {
    result = e.invoke(args);
    threw = false;
  });
  if (threw) Refuse("call " + name + " failed (see the log)");
  return result;
}

// Resolves a target in a fixed order: pref, call, readouts of extensions, built-in names, @
// objects, and last Class.Field. An earlier meaning hides a later one. With a call target, reading
// has the side effects of the operation.
std::string ScenarioRunner::Query(const std::string& target) {
  if (StartsWith(target, "pref ")) return PrefText(Trim(target.substr(5)));
  if (StartsWith(target, "call ")) {
    std::vector<Token> t = TokenizeQuoted(target.substr(5));
    return Call(t, true).ToString();
  }
  for (auto& t : targets_)
    if (auto v = t(*this, target)) return v->ToString();
  Time& time = world_->time();
  if (target == "time.scale") return FormatFloat(time.effectiveScale());
  if (target == "time.asked") return FormatFloat(time.scale());
  if (target == "time.now") return FormatFloat(static_cast<float>(time.now()));
  if (target == "time.real") return FormatFloat(static_cast<float>(time.real()));
  if (target == "frame") return std::to_string(time.frameCount());
  // The name comes out quoted, so a script has to write the quotes too: expect scene = "Yard".
  if (target == "scene") return QuoteJson(world_->scenes().activeSceneName());
  if (target == "prefs.dirty") return world_->prefs().Dirty() ? "true" : "false";
  if (target == "prefs.saves") return std::to_string(world_->prefs().SaveCount());
  // ObjectTarget either returns text or throws, so the optional holds a value here.
  if (!target.empty() && target[0] == '@') return *ObjectTarget(target);
  // The first dot ends the class name; further dots belong to the field.
  auto dot = target.find('.');
  if (dot == std::string::npos || dot == 0) Refuse("unknown target " + Shown(target));
  std::string cls = target.substr(0, dot), field = target.substr(dot + 1);
  Component* c = FindComponent(cls);
  if (!c) Refuse("no live component of class " + Shown(cls) + " for target " + Shown(target));
  Inspector in = Inspector::Finder(field);
  c->Inspect(in);
  if (!in.found()) Refuse(cls + " has no field " + Shown(field));
  return in.fields().front().second.ToString();
}

// The text also shows the type: an int 1 prints as 1, the string 1 in quotes. In the same way the
// bare word absent differs from a stored string of that text.
std::string ScenarioRunner::PrefText(const std::string& key) {
  auto v = world_->prefs().Get(key);
  if (!v) return "absent";
  if (auto* i = std::get_if<int32_t>(&*v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&*v)) return FormatFloat(*f);
  return QuoteJson(std::get<std::string>(*v));
}

// a[0] is "pref" and a[1] the verb, so the sizes tested below include both. A value is parsed
// before its setter is called, so a refused one leaves the store as it was.
void ScenarioRunner::Pref(const std::vector<std::string>& a, std::ostream& out) {
  if (a.size() < 2) Refuse("pref: want set, get, save or delete");
  PreferenceStore& p = world_->prefs();
  const std::string& verb = a[1];
  if (verb == "set") {
    if (a.size() != 5) Refuse("pref set KEY int|float|string VALUE");
    if (a[3] == "int") {
      p.SetInt(a[2], std::get<int>(ParseArg(a[4], OpArgType::Int)));
    } else if (a[3] == "float") {
      p.SetFloat(a[2], std::get<float>(ParseArg(a[4], OpArgType::Float)));
    } else if (a[3] == "string") {
      p.SetString(a[2], a[4]);
    } else {
      Refuse("pref set: type must be int, float or string, not " + Shown(a[3]));
    }
  } else if (verb == "get") {
    if (a.size() != 3) Refuse("pref get KEY");
    out << "pref " << a[2] << " = " << PrefText(a[2]) << "\n";
  } else if (verb == "save") {
    if (a.size() != 2) Refuse("pref save takes no argument");
    // A failed save is reported in the output but neither ends the run nor counts as a failed
    // expectation.
    if (!p.Save()) out << "pref save failed\n";
  } else if (verb == "delete") {
    if (a.size() != 3) Refuse("pref delete KEY");
    p.DeleteKey(a[2]);
  } else {
    Refuse("pref: unknown verb " + Shown(verb));
  }
}

void ScenarioRunner::Start(const std::vector<std::string>& a) {
  // The bare form skips the createLongLived hook and loads the first scene alone.
  if (a.size() == 1) {
    auto first = world_->scenes().NameAt(0);
    if (!first) Refuse("start: no scene at build position 0");
    world_->scenes().LoadScene(*first);
    // Does the end-of-frame work at once, so the requested load need not wait for the script to
    // step a frame.
    world_->ApplyEndOfFrame();
    return;
  }
  std::string scene = a[1];
  if (!world_->scenes().Has(scene)) Refuse("start: no scene named \"" + Shown(scene) + "\"");
  // Every option is checked before anything is made.
  std::vector<std::pair<std::string, int>> choices;
  // Options come in pairs from a[2] on: "start Yard mission 2 dog 1" gives (mission, 2) and (dog,
  // 1). They are applied in the order written.
  for (std::size_t i = 2; i < a.size(); i += 2) {
    if (a[i] != "mission" && a[i] != "dog") Refuse("start: unknown option " + Shown(a[i]) + " (want mission N or dog N)");
    if (i + 1 >= a.size()) Refuse("start: " + a[i] + " wants a number");
    int n;
    try {
      n = std::get<int>(ParseArg(a[i + 1], OpArgType::Int));
    } catch (const ScenarioError& e) {
      Refuse("start: " + a[i] + ": " + e.message);
    }
    choices.emplace_back(a[i], n);
  }
  if (hooks_.createLongLived) hooks_.createLongLived(*world_);
  // Long-lived objects settle (their creation and first start) before the
  // choice is made, as they would in the menu.
  world_->ApplyEndOfFrame();
  for (auto& [what, n] : choices) {
    auto& select = what == "mission" ? hooks_.selectMission : hooks_.selectDog;
    // Only the hook knows which numbers exist, so this refusal comes after the long-lived objects
    // have been made. A missing hook is treated as a number that does not exist.
    if (!select || !select(*world_, n)) Refuse("start: cannot select " + what + " " + std::to_string(n) + " (there is none of that number)");
  }
  // Loaded after the choices, so that the scene starts with mission and dog already selected.
  world_->scenes().LoadScene(scene);
  world_->ApplyEndOfFrame();
}

// Counts lines, not occurrences: a line that holds the text twice counts once, and an empty text
// matches every line. It leaves logShown_ alone, so checking does not use up the log.
std::size_t ScenarioRunner::CountLog(const std::string& text, std::size_t since) const {
  std::vector<LogLine> lines;
  Log::LinesSince(since, lines);
  std::size_t n = 0;
  for (auto& l : lines)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void ScenarioRunner::ExpectLog(const std::string& r, int lineNumber, std::ostream& out) {
  // r is one of: log "TEXT" | no log "TEXT" | count log "TEXT" = N
  std::string mode = StartsWith(r, "no ") ? "no" : StartsWith(r, "count ") ? "count" : "";
  // Cuts off the mode word and its space, so that all three forms go on with log "TEXT".
  std::string rest = Trim(mode.empty() ? r : r.substr(mode.size() + 1));
  const std::string usage = mode == "no"      ? "expect no log \"TEXT\""
                            : mode == "count" ? "expect count log \"TEXT\" = N"
                                              : "expect log \"TEXT\"";
  if (!StartsWith(rest, "log ")) Refuse(usage);
  std::string arg = Trim(rest.substr(4));
  if (arg.empty() || arg[0] != '"') Refuse(usage + ": the text must be quoted");
  std::size_t i = 0;
  std::string text = Unquote(arg, i);
  // Unquote has moved i past the closing quote. For log "jump" = 2 the tail is "= 2"; the other
  // two forms must have none.
  std::string tail = Trim(arg.substr(i));
  if (mode == "count") {
    if (!StartsWith(tail, "= ")) Refuse(usage);
    std::string wantedText = Trim(tail.substr(2));
    if (!IsInt(wantedText)) Refuse(usage + ": \"" + Shown(wantedText) + "\" is not a count");
    auto wanted = ToInt64(wantedText);
    // IsInt lets "-1" through, so negative counts are caught here together with those too large
    // for 64 bits.
    if (!wanted || *wanted < 0) Refuse(usage + ": " + Shown(wantedText) + " is not a count");
    std::size_t n = CountLog(text, logShown_);
    if (static_cast<int64_t>(n) != *wanted) {
      out << "expect failed: line " << lineNumber << ": count log " << QuoteJson(text) << " = " << n << ", wanted "
          << *wanted << "\n";
      ++failures_;
    }
    return;
  }
  if (!tail.empty()) Refuse(usage + ": unexpected " + Shown(tail));
  if (mode == "no") {
    std::size_t n = CountLog(text, logShown_);
    if (n != 0) {
      out << "expect failed: line " << lineNumber << ": log " << QuoteJson(text) << " appeared " << n
          << (n == 1 ? " time" : " times") << ", wanted none\n";
      ++failures_;
    }
    return;
  }
  // Searches from the start of the run, so lines already printed by log or written before a
  // relaunch still count. The no and count forms look only at what came after the last log
  // command.
  if (CountLog(text, logStart_) == 0) {
    out << "expect failed: line " << lineNumber << ": log = absent, wanted " << QuoteJson(text) << "\n";
    ++failures_;
  }
}

void ScenarioRunner::Expect(const std::string& rest, int lineNumber, std::ostream& out) {
  std::string r = Trim(rest);
  // These leading words are reserved for the log checks, so an ordinary target cannot begin with
  // one of them and a space.
  if (StartsWith(r, "log ") || StartsWith(r, "no ") || StartsWith(r, "count ")) {
    ExpectLog(r, lineNumber, out);
    return;
  }
  auto eq = FindUnquoted(r, " = ");
  auto tilde = FindUnquoted(r, " ~ ");
  // The separator that comes first decides. In "scene ~ a = b" that is the tilde, so "a = b" is
  // the pattern.
  bool pattern = tilde != std::string::npos && (eq == std::string::npos || tilde < eq);
  auto at = pattern ? tilde : eq;
  if (at == std::string::npos) Refuse("expect TARGET = VALUE or expect TARGET ~ PATTERN");
  // Both separators are three characters long. As r was trimmed, "tag =" holds no " = " and is
  // refused above, so the wanted text is not empty.
  std::string target = Trim(r.substr(0, at)), wanted = Trim(r.substr(at + 3));
  // Quoted parts take JSON escapes; a pattern's are the pattern's own.
  TokenizeQuoted(target);
  if (!pattern) TokenizeQuoted(wanted);
  std::optional<TextPattern> compiled;
  if (pattern) {
    // Compiled before the query, because a call target runs an operation and a bad pattern should
    // be refused before that.
    compiled.emplace(wanted);
    if (!compiled->error().empty()) Refuse("bad pattern " + Shown(wanted) + ": " + compiled->error());
  }
  std::string actual = Query(target);
  // Without a pattern the texts must be identical: 1.0 does not equal 1.
  bool ok = pattern ? compiled->Search(actual) : actual == wanted;
  if (!ok) {
    out << "expect failed: line " << lineNumber << ": " << target << " = " << actual << ", wanted " << wanted << "\n";
    ++failures_;
  }
}

void ScenarioRunner::RunLine(const std::string& raw, int lineNumber, std::ostream& out) {
  // A line's output is held until the line is accepted, so a refused line
  // prints nothing.
  std::ostringstream held;
  Execute(raw, lineNumber, held);
  // Skipped when Execute throws. A failed expect returns normally, so its message does get
  // printed.
  out << held.str();
}

void ScenarioRunner::Execute(const std::string& raw, int lineNumber, std::ostream& out) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return;
  auto sp = line.find_first_of(" \t");
  // Without a blank sp is npos and the whole line is the command.
  std::string cmd = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp + 1));
  // expect, get and call receive the rest of the line as written, because their targets may
  // contain quoted parts that plain tokens would lose.
  if (cmd == "expect") {
    Expect(rest, lineNumber, out);
    return;
  }
  if (cmd == "get") {
    if (rest.empty()) Refuse("get TARGET");
    TokenizeQuoted(rest);  // quoted parts must be well-formed
    std::string value = Query(rest);
    out << rest << " = " << value << "\n";
    return;
  }
  if (cmd == "call") {
    std::vector<Token> t = TokenizeQuoted(rest);
    if (t.empty()) Refuse("call Class.Operation [ARG ...]");
    Call(t, false);
    return;
  }
  // The whole line is split, so a[0] is the command and the messages count a.size() - 1 arguments.
  std::vector<std::string> a = Tokenize(line);
  if (cmd == "start") {
    Start(a);
  } else if (cmd == "advance") {
    if (a.size() != 2) Refuse("advance SECONDS: want one number, got " + Count(a.size() - 1, "argument"));
    Advance(ParseNumber(a[1], 0, kMaxAdvanceSeconds, "advance SECONDS"));
  } else if (cmd == "frames") {
    if (a.size() != 2) Refuse("frames N: want one number, got " + Count(a.size() - 1, "argument"));
    if (!IsInt(a[1])) Refuse("frames N: \"" + Shown(a[1]) + "\" is not a whole number");
    auto n = ToInt64(a[1]);
    if (!n || *n < 0 || *n > kMaxFrames)
      Refuse("frames N: " + Shown(a[1]) + " is out of range (0 to " + std::to_string(kMaxFrames) + ")");
    world_->StepFrames(static_cast<int>(*n));
  } else if (cmd == "key") {
    if (a.size() != 2) Refuse("key back: want one key, got " + Count(a.size() - 1, "argument"));
    if (a[1] != "back") Refuse("key: unknown key \"" + Shown(a[1]) + "\" (the only key is back)");
    world_->input().Push({InputEvent::Kind::BackKey, "back"});
  } else if (cmd == "axes") {
    if (a.size() != 3) Refuse("axes H V: want two numbers, got " + Count(a.size() - 1, "argument"));
    // Both numbers are parsed before either event is pushed, so a bad V does not leave H changed.
    float h = static_cast<float>(ParseNumber(a[1], -1, 1, "axes H"));
    float v = static_cast<float>(ParseNumber(a[2], -1, 1, "axes V"));
    world_->input().Push({InputEvent::Kind::Axis, "Horizontal", h});
    world_->input().Push({InputEvent::Kind::Axis, "Vertical", v});
  } else if (cmd == "pref") {
    Pref(a, out);
  } else if (cmd == "setting") {
    if (a.size() != 3) Refuse("setting NAME VALUE: want two arguments, got " + Count(a.size() - 1, "argument"));
    if (!world_->app().HasSetting(a[1])) Refuse("unknown setting " + Shown(a[1]));
    std::string value = a[2];
    // Replaces {here}, six characters long, wherever it occurs. A missing script folder matters
    // only to a value that uses it.
    for (std::size_t at; (at = value.find("{here}")) != std::string::npos;) {
      if (options_.scriptFolder.empty()) Refuse("setting " + a[1] + ": {here} needs a script file");
      value.replace(at, 6, options_.scriptFolder);
    }
    // The message shows the value as the script has it, not the expanded path.
    if (!world_->app().SetSetting(a[1], value)) Refuse("bad value " + Shown(a[2]) + " for setting " + a[1]);
  } else if (cmd == "log") {
    if (a.size() != 1) Refuse("log takes no argument");
    std::vector<LogLine> lines;
    // Moves the mark past what is printed, which is also the point from which "expect no log" and
    // "expect count log" start.
    logShown_ = Log::LinesSince(logShown_, lines);
    // Indexed by the numeric value of the level, so the order has to follow the LogLine level
    // enum.
    static const char* names[] = {"info", "warning", "error"};
    for (auto& l : lines) out << "[" << names[static_cast<int>(l.level)] << "] " << l.text << "\n";
  } else if (cmd == "relaunch") {
    if (a.size() != 1) Refuse("relaunch takes no argument");
    // The application quits (saving at quit) and starts again on the same
    // data folder, as the next launch on a phone would.
    world_->Quit();
    NewWorld();
  } else if (auto it = commands_.find(cmd); it != commands_.end()) {
    it->second(*this, a, out);
  } else {
    Refuse("unknown command \"" + Shown(cmd) + "\"");
  }
}

namespace {
// Reads one line of at most `limit` bytes; false at the end of the script.
// A longer one is read no further (`/dev/zero` never ends) and `tooLong` set.
bool ReadLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Takes single bytes from the buffer, so that the limit applies while reading and not after a
  // whole line has been stored.
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // A last line without a line break is returned first; the next call finds nothing and ends
      // the script. An empty line inside the script returns true below.
      if (line.empty()) in.setstate(std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    // Tested only once another byte has arrived, so a line of exactly `limit` bytes followed by a
    // line break is accepted.
    if (line.size() == limit) {
      tooLong = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
}
}  // namespace

// Stops at the first refused line and returns its status, so the lines after it do not run. Line
// numbers start at 1 and count blank and comment lines.
int ScenarioRunner::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  int n = 0;
  bool tooLong = false;
  while (ReadLine(script, line, kMaxLineBytes, tooLong)) {
    ++n;
    if (tooLong) {
      out.flush();
      err << "line " << n << ": longer than " << kMaxLineBytes << " bytes; a scenario line must end before that\n";
      return 2;
    }
    try {
      RunLine(line, n, out);
    } catch (const ScenarioError& e) {
      // Flushed first, so that the output of the earlier lines appears before the error when both
      // streams go to one place.
      out.flush();
      err << "line " << n << ": " << e.message << "\n";
      return e.status;
    } catch (const std::exception& e) {
      // A command that let a library error escape: still this line's fault.
      out.flush();
      err << "line " << n << ": " << e.what() << "\n";
      return 2;
    }
  }
  out.flush();
  if (script.bad()) {
    // A read error is not the end of the script: the run did not see it all.
    err << "line " << n + 1 << ": cannot read the scenario\n";
    return 2;
  }
  // Refusals have returned by now, so this is 1 for one or more failed expectations and 0
  // otherwise. failures_ is not reset, so a second Run on this runner would still include the
  // earlier failures.
  return failures_ ? 1 : 0;
}

}  // namespace hl
