// Garage dogs walking to their display points.
#include "platform/navigation/TargetWalker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {
namespace {

// Sends one dog across a baked floor to a first target and then to a second, and checks both where
// it stops and when it reports walking. The navigation mesh has to be set before the walker can
// path over it, and the callback is attached before the first target so that no change of state is
// missed.
TEST(TargetWalkerTest, WalksToItsTargetStandsWithinStoppingDistanceAndWalksAgainOnANewTarget) {
  Log::SetEcho(false);
  std::vector<bool> flips;
  World world;
  InstallNavigation(world);
  NavMeshSources floor;
  floor.ground.push_back({{0, -0.5f, 0}, {30, 1, 10}});
  NavigationSystem::Of(world).SetNavMesh(*world.scenes().activeScene(), NavMesh::Bake(floor));

  GameObject* middle = world.CreateObject("Middle");
  GameObject* left = world.CreateObject("Left");
  left->transform.SetPosition({-10, 0, 0});
  GameObject* dog = world.CreateObject("Dog");
  dog->transform.SetPosition({10, 0, 0});
  auto* walker = dog->AddComponent<TargetWalker>();
  ASSERT_NE(walker->agent(), nullptr) << "brings its own agent";
  walker->agent()->stoppingDistance = 0.5f;
  walker->agent()->speed = 5;
  walker->onWalkingChanged = [&flips](bool w) { flips.push_back(w); };

  walker->SetTarget(middle);
  world.StepFrames(240);
  // The dog comes from x = 10 towards 0, so halting 0.5 short leaves it on the positive side.
  EXPECT_NEAR(dog->transform.position().x, 0.5f, 0.05f);
  EXPECT_FALSE(walker->walking());
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));

  walker->SetTarget(left);
  world.StepFrames(2);
  EXPECT_TRUE(walker->walking());
  world.StepFrames(240);
  // The second walk also heads left, from 0.5 towards -10, so it ends at -10 + 0.5 = -9.5.
  EXPECT_NEAR(dog->transform.position().x, -9.5f, 0.05f);
  EXPECT_FALSE(walker->walking());
}

}  // namespace
}  // namespace hl
