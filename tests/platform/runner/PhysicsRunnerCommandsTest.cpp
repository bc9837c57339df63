// The physics runner commands over a small yard scene.
#include "platform/navigation/NavigationSystem.h"
#include "platform/runner/PhysicsRunnerCommands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {
namespace {

// Runs short command scripts against a scene built in code and judges them by the runner's exit
// status and output. YardHooks installs navigation, registers a scene with a trigger box and a
// ball, and adds the physics commands as an extension; both tests build their runners from it. One
// script reads rays, placements and contacts and must end with status 0, while the other test
// feeds malformed lines and wants status 2.
GameHooks YardHooks() {
  GameHooks hooks;
  hooks.install = [](World& world) {
    InstallNavigation(world);
    world.scenes().Register("Yard", 0, [](SceneBuild& build) {
      build.Step([&build] {
        Scene& s = build.scene();
        GameObject* zone = s.CreateObject("Zone");
        zone->transform.SetPosition({0, 0, 5});
        auto* c = zone->AddComponent<Collider>(ColliderShape::Box);
        // Centred on z = 5, the box has its near face at z = 4, so a ray of 3.9 from the origin
        // misses and one of 4.5 hits at distance 4.
        c->size = {2, 2, 2};
        c->isTrigger = true;
        GameObject* ball = s.CreateObject("Ball");
        // Without gravity the ball stays where the script places it, and its velocity still reads
        // zero two frames later.
        ball->AddComponent<Rigidbody>()->SetUseGravity(false);
        ball->AddComponent<Collider>(ColliderShape::Sphere);
      });
    });
  };
  hooks.extensions = {ExtendRunnerWithPhysics};
  return hooks;
}

TEST(PhysicsRunnerCommandsTest, RaysPlacementsAndContactsFromAScript) {
  Log::SetEcho(false);
  ScenarioRunner runner(YardHooks(), {});
  std::istringstream script(R"(start Yard
ray 0 0 0 0 0 1 3.9
expect ray.hit = null
ray 0 0 0 0 0 1 4.5
expect ray.hit = Zone
expect ray.distance = 4
ray 0 0 0 1 0 0 10
expect ray.hit = null
expect @Ball.contacts = []
place Ball 0 0 5
frames 2
expect @Ball.contacts = ["Zone"]
expect @Zone.colliderEnabled = true
expect @Ball.velocity = (0, 0, 0)
)");
  std::ostringstream out, err;
  int status = runner.Run(script, out, err);
  EXPECT_EQ(status, 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("ray = null"), std::string::npos);
  EXPECT_NE(out.str().find("ray = Zone 4"), std::string::npos);
}

TEST(PhysicsRunnerCommandsTest, MisusedCommandsAreRefused) {
  Log::SetEcho(false);
  // In order: the length is missing, a coordinate is not a number, no object has the name.
  for (const char* line : {"ray 0 0 0 0 0 1", "ray a 0 0 0 0 1 2", "place Nobody 0 0 0"}) {
    ScenarioRunner runner(YardHooks(), {});
    std::istringstream script(std::string("start Yard\n") + line + "\n");
    std::ostringstream out, err;
    EXPECT_EQ(runner.Run(script, out, err), 2) << line;
  }
}

}  // namespace
}  // namespace hl
