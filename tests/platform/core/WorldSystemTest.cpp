// Systems added while the world steps its systems (a component's first
// collider installs the physics systems from inside any callback).
#include "platform/core/WorldSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"

namespace hl {
namespace {

struct Counter : WorldSystem {
  int* steps;
  explicit Counter(int* s) : steps(s) {}
  void OnPhysicsStep(World&, double) override { ++*steps; }
};

struct Adder : WorldSystem {
  int* steps;
  bool done = false;
  explicit Adder(int* s) : steps(s) {}
  void OnPhysicsStep(World& w, double) override {
    if (done) return;
    done = true;
    for (int i = 0; i < 64; ++i) w.AddSystem(std::make_unique<Counter>(steps));  // forces reallocation
  }
};

TEST(WorldSystemTest, SystemsAddedDuringAStepAreSteppedInTheSameLoop) {
  int steps = 0;
  World world;
  world.AddSystem(std::make_unique<Adder>(&steps));
  world.Step(0.02);
  EXPECT_EQ(steps, 64);
  world.Step(0.02);
  EXPECT_EQ(steps, 128);
}

struct Other : WorldSystem {};

// A system is found by the type it was added as; the first of a type is
// the one found, and a type never added is not.
TEST(WorldSystemTest, SystemsAreFoundByTheTypeTheyWereAddedAs) {
  int steps = 0;
  World world;
  EXPECT_EQ(world.GetSystem<Counter>(), nullptr);
  Counter* first = world.AddSystem(std::make_unique<Counter>(&steps));
  world.AddSystem(std::make_unique<Counter>(&steps));
  EXPECT_EQ(world.GetSystem<Counter>(), first);
  EXPECT_EQ(world.GetSystem<Other>(), nullptr);
  Other* other = world.AddSystem(std::make_unique<Other>());
  EXPECT_EQ(world.GetSystem<Other>(), other);
  EXPECT_EQ(world.GetSystem<Counter>(), first);
}

}  // namespace
}  // namespace hl
