// Scene loads at once and in the background, surviving objects and the
// duplicate rule of long-lived singletons.
#include "platform/core/SceneLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Survives loads; a copy brought by a later scene destroys itself.
class Keeper : public Component {
  HL_COMPONENT(Keeper)
 public:
  // Static, so it outlasts each test's World. OnCreate relies on a Ref whose Keeper is gone
  // testing false; otherwise the next test's first Keeper would take itself for a duplicate.
  static inline Ref<Keeper> Instance;
  int value = 0;
  void OnCreate() override {
    // Returns before Instance is assigned, so the first Keeper stays registered. The whole object
    // is destroyed, not just this component.
    if (Instance && Instance.Get() != this) {
      world().Destroy(gameObject());
      return;
    }
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
  }
};

// Reads, when created, whether a sibling made later in the build exists.
class Peeker : public Component {
  HL_COMPONENT(Peeker)
 public:
  // "later" is created after the peeker in the same build step, so true means that OnCreate waited
  // for the build to finish.
  bool sawLater = false;
  void OnCreate() override { sawLater = world().FindObject("later") != nullptr; }
};

struct SceneLoaderTest : ::testing::Test {
  World world;
  std::atomic<int> builds{0};
  // Written by Menu's background job and read by the test once the load is holding at 0.9, after
  // the job is done.
  std::thread::id workerThread;

  void SetUp() override {
    SceneLoader& l = world.scenes();
    // Registering builds nothing; the function runs at each load and queues steps. They capture
    // the SceneBuild by reference, so it must live until the last one has run. The number is the
    // index that LoadScene(0) uses.
    l.Register("Boot", 0, [this](SceneBuild& b) {
      b.Step([&b, this] {
        ++builds;
        b.scene().CreateObject("keeper")->AddComponent<Keeper>();
        b.scene().CreateObject("peeker")->AddComponent<Peeker>();
        b.scene().CreateObject("later");
      });
    });
    // The background job sits between steps on purpose, and menu-b comes last, so finding it shows
    // that the whole build ran. The keeper here is the duplicate for the survivor test.
    l.Register("Menu", 1, [this](SceneBuild& b) {
      b.Step([&b] { b.scene().CreateObject("menu-a"); });
      b.Background([this] { workerThread = std::this_thread::get_id(); });
      b.Step([&b] { b.scene().CreateObject("keeper")->AddComponent<Keeper>(); });
      b.Step([&b] { b.scene().CreateObject("menu-b"); });
    });
  }
};

TEST_F(SceneLoaderTest, LoadAtOnceTakesEffectAtEndOfFrameAndWakesAfterTheWholeBuild) {
  world.CreateObject("stray");
  world.scenes().LoadScene("Boot");
  // LoadScene merely requests the load: the old name stands until the step below ends the frame.
  EXPECT_EQ(world.scenes().activeSceneName(), "Untitled");
  world.Step(1.0 / 60);
  EXPECT_EQ(world.scenes().activeSceneName(), "Boot");
  EXPECT_EQ(world.FindObject("stray"), nullptr);  // every open scene is replaced
  EXPECT_TRUE(world.FindObjectOfType<Peeker>()->sawLater);
}

TEST_F(SceneLoaderTest, SurvivorStaysAndADuplicateDestroysItself) {
  world.scenes().LoadScene(0);
  world.Step(1.0 / 60);
  Keeper* first = Keeper::Instance.Get();
  ASSERT_NE(first, nullptr);
  // Marks this instance: a replacement would read 0, the default.
  first->value = 7;
  world.scenes().LoadScene("Menu");
  world.Step(1.0 / 60);
  world.scenes().LoadScene("Boot");
  world.Step(1.0 / 60);
  // One more frame, so that the last duplicate's destruction has taken effect before the Keepers
  // are counted.
  world.Step(1.0 / 60);
  EXPECT_EQ(Keeper::Instance.Get(), first);
  EXPECT_EQ(world.FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(first->value, 7);
  EXPECT_EQ(first->gameObject()->scene(), world.persistentScene());
}

TEST_F(SceneLoaderTest, BackgroundLoadSpreadsOverFramesAndHoldsAtNinetyPercent) {
  world.scenes().LoadScene("Boot");
  world.Step(1.0 / 60);
  // With false, the load builds everything but holds at 0.9 until allowSceneActivation is set.
  auto op = world.scenes().LoadSceneAsync("Menu", false);
  std::vector<float> progress;
  for (int i = 0; i < 30 && progress.size() < 200; ++i) {
    world.Step(1.0 / 60);
    progress.push_back(op->progress());
  }
  // The first sample is below 0.9, so the build was not finished within one frame; the samples
  // must then rise without falling back and end at the hold.
  EXPECT_LT(progress.front(), 0.9f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(world.scenes().activeSceneName(), "Boot");
  EXPECT_EQ(world.FindObject("menu-a"), nullptr);  // not yet activated: not findable
  EXPECT_NE(workerThread, std::this_thread::get_id());

  op->allowSceneActivation = true;
  // One step is enough, since the build is complete and activation alone remains.
  world.Step(1.0 / 60);
  EXPECT_EQ(op->outcome(), Outcome::Succeeded);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
  EXPECT_NE(world.FindObject("menu-b"), nullptr);
  EXPECT_EQ(world.FindObject("peeker"), nullptr);
}

TEST_F(SceneLoaderTest, SequenceCanAwaitABackgroundLoad) {
  struct Waiter : Component {
    HL_COMPONENT(Waiter)
   public:
    bool done = false;
    Sequence Load() {
      auto op = world().scenes().LoadSceneAsync("Boot");
      co_await op;
      done = op->outcome() == Outcome::Succeeded;
    }
  };
  auto* w = world.CreateObject("w")->AddComponent<Waiter>();
  // Activating Boot replaces the open scene. Without this the waiter would go with it, and its
  // sequence would end before done is set.
  world.DontDestroyOnLoad(w->gameObject());
  w->StartSequence(w->Load());
  world.StepFrames(5);
  EXPECT_TRUE(w->done);
}

TEST_F(SceneLoaderTest, UnknownSceneIsAnErrorLineAndNothingChanges) {
  Log::Clear();
  world.scenes().LoadScene("Nowhere");
  // An unknown name still yields an operation to await or query; it carries Failed instead of
  // being null.
  auto op = world.scenes().LoadSceneAsync("Nowhere");
  world.Step(1.0 / 60);
  EXPECT_EQ(op->outcome(), Outcome::Failed);
  EXPECT_TRUE(Log::Contains("SceneLoader: no scene named \"Nowhere\""));
  EXPECT_EQ(world.scenes().activeSceneName(), "Untitled");
}

TEST_F(SceneLoaderTest, FailingBuildStepFailsTheLoadAndKeepsTheOpenScene) {
  // The first step succeeds and the second throws, so the load fails with an object already made.
  // That object must not turn up in the World.
  world.scenes().Register("Broken", 5, [](SceneBuild& b) {
    b.Step([&b] { b.scene().CreateObject("half"); });
    b.Step([] { throw std::runtime_error("corrupt level file"); });
  });
  world.scenes().LoadScene("Boot");
  world.Step(1.0 / 60);
  auto op = world.scenes().LoadSceneAsync("Broken");
  world.StepFrames(4);
  EXPECT_EQ(op->outcome(), Outcome::Failed);
  EXPECT_EQ(world.scenes().activeSceneName(), "Boot");
  EXPECT_EQ(world.FindObject("half"), nullptr);
}

TEST_F(SceneLoaderTest, UnloadInTheBackground) {
  world.scenes().LoadScene("Boot");
  world.Step(1.0 / 60);
  auto op = world.scenes().UnloadSceneAsync("Boot");
  world.Step(1.0 / 60);
  EXPECT_EQ(op->outcome(), Outcome::Succeeded);
  EXPECT_EQ(world.FindObject("peeker"), nullptr);
  EXPECT_NE(Keeper::Instance.Get(), nullptr);  // survivors are not part of a scene
}

TEST_F(SceneLoaderTest, AnUnloadCannotTakeASceneStillBeingLoaded) {
  world.scenes().LoadScene("Boot");
  world.Step(1.0 / 60);
  // Activation is held back, so Menu is still loading when the unload is requested.
  auto load = world.scenes().LoadSceneAsync("Menu", false);
  world.Step(1.0 / 60);
  auto unload = world.scenes().UnloadSceneAsync("Menu");
  // Refused at once, without a frame in between.
  EXPECT_EQ(unload->outcome(), Outcome::Failed);
  // Gives the held build time to finish, so the load can activate in the step after its release,
  // untouched by the refused unload.
  for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
  load->allowSceneActivation = true;
  world.Step(1.0 / 60);
  EXPECT_EQ(load->outcome(), Outcome::Succeeded);
  EXPECT_NE(world.FindObject("menu-b"), nullptr);
}

}  // namespace
}  // namespace hl
