// The mission's follow camera: eased place, lead, and walls.
#include "scenes/DogFollowCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {
namespace {

// Checks the follow camera against a dog that starts at the origin facing +z, so the camera rests
// on the negative z side. SetUp gives each test a fresh world with physics, hangs the camera on
// the dog and steps two frames before the test body runs. Tests then add boxes or move the dog,
// step frames and compare the camera's position, view direction and look point.
struct DogFollowCameraTest : ::testing::Test {
  World world;
  GameObject* dog = nullptr;
  GameObject* camera = nullptr;
  DogFollowCamera* follow = nullptr;

  void SetUp() override {
    Log::SetEcho(false);
    InstallPhysics(world);
    dog = world.CreateObject("dog");
    camera = world.CreateObject("camera", dog);
    follow = camera->AddComponent<DogFollowCamera>();
    follow->Offset = {0.0f, 2.4f, -4.8f};
    world.StepFrames(2);
  }
  Collider* Box(glm::vec3 at, glm::vec3 size, bool trigger = false) {
    GameObject* o = world.CreateObject("box");
    o->transform.SetPosition(at);
    auto* c = o->AddComponent<Collider>(ColliderShape::Box);
    c->size = size;
    c->isTrigger = trigger;
    c->Refresh();
    return c;
  }
  // Distance behind the dog along z, valid while the dog stays at z = 0: the offset's -4.8 reads
  // as 4.8.
  float Behind() const { return -camera->transform.position().z; }
};

TEST_F(DogFollowCameraTest, SitsAtItsOffsetAndLooksAtTheDog) {
  EXPECT_NEAR(Behind(), 4.8f, 1e-3f);
  EXPECT_NEAR(camera->transform.position().y, 2.4f, 1e-3f);
  EXPECT_GT(camera->transform.forward().z, 0.9f);
  EXPECT_LT(camera->transform.forward().y, -0.2f) << "looks down onto the dog";
}

TEST_F(DogFollowCameraTest, AWallBetweenDogAndCameraPullsTheCameraInFrontOfIt) {
  Box({0.0f, 2.0f, -3.0f}, {10.0f, 4.0f, 0.4f});  // its near face at z = -2.8
  world.StepFrames(30);
  EXPECT_TRUE(follow->pulledIn());
  EXPECT_LT(Behind(), 2.8f - 0.1f) << "in front of the wall, with a margin";
  EXPECT_GT(Behind(), 1.0f) << "but not on the dog";
  EXPECT_GT(glm::length(follow->lookPoint() - camera->transform.position()), 0.5f);
}

TEST_F(DogFollowCameraTest, TriggersAndWallsBeyondTheCameraDoNotPullItIn) {
  // The trigger stands where a solid wall does pull the camera in, and the solid box starts at z =
  // -6.8, two units behind the camera's place at -4.8.
  Box({0.0f, 2.0f, -3.0f}, {10.0f, 4.0f, 0.4f}, /*trigger=*/true);
  Box({0.0f, 2.0f, -7.0f}, {10.0f, 4.0f, 0.4f});
  world.StepFrames(30);
  EXPECT_FALSE(follow->pulledIn());
  EXPECT_NEAR(Behind(), 4.8f, 0.01f);
}

TEST_F(DogFollowCameraTest, EasesAfterTheDogAndLeadsInItsDirectionOfTravel) {
  // The dog runs sideways along +x at 6 units a second.
  const float speed = 6.0f;
  for (int i = 1; i <= 6; ++i) {
    dog->transform.SetPosition({speed * i / 60.0f, 0.0f, 0.0f});
    world.StepFrames(1);
  }
  const float x = dog->transform.position().x;
  EXPECT_LT(camera->transform.position().x, x - 0.05f) << "trails behind rather than welded to the dog";
  // Carries on from step 7 without a jump, so the speed stays at 6 units a second: x goes from 0.6
  // to 12 by step 120, which gives the lead time to build up.
  for (int i = 7; i <= 120; ++i) {
    dog->transform.SetPosition({speed * i / 60.0f, 0.0f, 0.0f});
    world.StepFrames(1);
  }
  const glm::vec3 lead = follow->lookPoint() - dog->transform.position();
  EXPECT_GT(lead.x, 0.5f) << "looks ahead along +x";
  EXPECT_LE(lead.x, follow->MaxLookAhead + 1e-3f);
  EXPECT_GT(camera->transform.forward().x, 0.05f) << "the view turns toward where the dog goes";
}

}  // namespace
}  // namespace hl
