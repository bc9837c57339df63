// World systems added while the world steps its systems (services made on
// first use from a completion action or a click) join the running phase
// without upsetting the ones being stepped.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/WorldSystem.h"

namespace hl {
namespace {

struct Counter : WorldSystem {
  explicit Counter(std::vector<int>* log, int id) : log(log), id(id) {}
  void OnFrame(World&) override { log->push_back(id); }
  std::vector<int>* log;
  int id;
};

struct Spawner : WorldSystem {
  explicit Spawner(std::vector<int>* log) : log(log) {}
  void OnFrame(World& world) override {
    log->push_back(0);
    if (spawned) return;
    spawned = true;
    for (int i = 1; i <= 40; ++i) world.AddSystem(std::make_unique<Counter>(log, i));
  }
  std::vector<int>* log;
  bool spawned = false;
};

TEST(WorldTest, SystemsAddedDuringAStepJoinTheRunningPhase) {
  std::vector<int> log;
  World world;
  world.AddSystem(std::make_unique<Spawner>(&log));
  world.Step(1.0 / 60);
  ASSERT_EQ(log.size(), 41u);
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(log[i], i);
  world.Step(1.0 / 60);
  EXPECT_EQ(log.size(), 82u);
}

}  // namespace
}  // namespace hl
