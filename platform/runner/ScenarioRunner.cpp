// Scenario runner: parsing, the built-in commands and targets.
#include "platform/runner/ScenarioRunner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <regex>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceBackendSqlite.h"

namespace hl {
namespace {

[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

bool IsInt(const std::string& s) { return std::regex_match(s, std::regex(R"([+-]?\d+)")); }
bool IsFloat(const std::string& s) {
  return std::regex_match(s, std::regex(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
}

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads a double-quoted token with JSON escapes starting at s[i] == '"'.
std::string Unquote(const std::string& s, std::size_t& i) {
  std::string out;
  ++i;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c == '\\' && i < s.size()) {
      char e = s[i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'u':
          if (i + 4 <= s.size()) {
            unsigned code = std::stoul(s.substr(i, 4), nullptr, 16);
            i += 4;
            if (code < 0x80) {
              out += static_cast<char>(code);
            } else if (code < 0x800) {
              out += static_cast<char>(0xC0 | (code >> 6));
              out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
              out += static_cast<char>(0xE0 | (code >> 12));
              out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
              out += static_cast<char>(0x80 | (code & 0x3F));
            }
          }
          break;
        default: out += e;
      }
    } else {
      out += c;
    }
  }
  if (i >= s.size()) Refuse("unterminated string in: " + s);
  ++i;
  return out;
}

}  // namespace

ScenarioRunner::ScenarioRunner(GameHooks hooks, Options options) : hooks_(std::move(hooks)), options_(options) {
  if (options_.dataFolder.empty()) {
    dataFolder_ = MakeTempFolder("houndline-run-");
    ownsFolder_ = true;
  } else {
    dataFolder_ = options_.dataFolder;
    EnsureFolder(dataFolder_);
  }
  logStart_ = Log::NextSequence();
  logShown_ = logStart_;
  NewWorld();
  if (hooks_.extend) hooks_.extend(*this);
}

ScenarioRunner::~ScenarioRunner() {
  world_.reset();
  if (ownsFolder_) RemoveFolder(dataFolder_);
}

void ScenarioRunner::NewWorld() {
  world_.reset();
  WorldOptions wo;
  wo.dataFolder = dataFolder_;
  wo.storage = SqlitePreferenceStorage();
  wo.seed = options_.seed;
  wo.headless = options_.headless;
  world_ = std::make_unique<World>(wo);
  if (hooks_.install) hooks_.install(*world_);
}

void ScenarioRunner::AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }
void ScenarioRunner::AddTarget(Target target) { targets_.push_back(std::move(target)); }
void ScenarioRunner::AddObjectProperty(const std::string& name, ObjectProperty property) {
  properties_[name] = std::move(property);
}

std::vector<std::string> ScenarioRunner::Tokenize(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      out.push_back(Unquote(line, i));
    } else {
      std::size_t b = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      out.push_back(line.substr(b, i - b));
    }
  }
  return out;
}

OpArg ScenarioRunner::ParseArg(const std::string& text, OpArgType wanted) {
  switch (wanted) {
    case OpArgType::None: return {};
    case OpArgType::Int:
      if (!IsInt(text)) Refuse("\"" + text + "\" is not an int");
      return std::stoi(text);
    case OpArgType::Float:
      if (!IsFloat(text)) Refuse("\"" + text + "\" is not a number");
      return std::stof(text);
    case OpArgType::String: return text;
  }
  return {};
}

void ScenarioRunner::Advance(double seconds) {
  if (!(seconds >= 0) || seconds > 1e6) Refuse("advance: bad duration");
  long frames = static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
  for (long i = 0; i < frames; ++i) world_->Step(1.0 / 60.0);
}

std::string ScenarioRunner::Query(const std::string& target) {
  for (auto& t : targets_)
    if (auto v = t(*this, target)) return v->ToString();
  Time& time = world_->time();
  if (target == "time.scale") return FormatFloat(time.scale());
  if (target == "time.now") return FormatFloat(static_cast<float>(time.now()));
  if (target == "time.real") return FormatFloat(static_cast<float>(time.real()));
  if (target == "frame") return std::to_string(time.frameCount());
  if (target == "scene") return QuoteJson(world_->scenes().activeSceneName());
  if (!target.empty() && target[0] == '@') {
    auto dot = target.rfind('.');
    if (dot == std::string::npos || dot < 2) Refuse("bad object target " + target + " (want @Object.property)");
    std::string objectName = target.substr(1, dot - 1), prop = target.substr(dot + 1);
    GameObject* o = world_->FindObject(objectName);
    if (!o) Refuse("no object named \"" + objectName + "\"");
    if (prop == "active") return o->activeInHierarchy() ? "true" : "false";
    if (prop == "scale") return Value(o->transform.localScale).ToString();
    if (prop == "position") return Value(o->transform.position()).ToString();
    if (prop == "tag") return QuoteJson(o->tag);
    auto it = properties_.find(prop);
    if (it == properties_.end()) Refuse("unknown object property \"" + prop + "\"");
    auto v = it->second(*o);
    if (!v) Refuse("object \"" + objectName + "\" has no " + prop);
    return v->ToString();
  }
  auto dot = target.find('.');
  if (dot == std::string::npos || dot == 0) Refuse("unknown target " + target);
  std::string cls = target.substr(0, dot), field = target.substr(dot + 1);
  Component* c = world_->FindComponentByTypeName(cls);
  if (!c) Refuse("no live component of class " + cls + " for target " + target);
  Inspector in = Inspector::Finder(field);
  c->Inspect(in);
  if (!in.found()) Refuse(cls + " has no field " + field);
  return in.fields().front().second.ToString();
}

std::string ScenarioRunner::PrefText(const std::string& key) {
  auto v = world_->prefs().Get(key);
  if (!v) return "absent";
  if (auto* i = std::get_if<int32_t>(&*v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&*v)) return FormatFloat(*f);
  return QuoteJson(std::get<std::string>(*v));
}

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
      Refuse("pref set: type must be int, float or string");
    }
  } else if (verb == "get") {
    if (a.size() != 3) Refuse("pref get KEY");
    out << "pref " << a[2] << " = " << PrefText(a[2]) << "\n";
  } else if (verb == "save") {
    if (!p.Save()) out << "pref save failed\n";
  } else if (verb == "delete") {
    if (a.size() != 3) Refuse("pref delete KEY");
    p.DeleteKey(a[2]);
  } else {
    Refuse("pref: unknown verb " + verb);
  }
}

void ScenarioRunner::Start(const std::vector<std::string>& a) {
  if (a.size() == 1) {
    auto first = world_->scenes().NameAt(0);
    if (!first) Refuse("start: no scene at build position 0");
    world_->scenes().LoadScene(*first);
    world_->ApplyEndOfFrame();
    return;
  }
  std::string scene = a[1];
  if (!world_->scenes().Has(scene)) Refuse("start: no scene named \"" + scene + "\"");
  if (hooks_.createLongLived) hooks_.createLongLived(*world_);
  // Long-lived objects settle (their creation and first start) before the
  // choice is made, as they would in the menu.
  world_->ApplyEndOfFrame();
  for (std::size_t i = 2; i < a.size(); i += 2) {
    if (i + 1 >= a.size() || !IsInt(a[i + 1])) Refuse("start: want mission N or dog N");
    int n = std::stoi(a[i + 1]);
    if (a[i] == "mission") {
      if (!hooks_.selectMission || !hooks_.selectMission(*world_, n)) Refuse("start: cannot select mission " + a[i + 1]);
    } else if (a[i] == "dog") {
      if (!hooks_.selectDog || !hooks_.selectDog(*world_, n)) Refuse("start: cannot select dog " + a[i + 1]);
    } else {
      Refuse("start: unknown option " + a[i]);
    }
  }
  world_->scenes().LoadScene(scene);
  world_->ApplyEndOfFrame();
}

void ScenarioRunner::Expect(const std::string& rest, int lineNumber, std::ostream& out) {
  std::string r = Trim(rest);
  if (r.rfind("log ", 0) == 0) {
    std::string arg = Trim(r.substr(4));
    std::size_t i = 0;
    if (arg.empty() || arg[0] != '"') Refuse("expect log \"TEXT\"");
    std::string text = Unquote(arg, i);
    std::vector<LogLine> lines;
    Log::LinesSince(logStart_, lines);
    for (auto& l : lines)
      if (l.text.find(text) != std::string::npos) return;
    out << "expect failed: line " << lineNumber << ": log = absent, wanted " << QuoteJson(text) << "\n";
    ++failures_;
    return;
  }
  auto eq = r.find(" = ");
  auto tilde = r.find(" ~ ");
  bool regex = tilde != std::string::npos && (eq == std::string::npos || tilde < eq);
  auto at = regex ? tilde : eq;
  if (at == std::string::npos) Refuse("expect TARGET = VALUE or expect TARGET ~ REGEX");
  std::string target = Trim(r.substr(0, at)), wanted = Trim(r.substr(at + 3));
  std::string actual;
  if (target.rfind("pref ", 0) == 0) {
    actual = PrefText(Trim(target.substr(5)));
  } else {
    actual = Query(target);
  }
  bool ok;
  if (regex) {
    try {
      ok = std::regex_search(actual, std::regex(wanted));
    } catch (const std::regex_error&) {
      Refuse("bad regular expression " + wanted);
    }
  } else {
    ok = actual == wanted;
  }
  if (!ok) {
    out << "expect failed: line " << lineNumber << ": " << target << " = " << actual << ", wanted " << wanted << "\n";
    ++failures_;
  }
}

void ScenarioRunner::RunLine(const std::string& raw, int lineNumber, std::ostream& out) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return;
  auto sp = line.find_first_of(" \t");
  std::string cmd = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  if (cmd == "expect") {
    Expect(rest, lineNumber, out);
    return;
  }
  std::vector<std::string> a = Tokenize(line);
  if (cmd == "start") {
    Start(a);
  } else if (cmd == "advance") {
    if (a.size() != 2 || !IsFloat(a[1])) Refuse("advance SECONDS");
    Advance(std::stod(a[1]));
  } else if (cmd == "frames") {
    if (a.size() != 2 || !IsInt(a[1])) Refuse("frames N");
    world_->StepFrames(std::stoi(a[1]));
  } else if (cmd == "call") {
    if (a.size() < 2 || a.size() > 3) Refuse("call Class.Operation [ARG]");
    auto dot = a[1].find('.');
    if (dot == std::string::npos) Refuse("call Class.Operation [ARG]");
    std::string cls = a[1].substr(0, dot), op = a[1].substr(dot + 1);
    Component* c = world_->FindComponentByTypeName(cls);
    if (!c) Refuse("no live component of class " + cls);
    OpBinder b = OpBinder::Finder(c, op);
    c->Describe(b);
    if (b.entries().empty()) Refuse(cls + " has no operation " + op);
    const OpEntry& e = b.entries().front();
    if (a.size() == 3 && e.argType == OpArgType::None) Refuse(cls + "." + op + " takes no argument");
    if (a.size() == 2 && e.argType != OpArgType::None)
      Refuse(cls + "." + op + " wants an " + OpArgTypeName(e.argType) + " argument");
    OpArg arg = a.size() == 3 ? ParseArg(a[2], e.argType) : OpArg{};
    OpStatus status = OpStatus::Ok;
    world_->Guard(c, op.c_str(), [&] { status = c->CallOp(op, arg); });
    if (status != OpStatus::Ok) Refuse("call " + a[1] + " failed");
  } else if (cmd == "key") {
    if (a.size() != 2 || a[1] != "back") Refuse("key back");
    world_->input().Push({InputEvent::Kind::BackKey, "back"});
  } else if (cmd == "axes") {
    if (a.size() != 3 || !IsFloat(a[1]) || !IsFloat(a[2])) Refuse("axes H V");
    world_->input().Push({InputEvent::Kind::Axis, "Horizontal", std::stof(a[1])});
    world_->input().Push({InputEvent::Kind::Axis, "Vertical", std::stof(a[2])});
  } else if (cmd == "pref") {
    Pref(a, out);
  } else if (cmd == "setting") {
    if (a.size() != 3) Refuse("setting NAME VALUE");
    if (!world_->app().HasSetting(a[1])) Refuse("unknown setting " + a[1]);
    if (!world_->app().SetSetting(a[1], a[2])) Refuse("bad value " + a[2] + " for setting " + a[1]);
  } else if (cmd == "get") {
    if (a.size() < 2) Refuse("get TARGET");
    std::string target = Trim(rest);
    out << target << " = " << Query(target) << "\n";
  } else if (cmd == "log") {
    std::vector<LogLine> lines;
    logShown_ = Log::LinesSince(logShown_, lines);
    static const char* names[] = {"info", "warning", "error"};
    for (auto& l : lines) out << "[" << names[static_cast<int>(l.level)] << "] " << l.text << "\n";
  } else if (cmd == "relaunch") {
    // The application quits (saving at quit) and starts again on the same
    // data folder, as the next launch on a phone would.
    world_->Quit();
    NewWorld();
  } else if (auto it = commands_.find(cmd); it != commands_.end()) {
    it->second(*this, a, out);
  } else {
    Refuse("unknown command \"" + cmd + "\"");
  }
}

int ScenarioRunner::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  int n = 0;
  while (std::getline(script, line)) {
    ++n;
    try {
      RunLine(line, n, out);
    } catch (const ScenarioError& e) {
      out.flush();
      err << "line " << n << ": " << e.message << "\n";
      return e.status;
    }
  }
  out.flush();
  return failures_ ? 1 : 0;
}

}  // namespace hl
