// Cooperative sequences: waits, outcomes and their end with the component.
#include "platform/core/Sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Runs Sequence coroutines on a component and checks when each resumes and how it ends. Steps has
// a coroutine for each kind of wait or ending under test, and they write their progress into its
// log; the fixture gives every test a new World, object and Steps. A coroutine is started by a
// name bound in Describe, or by passing the Sequence itself, with an optional name. StartSequence
// runs it up to its first wait, stepping the World carries it on, and the returned SequenceHandle
// tells the outcome, also after the end.
class Steps : public Component {
  HL_COMPONENT(Steps)
 public:
  std::vector<std::string> log;
  bool flag = false;

  Sequence Scaled() {
    log.push_back("begin");
    co_await WaitSeconds{1.0};
    log.push_back("scaled");
  }
  Sequence Real() {
    co_await WaitRealSeconds{1.0};
    log.push_back("real");
  }
  Sequence Frames() {
    // frame0 is logged at the start, frame1 and frame2 in the next two steps; the third wait still
    // has to pass before the sequence ends.
    for (int i = 0; i < 3; ++i) {
      log.push_back("frame" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Sequence Until() {
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("until");
  }
  Sequence Forever() {
    for (;;) co_await NextFrame{};
  }
  Sequence Failing() {
    co_await NextFrame{};
    // Ends the sequence here as Failed, with the text as its reason; the line below is not
    // reached.
    co_await Fail{"no network"};
    log.push_back("unreachable");
  }
  Sequence Throwing() {
    co_await NextFrame{};
    // The exception does not escape from the World's step: it becomes a Failed outcome, and its
    // text goes to the log.
    throw std::runtime_error("bad data");
  }
  Sequence Parent() {
    log.push_back("parent");
    // Runs Child as part of this sequence and resumes once it has ended.
    co_await Child();
    log.push_back("parent after child");
  }
  Sequence Child() {
    co_await WaitSeconds{0.5};
    log.push_back("child");
  }
  Sequence StopsItself() {
    log.push_back("a");
    // The call returns into a body that is still running, so the stop shows at the next co_await:
    // the sequence suspends there and is not resumed.
    StopSequence("StopsItself");
    co_await NextFrame{};
    log.push_back("after stop");
  }
  void Describe(OpBinder& b) override {
    b.Seq("Scaled", &Steps::Scaled);
    b.Seq("Forever", &Steps::Forever);
    b.Seq("StopsItself", &Steps::StopsItself);
  }
};

struct SequenceTest : ::testing::Test {
  World world;
  // Each initializer uses the member before it, so the order of declaration matters: world, then
  // object, then s.
  GameObject* object = world.CreateObject("o");
  Steps* s = object->AddComponent<Steps>();
};

TEST_F(SequenceTest, FirstStepRunsAtOnceThenWaitsScaledTime) {
  SequenceHandle h = s->StartSequence("Scaled");
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
  // 59 frames make about 0.983 s, short of the one second; the 60th frame completes it.
  world.StepFrames(59);
  EXPECT_EQ(s->log.size(), 1u);
  world.Step(1.0 / 60);
  EXPECT_EQ(s->log.back(), "scaled");
  EXPECT_EQ(h.outcome(), Outcome::Succeeded);
  EXPECT_EQ(h.name(), "Scaled");
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  world.time().SetScale(0.0f);
  auto scaled = s->StartSequence(s->Scaled());
  auto real = s->StartSequence(s->Real());
  // Two seconds of real time pass but no scaled time, so the scaled wait still needs its full
  // second, the 60 frames after the scale is restored.
  world.StepFrames(120);
  EXPECT_FALSE(scaled.IsDone());
  EXPECT_EQ(real.outcome(), Outcome::Succeeded);
  world.time().SetScale(1.0f);
  world.StepFrames(60);
  EXPECT_EQ(scaled.outcome(), Outcome::Succeeded);
}

TEST_F(SequenceTest, NextFrameAndUntil) {
  s->StartSequence(s->Frames());
  auto until = s->StartSequence(s->Until());
  EXPECT_EQ(s->log, (std::vector<std::string>{"frame0"}));
  world.Step(1.0 / 60);
  world.Step(1.0 / 60);
  EXPECT_EQ(s->log.back(), "frame2");
  world.StepFrames(5);
  EXPECT_FALSE(until.IsDone());
  s->flag = true;
  world.Step(1.0 / 60);
  EXPECT_EQ(until.outcome(), Outcome::Succeeded);
}

TEST_F(SequenceTest, OutcomesOfFailureAndException) {
  Log::Clear();
  auto failing = s->StartSequence(s->Failing(), "Failing");
  auto throwing = s->StartSequence(s->Throwing(), "Throwing");
  // Both sequences wait a frame first, so they fail inside a step and not inside StartSequence.
  world.StepFrames(2);
  EXPECT_EQ(failing.outcome(), Outcome::Failed);
  EXPECT_EQ(throwing.outcome(), Outcome::Failed);
  EXPECT_TRUE(Log::Contains("sequence Failing of Steps failed: no network"));
  EXPECT_TRUE(Log::Contains("sequence Throwing of Steps failed: bad data"));
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "unreachable"), 0);
}

TEST_F(SequenceTest, WaitsForNestedSequenceAndForAnotherHandle) {
  auto parent = s->StartSequence(s->Parent());
  struct Watcher : Component {
    HL_COMPONENT(Watcher)
   public:
    SequenceHandle target;
    bool seen = false;
    Sequence Watch() {
      // Waiting on a handle lets one component follow a sequence that runs on another.
      co_await target;
      seen = true;
    }
  };
  auto* w = world.CreateObject("w")->AddComponent<Watcher>();
  w->target = parent;
  w->StartSequence(w->Watch());
  // 30 frames are the child's 0.5 s. The parent does not continue in the frame in which its child
  // ends, so its last line is missing until the further frames below.
  world.StepFrames(30);
  EXPECT_EQ(s->log, (std::vector<std::string>{"parent", "child"}));
  world.StepFrames(2);
  EXPECT_EQ(s->log.back(), "parent after child");
  EXPECT_TRUE(w->seen);
}

TEST_F(SequenceTest, StopByNameByHandleAndFromInside) {
  auto a = s->StartSequence("Forever");
  // The same coroutine under another name: stopping "Forever" must end a and leave b running.
  auto b = s->StartSequence(s->Forever(), "Other");
  s->StopSequence("Forever");
  EXPECT_EQ(a.outcome(), Outcome::Aborted);
  EXPECT_FALSE(b.IsDone());
  s->StopSequence(b);
  EXPECT_EQ(b.outcome(), Outcome::Aborted);

  auto self = s->StartSequence("StopsItself");
  world.StepFrames(2);
  EXPECT_EQ(self.outcome(), Outcome::Aborted);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "after stop"), 0);
}

TEST_F(SequenceTest, EndWithDeactivationAndDestroyWhileTimedOperationsGoOn) {
  auto h = s->StartSequence("Forever");
  object->SetActive(false);
  // Deactivation aborts at once, with no step needed, unlike the destroy below.
  EXPECT_EQ(h.outcome(), Outcome::Aborted);

  Log::Clear();
  // A refused start still returns a handle, already Aborted, so callers can query it as usual.
  auto refused = s->StartSequence("Forever");  // an inactive object cannot start one
  EXPECT_EQ(refused.outcome(), Outcome::Aborted);
  EXPECT_TRUE(Log::Contains("object 'o' is inactive"));

  object->SetActive(true);
  auto again = s->StartSequence("Forever");
  world.Destroy(object);
  EXPECT_FALSE(again.IsDone());  // the destroy waits for the end of the frame
  world.Step(1.0 / 60);
  EXPECT_EQ(again.outcome(), Outcome::Aborted);
}

TEST_F(SequenceTest, NeverResumesInTheFrameItSuspended) {
  struct Starter : Component {
    HL_COMPONENT(Starter)
   public:
    int resumed = 0;
    bool once = false;
    Sequence Body() {
      // A wait of zero is due immediately, yet it still suspends until the next frame.
      co_await WaitSeconds{0};
      ++resumed;
    }
    void OnUpdate() override {
      // Started during the frame's update, so a resume later in that same frame would show as 1
      // after the first step. The once flag keeps a second start from adding to the count.
      if (!once) StartSequence(Body());
      once = true;
    }
  };
  auto* st = world.CreateObject("st")->AddComponent<Starter>();
  world.Step(1.0 / 60);
  EXPECT_EQ(st->resumed, 0);
  world.Step(1.0 / 60);
  EXPECT_EQ(st->resumed, 1);
}

}  // namespace
}  // namespace hl
