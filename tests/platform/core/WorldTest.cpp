// Frame order, activation, destruction, timed operations and time scale.
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/core/FrameOrder.h"
#include "platform/core/Log.h"
#include "tests/platform/core/Recorder.h"

namespace hl {
namespace {

using test::Lifecycle;
using test::Recorder;
using Journal = std::vector<std::string>;

TEST(WorldTest, OneFrameRunsPhasesInDocumentedOrderAndCreationOrder) {
  Journal j;
  World world;
  world.CreateObject("a")->AddComponent<Recorder>(&j, "a");
  world.CreateObject("b")->AddComponent<Recorder>(&j, "b");
  EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));
  j.clear();
  world.Step(0.02);  // exactly one physics step
  EXPECT_EQ(j, (Journal{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST(WorldTest, PhysicsStepsFollowScaledTime) {
  struct Case {
    float scale;
    int frames;
    int steps;
  };
  for (Case c : {Case{1.0f, 60, 50}, Case{0.5f, 60, 25}, Case{0.0f, 60, 0}, Case{2.0f, 3, 5}}) {
    Journal j;
    World world;
    world.CreateObject("a")->AddComponent<Recorder>(&j, "a");
    world.time().SetScale(c.scale);
    world.StepFrames(c.frames);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:fixed"), c.steps) << "scale " << c.scale;
  }
}

TEST(WorldTest, InactiveObjectGetsNoCallbacksUntilActivated) {
  Journal j;
  World world;
  GameObject* o = world.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Recorder>(&j, "o");
  world.StepFrames(3);
  EXPECT_TRUE(j.empty());

  o->SetActive(true);
  EXPECT_EQ(j, (Journal{"o:create", "o:enable"}));
  world.Step(1.0 / 60);
  EXPECT_EQ(j[2], "o:start");

  j.clear();
  o->SetActive(false);
  o->SetActive(true);  // created and started only once
  world.Step(1.0 / 60);
  EXPECT_EQ(Lifecycle(j), (Journal{"o:disable", "o:enable"}));
}

TEST(WorldTest, ActivationFollowsTheHierarchy) {
  Journal j;
  World world;
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", parent);
  GameObject* hidden = world.CreateObject("hidden", parent);
  hidden->SetActive(false);
  child->AddComponent<Recorder>(&j, "child");
  hidden->AddComponent<Recorder>(&j, "hidden");
  j.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"child:disable", "child:enable"}));  // the hidden child stays silent
  EXPECT_EQ(parent->FindPath("child"), child);
  EXPECT_EQ(world.FindObject("hidden"), hidden);
}

TEST(WorldTest, DisabledComponentGetsNoFrameCallbacks) {
  Journal j;
  World world;
  auto* r = world.CreateObject("o")->AddComponent<Recorder>(&j, "o");
  r->SetEnabled(false);
  j.clear();
  world.StepFrames(2);
  EXPECT_TRUE(j.empty());
  r->SetEnabled(true);
  world.Step(1.0 / 60);
  EXPECT_EQ(j.front(), "o:enable");
  EXPECT_EQ(j[1], "o:start");
}

TEST(WorldTest, DestroyTakesEffectAtEndOfFrame) {
  Journal j;
  World world;
  GameObject* parent = world.CreateObject("parent");
  world.CreateObject("child", parent)->AddComponent<Recorder>(&j, "child");
  struct Killer : Component {
    HL_COMPONENT(Killer)
   public:
    GameObject* victim = nullptr;
    Journal* j = nullptr;
    void OnUpdate() override {
      if (!victim) return;
      world().Destroy(victim);
      j->push_back("destroy requested");
      victim = nullptr;
    }
  };
  auto* k = world.CreateObject("killer")->AddComponent<Killer>();
  k->j = &j;
  Ref<GameObject> ref = parent;
  world.Step(1.0 / 60);  // start frame
  k->victim = parent;
  j.clear();
  world.Step(1.0 / 60);
  std::erase(j, "child:fixed");
  // The child still gets this frame's late update: the destroy waits for the end of the frame.
  EXPECT_EQ(j, (Journal{"child:update", "destroy requested", "child:late", "child:disable", "child:destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.FindObject("child"), nullptr);
}

class Single : public Component {
  HL_COMPONENT(Single)
 public:
  static inline Ref<Single> Instance;
  void OnCreate() override { Instance = this; }
};

TEST(WorldTest, RefClearsWhenItsObjectIsDestroyed) {
  {
    World world;
    world.CreateObject("single")->AddComponent<Single>();
    EXPECT_NE(Single::Instance.Get(), nullptr);
  }
  EXPECT_EQ(Single::Instance.Get(), nullptr);  // no world leaks into the next test
}

class Timed : public Component {
  HL_COMPONENT(Timed)
 public:
  int fired = 0;
  int other = 0;
  std::vector<double> at;
  void Fire() {
    ++fired;
    at.push_back(world().time().now());
  }
  void Other() { ++other; }
  void Describe(OpBinder& b) override {
    b.Op("Fire", &Timed::Fire);
    b.Op("Other", &Timed::Other);
  }
};

TEST(WorldTest, TimedOperationsRunByNameOnTheScaledClock) {
  World world;
  GameObject* o = world.CreateObject("o");
  auto* t = o->AddComponent<Timed>();
  t->Schedule("Fire", 2.0);
  t->ScheduleRepeating("Other", 0.5, 0.5);
  world.StepFrames(119);
  EXPECT_EQ(t->fired, 0);
  world.Step(1.0 / 60);  // 120 frames: 2 s
  EXPECT_EQ(t->fired, 1);
  EXPECT_EQ(t->other, 4);

  // Inactive objects keep their timed operations; time scale 0 holds them.
  o->SetActive(false);
  world.StepFrames(30);
  EXPECT_EQ(t->other, 5);
  world.time().SetScale(0.0f);
  world.StepFrames(120);
  EXPECT_EQ(t->other, 5);
  world.time().SetScale(1.0f);

  t->CancelScheduled("Other");
  EXPECT_FALSE(t->IsScheduled("Other"));
  world.StepFrames(60);
  EXPECT_EQ(t->other, 5);

  t->Schedule("Fire", 1.0);
  t->Schedule("Other", 1.0);
  t->CancelAllScheduled();
  world.StepFrames(90);
  EXPECT_EQ(t->fired, 1);
}

TEST(WorldTest, TimedOperationsEndWhenTheirComponentIsDestroyed) {
  World world;
  GameObject* o = world.CreateObject("o");
  o->AddComponent<Timed>()->Schedule("Fire", 0.5);
  world.Destroy(o);
  world.StepFrames(60);  // nothing fires on a deleted component
  EXPECT_EQ(world.FindObject("o"), nullptr);
}

TEST(WorldTest, UnknownTimedOperationIsLoggedNotFatal) {
  World world;
  Log::Clear();
  world.CreateObject("o")->AddComponent<Timed>()->Schedule("Nope", 0);
  world.Step(1.0 / 60);
  EXPECT_TRUE(Log::Contains("timed operation Nope not found on Timed"));
}

TEST(WorldTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
  struct Thrower : Component {
    HL_COMPONENT(Thrower)
   public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  Journal j;
  World world;
  Log::Clear();
  world.CreateObject("t")->AddComponent<Thrower>();
  world.CreateObject("r")->AddComponent<Recorder>(&j, "r");
  world.StepFrames(2);
  EXPECT_TRUE(Log::Contains("exception in Thrower.OnUpdate on 't': boom"));
  EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 2);
}

TEST(WorldTest, ClocksAndFrameTimes) {
  World world;
  world.StepFrames(60);
  EXPECT_NEAR(world.time().now(), 1.0, 1e-9);
  world.time().SetScale(0.0f);
  world.StepFrames(60);
  EXPECT_NEAR(world.time().now(), 1.0, 1e-9);
  EXPECT_NEAR(world.time().real(), 2.0, 1e-9);
  EXPECT_EQ(world.time().delta(), 0.0);
  EXPECT_NEAR(world.time().unscaledDelta(), 1.0 / 60, 1e-12);
  world.time().SetScale(-1.0f);  // refused
  EXPECT_EQ(world.time().scale(), 0.0f);
}

TEST(WorldTest, QuitReachesLiveComponentsAndSavesPreferences) {
  Journal j;
  World world;
  world.CreateObject("r")->AddComponent<Recorder>(&j, "r");
  world.prefs().SetInt("k", 3);
  world.Quit();
  EXPECT_EQ(j.back(), "r:quit");
  EXPECT_FALSE(world.prefs().Dirty());
  EXPECT_TRUE(world.app().quitRequested());
}

TEST(WorldTest, PostedWorkRunsOnTheNextFrameInOrderFromAnyThread) {
  World world;
  std::vector<int> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&world, &seen, t] {
      for (int i = 0; i < 100; ++i) world.PostToMainThread([&seen, t, i] { seen.push_back(t * 1000 + i); });
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(seen.empty());
  world.Step(1.0 / 60);
  ASSERT_EQ(seen.size(), 400u);
  // Each thread's work runs in the order it was posted.
  for (int t = 0; t < 4; ++t) {
    int last = -1;
    for (int v : seen)
      if (v / 1000 == t) {
        EXPECT_GT(v % 1000, last);
        last = v % 1000;
      }
  }
}

// The frame loop keeps lists of the components it calls; a component that
// leaves and rejoins them still runs in creation order, and one that drops
// out during a phase is not called later in that phase.
TEST(WorldTest, RejoinedComponentsKeepCreationOrder) {
  std::vector<std::string> journal;  // outlives the world, which journals as it goes
  World world;
  std::vector<test::Recorder*> r;
  for (const char* label : {"a", "b", "c"}) r.push_back(world.CreateObject(label)->AddComponent<test::Recorder>(&journal, label));
  world.Step(0.01);
  r[0]->SetEnabled(false);
  r[1]->gameObject()->SetActive(false);
  world.Step(0.01);
  r[1]->gameObject()->SetActive(true);
  r[0]->SetEnabled(true);
  journal.clear();
  world.Step(0.01);
  std::vector<std::string> updates;
  for (auto& e : journal)
    if (e.ends_with(":update")) updates.push_back(e);
  EXPECT_EQ(updates, (std::vector<std::string>{"a:update", "b:update", "c:update"}));
}

class Quieter : public Component {
  HL_COMPONENT(Quieter)
 public:
  Component* victim = nullptr;
  bool destroy = false;  // destroy the victim instead of disabling it
  void OnUpdate() override {
    if (!victim) return;
    if (destroy) world().Destroy(victim);
    else victim->SetEnabled(false);
    victim = nullptr;
  }
};

// A component disabled or destroyed by an earlier one's update gets no
// call later in that update, nor in the frame's late update (a destroy
// takes effect only at the frame's end).
TEST(WorldTest, ComponentDisabledDuringUpdateIsNotCalledLaterInIt) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    std::vector<std::string> journal;
    World world;
    auto* q = world.CreateObject("q")->AddComponent<Quieter>();
    auto* r = world.CreateObject("r")->AddComponent<test::Recorder>(&journal, "r");
    world.StepFrames(3, 0.01);  // past the walks that look at new members once
    q->victim = r;
    q->destroy = destroy;
    journal.clear();
    world.Step(0.01);
    for (auto& e : journal) EXPECT_FALSE(e.ends_with(":update") || e.ends_with(":late")) << e;
    if (!destroy) EXPECT_FALSE(r->enabled());
  }
}

class Special : public test::Recorder {
  HL_COMPONENT(Special)
 public:
  using Recorder::Recorder;
};

// Lookups by type keep creation order across objects made before and after
// the first lookup, find subclasses, skip destroyed and (unless asked)
// inactive ones, and forget destroyed components once the frame ends.
TEST(WorldTest, LookupsByTypeFollowCreationAndDestruction) {
  World world;
  auto* a = world.CreateObject("a")->AddComponent<test::Recorder>(nullptr, "a");
  EXPECT_EQ(world.FindObjectOfType<Special>(), nullptr);  // the list exists from here on
  auto* b = world.CreateObject("b")->AddComponent<Special>(nullptr, "b");
  GameObject* hidden = world.CreateObject("c");
  hidden->SetActive(false);
  auto* c = hidden->AddComponent<Special>(nullptr, "c");
  EXPECT_EQ(world.FindObjectsOfType<test::Recorder>(), (std::vector<test::Recorder*>{a, b}));
  EXPECT_EQ(world.FindObjectsOfType<Special>(true), (std::vector<Special*>{b, c}));
  EXPECT_EQ(world.FindObjectOfType<Special>(), b);

  uint64_t version = world.objectsVersion();
  world.Destroy(b->gameObject());
  EXPECT_EQ(world.FindObjectOfType<Special>(true), c);  // gone at once for lookups
  world.Step(0.01);
  EXPECT_NE(world.objectsVersion(), version);
  EXPECT_EQ(world.FindObjectsOfType<Special>(true), (std::vector<Special*>{c}));
  EXPECT_EQ(world.FindObject("b"), nullptr);
}

}  // namespace
}  // namespace hl
