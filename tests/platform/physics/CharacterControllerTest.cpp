// The dog's body under the two touch axes.
#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TouchAxes.h"

namespace hl {
namespace {

// Drives a capsule-shaped dog over a flat floor by writing axis values into a map, then checks
// where the physics steps have taken it. The controller reads the map through a callback, so a
// test sets an axis, steps some frames and looks at position, yaw and velocity; 60 frames make one
// second. Physics has to be installed before the bodies are made. One further test uses no fixture
// and feeds the controller through the touch axes.
struct CharacterControllerTest : ::testing::Test {
  std::map<std::string, float> axes;  // before the world, which reads them
  World world;
  GameObject* dog = nullptr;
  Rigidbody* body = nullptr;
  CharacterController* controller = nullptr;

  void SetUp() override {
    Log::SetEcho(false);
    InstallPhysics(world);
    GameObject* ground = world.CreateObject("ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. The capsule below, 1 high
    // and centred at 0.5, then stands on it with the dog's origin at 0.
    ground->AddComponent<Collider>(ColliderShape::Box)->size = {200, 1, 200};
    ground->GetComponent<Collider>()->Refresh();
    dog = world.CreateObject("dog");
    body = dog->AddComponent<Rigidbody>();
    auto* c = dog->AddComponent<Collider>(ColliderShape::Capsule);
    c->radius = 0.35f;
    c->height = 1.0f;
    c->center = {0, 0.5f, 0};
    c->Refresh();
    controller = dog->AddComponent<CharacterController>();
    // Indexing the map creates a missing axis as 0, so an axis that a test never sets reads as
    // released.
    controller->SetAxisReader([this](const std::string& name) { return axes[name]; });
    world.StepFrames(10);  // settle on the ground
  }
  float Yaw() const { return dog->transform.eulerAngles().y; }
};

TEST_F(CharacterControllerTest, VerticalAxisDrivesTheBodyAlongItsForward) {
  axes["Vertical"] = 1;
  world.StepFrames(60);  // one second
  // Speeding up evenly costs half of 7 * 0.35, about 1.2 units, so the expected distance is about
  // 5.8 rather than 7.
  glm::vec3 p = dog->transform.position();
  // Up to full speed in 0.35 s, then 7 units per second.
  EXPECT_NEAR(p.z, 7.0f - 0.5f * 7.0f * 0.35f, 0.3f);
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.05f) << "stays on the ground";
  EXPECT_NEAR(glm::length(body->velocity()), 7.0f, 0.05f);

  axes["Vertical"] = -1;  // backing up is slower
  world.StepFrames(120);
  EXPECT_NEAR(body->velocity().z, -3.0f, 0.05f);
  axes["Vertical"] = 0;
  world.StepFrames(30);
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, HorizontalAxisTurnsTheDogAndBendsItsPath) {
  axes["Horizontal"] = 1;
  world.StepFrames(30);  // half a second at a standstill: 75 degrees
  EXPECT_NEAR(Yaw(), 75.0f, 2.0f) << "right turns forward toward +x";
  EXPECT_NEAR(dog->transform.position().z, 0.0f, 0.01f);

  axes["Vertical"] = 1;
  world.StepFrames(60);
  glm::vec3 p = dog->transform.position();
  EXPECT_GT(p.x, 2.0f);
  glm::vec3 e = dog->transform.eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 0.1f) << "never tips over";
  EXPECT_NEAR(e.z, 0.0f, 0.1f);
}

TEST_F(CharacterControllerTest, FrozenBodyMovesButDoesNotTurn) {
  body->SetConstraints(kFreezeRotation);
  float yaw = Yaw();
  axes["Horizontal"] = 1;
  axes["Vertical"] = 1;
  world.StepFrames(60);
  EXPECT_NEAR(Yaw(), yaw, 1e-3f);
  // With the yaw held, forward stays +z, so the full turn input does not bend the path.
  EXPECT_GT(dog->transform.position().z, 5.0f);
}

TEST_F(CharacterControllerTest, DeadZoneAndBadValuesReadAsZero) {
  axes["Vertical"] = 0.04f;
  // A NaN that got through would spread into the rotation, and the yaw check below would fail,
  // since comparisons with NaN are false.
  axes["Horizontal"] = std::nanf("");
  world.StepFrames(30);
  EXPECT_NEAR(dog->transform.position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

TEST(CharacterControllerInputTest, ReadsTheTouchAxesByDefault) {
  World world;
  InstallPhysics(world);
  GameObject* dog = world.CreateObject("dog");
  // There is no ground in this world, so gravity is off to keep the dog from falling.
  dog->AddComponent<Rigidbody>()->SetUseGravity(false);
  dog->AddComponent<Collider>(ColliderShape::Sphere);
  dog->AddComponent<CharacterController>();
  TouchAxes::SetAxis(world, TouchAxes::kVertical, 1.0f);
  world.StepFrames(30);
  EXPECT_GT(dog->transform.position().z, 1.0f);
}

}  // namespace
}  // namespace hl
