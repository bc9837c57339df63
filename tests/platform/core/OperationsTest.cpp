// The operations registry: what an entry records of an operation's
// parameters and result, and how the one-argument path treats the rest.
#include "platform/core/Operations.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Exercises OpBinder and Inspector through Gauge, a component whose operations differ in
// parameters and result. Describe offers every operation, but a binder made by OpBinder::Finder
// keeps just the one it was asked for; Find returns that entry, whose Signature and invoke are
// then tested. CallOp is the other way in: it takes one argument or none and answers with an
// OpStatus. Inspect works the same way for fields, with Inspector::Finder choosing one by name.
// The entries belong to the binder, so it has to outlive the reference that Find returns.
class Gauge : public Component {
  HL_COMPONENT(Gauge)
 public:
  int level = 0;
  float scale = 0;
  bool on = false;
  std::string tag;
  GameObject* Needle = nullptr;
  Transform* Pivot = nullptr;
  void Reset() { level = 0; }
  void SetOn(bool v) { on = v; }
  void Configure(int l, float s, bool o, const std::string& t) { level = l, scale = s, on = o, tag = t; }
  int Doubled(int x) const { return 2 * x; }
  std::size_t Count() const { return 3; }
  std::vector<std::string> moves;
  // Dereferences both pointers, so the binder must not call it while a name is unresolved. The
  // journal shows whether it ran.
  void Move(GameObject* from, GameObject* to) { moves.push_back(from->name + ">" + to->name); }
  void Describe(OpBinder& b) override {
    b.Op("Reset", &Gauge::Reset);
    b.Op("SetOn", &Gauge::SetOn, {"on"});
    b.Op("Configure", &Gauge::Configure, {"level", "scale", "on", "tag"});
    // Bound without parameter names, so its signature shows the bare type: "Gauge.Doubled(int) ->
    // int".
    b.Op("Doubled", &Gauge::Doubled);
    b.Op("Count", &Gauge::Count);
    // The lambda reads level when it is invoked, not when it is bound, and holds this, so the
    // entry must not be used after the Gauge is gone.
    b.Func("Label", [this](std::string prefix) { return prefix + std::to_string(level); }, {"prefix"});
    // The method takes object pointers, but callers pass names: the signature lists strings, and
    // each name is looked up at the call.
    b.ObjectOp("Move", &Gauge::Move, {"from", "to"});
  }
  void Inspect(Inspector& in) override {
    in.Field("Needle", Needle);
    in.Field("Pivot", Pivot);
  }
};

// Needs a fresh binder each time, as Describe adds its entry here and exactly one is expected.
const OpEntry& Find(Gauge& g, OpBinder& b) {
  g.Describe(b);
  EXPECT_EQ(b.entries().size(), 1u);
  return b.entries().front();
}

TEST(OperationsTest, EntriesRecordParametersAndResultForSignatures) {
  World world;
  auto* g = world.CreateObject("Gauge")->AddComponent<Gauge>();
  struct Case {
    const char* op;
    const char* signature;
  };
  const Case cases[] = {
      {"Reset", "Gauge.Reset()"},
      {"SetOn", "Gauge.SetOn(bool on)"},
      {"Configure", "Gauge.Configure(int level, float scale, bool on, string tag)"},
      {"Doubled", "Gauge.Doubled(int) -> int"},
      {"Label", "Gauge.Label(string prefix) -> string"},
      {"Move", "Gauge.Move(string from, string to)"},
  };
  for (const Case& c : cases) {
    OpBinder b = OpBinder::Finder(g, c.op);
    EXPECT_EQ(Find(*g, b).Signature("Gauge"), c.signature);
  }
  OpBinder b = OpBinder::Finder(g, "Configure");
  // Arguments go in parameter order. The level of 4 set here is what Label reads further down.
  Find(*g, b).invoke({OpArg(4), OpArg(0.5f), OpArg(true), OpArg(std::string("north"))});
  EXPECT_EQ(g->level, 4);
  EXPECT_EQ(g->scale, 0.5f);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->tag, "north");
  OpBinder label = OpBinder::Finder(g, "Label");
  // "L" joined with level 4 gives L4, and ToString puts quotes around a string result.
  EXPECT_EQ(Find(*g, label).invoke({OpArg(std::string("L"))}).ToString(), "\"L4\"");
  OpBinder count = OpBinder::Finder(g, "Count");
  EXPECT_EQ(Find(*g, count).invoke({}).ToString(), "3");
}

TEST(OperationsTest, OneArgumentCallsTakeBoolsAndRefuseOperationsOfMore) {
  World world;
  auto* g = world.CreateObject("Gauge")->AddComponent<Gauge>();
  EXPECT_EQ(g->CallOp("SetOn", OpArg(true)), OpStatus::Ok);
  EXPECT_TRUE(g->on);
  // The number 1 is not converted to true: the argument's type has to fit.
  EXPECT_EQ(g->CallOp("SetOn", OpArg(1)), OpStatus::BadArgument);
  // An operation of several parameters cannot be reached with one argument
  // (a button's or a timer's): refused, not called with a missing one.
  EXPECT_EQ(g->CallOp("Configure", OpArg(1)), OpStatus::BadArgument);
  EXPECT_EQ(g->CallOp("Configure"), OpStatus::BadArgument);
  // Configure(1) would have set level to 1, so 0 shows that neither refused call ran it.
  EXPECT_EQ(g->level, 0);
}

TEST(OperationsTest, ObjectOperationsRunOnlyWhenEveryNamedObjectIsFound) {
  World world;
  auto* g = world.CreateObject("Gauge")->AddComponent<Gauge>();
  world.CreateObject("Left");
  world.CreateObject("Right");
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> lines;  // the error lines, in order
  };
  // The last row proves that the lookup goes on after the first missing name, so both are
  // reported, in parameter order.
  const Case cases[] = {
      {"Left", "Right", {}},
      {"Left", "Nowhere", {"Gauge.Move: no object named \"Nowhere\""}},
      {"Up", "Down", {"Gauge.Move: no object named \"Up\"", "Gauge.Move: no object named \"Down\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to);
    Log::Clear();
    g->moves.clear();
    OpBinder b = OpBinder::Finder(g, "Move");
    Find(*g, b).invoke({OpArg(std::string(c.from)), OpArg(std::string(c.to))});
    // Keeps error lines alone, so messages of other levels cannot upset the exact comparison.
    std::vector<std::string> lines;
    for (const LogLine& l : Log::Lines())
      if (l.level == LogLevel::Error) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(g->moves, c.lines.empty() ? std::vector<std::string>{std::string(c.from) + ">" + c.to}
                                        : std::vector<std::string>{});
  }
}

TEST(OperationsTest, ReferenceFieldsReadAsTheObjectsState) {
  World world;
  auto* g = world.CreateObject("Gauge")->AddComponent<Gauge>();
  // Builds a new Inspector on each call, so the text reflects the object at that moment and not an
  // earlier reading.
  auto field = [&](const char* name = "Needle") {
    Inspector in = Inspector::Finder(name);
    g->Inspect(in);
    return in.fields().front().second.ToString();
  };
  EXPECT_EQ(field(), "null");
  g->Needle = world.CreateObject("Needle");
  EXPECT_EQ(field(), "Needle: active, scale (1, 1, 1)");
  g->Needle->SetActive(false);
  g->Needle->transform.localScale = glm::vec3(0.0f);
  EXPECT_EQ(field(), "Needle: inactive, scale (0, 0, 0)");
  EXPECT_EQ(field("Pivot"), "null");
  // A Transform pointer reads as the object it belongs to, giving the same text as the Needle
  // field.
  g->Pivot = &g->Needle->transform;
  EXPECT_EQ(field("Pivot"), "Needle: inactive, scale (0, 0, 0)");
}

}  // namespace
}  // namespace hl
