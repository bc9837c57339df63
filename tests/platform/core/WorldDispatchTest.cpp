// The main-thread dispatcher under load: workers post while the main
// thread is stepping frames, and every piece runs once, on the main thread,
// in each worker's order; work posted by posted work waits a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/World.h"

namespace hl {
namespace {

TEST(WorldTest, WorkPostedWhileFramesRunIsRunOnceInOrderOnTheMainThread) {
  World world;
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> seen;
  std::atomic<bool> offMain{false};
  std::atomic<int> finished{0};
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        world.PostToMainThread([&, t, i] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen.push_back(t * kEach + i);
        });
        if (i % 97 == 0) std::this_thread::yield();
      }
      ++finished;
    });
  while (finished < kThreads) world.Step(1.0 / 60);
  for (auto& w : workers) w.join();
  world.Step(1.0 / 60);
  EXPECT_FALSE(offMain);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<int> last(kThreads, -1);
  for (int v : seen) {
    EXPECT_EQ(v % kEach, last[v / kEach] + 1);
    last[v / kEach] = v % kEach;
  }
}

TEST(WorldTest, WorkPostedByPostedWorkRunsInTheNextFrame) {
  World world;
  std::vector<uint64_t> frames;
  world.PostToMainThread([&] {
    frames.push_back(world.time().frameCount());
    world.PostToMainThread([&] { frames.push_back(world.time().frameCount()); });
  });
  world.StepFrames(3);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2}));
}

}  // namespace
}  // namespace hl
