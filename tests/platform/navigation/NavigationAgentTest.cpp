// Agents on a baked mesh: paths around obstacles, waypoint loops, speed 0,
// disabled agents, braking and the background bake of a scene.
#include "platform/navigation/NavigationAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {
namespace {

// A 20 x 20 floor with its top at y = 0 and a wall across the middle:
// x in [-1, 1], z in [-4, 4].
NavMeshSources FloorWithWall() {
  NavMeshSources s;
  s.ground.push_back({{0, -0.5f, 0}, {20, 1, 20}});
  // Centre 1 and height 2 put the wall from y = 0 to y = 2, standing on the floor's top.
  s.obstacles.push_back({{0, 1, 0}, {2, 2, 8}});
  return s;
}

// Loops over its points like the criminal does: the next point once no path
// is pending and under 0.5 units remain.
class Looper : public Component {
  HL_COMPONENT(Looper)
 public:
  // Must be filled before the first frame: OnStart goes straight to Next, which indexes this list
  // and divides by its size.
  std::vector<glm::vec3> points;
  std::vector<int> visits;  // index of each point handed to the agent
  int next = 0;
  NavigationAgent* agent = nullptr;
  void OnStart() override {
    agent = gameObject()->GetComponent<NavigationAgent>();
    // Without braking the agent keeps its speed through a waypoint instead of slowing down at each
    // one.
    agent->autoBraking = false;
    Next();
  }
  void OnUpdate() override {
    // The distance is read only once the new path is in, so each leg is judged by its own length
    // and no point is skipped.
    if (!agent->pathPending() && agent->remainingDistance() < 0.5f) Next();
  }
  // Records the index before moving on, and wraps at the end: three points give 0, 1, 2, 0.
  void Next() {
    visits.push_back(next);
    agent->SetDestination(points[next]);
    next = (next + 1) % static_cast<int>(points.size());
  }
};

// Gives each test a fresh world whose active scene uses the mesh of the floor with the wall.
// Navigation is installed before the mesh is attached, and if the bake fails the ASSERT in SetUp
// keeps the test body from running.
struct NavigationAgentTest : ::testing::Test {
  World world;
  std::shared_ptr<NavMesh> mesh;
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    InstallNavigation(world);
    mesh = NavMesh::Bake(FloorWithWall());
    ASSERT_TRUE(mesh);
    NavigationSystem::Of(world).SetNavMesh(*world.scenes().activeScene(), mesh);
  }
  NavigationAgent* MakeAgent(glm::vec3 at) {
    GameObject* o = world.CreateObject("agent");
    // Placed before the component is added, so the agent begins at `at` and not at the origin.
    o->transform.SetPosition(at);
    return o->AddComponent<NavigationAgent>();
  }
  // Looks at the footprint only and ignores height. The bounds are strict, so a point exactly on
  // the wall's edge counts as outside.
  static bool InWall(glm::vec3 p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 4.0f; }
};

TEST_F(NavigationAgentTest, BakedMeshIsWalkableOnTopAndCutByTheObstacle) {
  EXPECT_GT(mesh->polygonCount(), 0);
  // The query starts 3 units above the floor and has to come down to its top at y = 0.
  auto onFloor = mesh->NearestPoint({5, 3, 5});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->y, 0.0f, 0.15f);
  // The middle of the wall is at least 1 unit from its nearest side, so a reach of 0.5 finds no
  // walkable ground.
  auto nearWall = mesh->NearestPoint({0, 0, 0}, 0.5f);
  EXPECT_FALSE(nearWall) << "no mesh inside the wall's footprint";
}

TEST_F(NavigationAgentTest, BakeWithoutGroundFailsWithAnError) {
  std::string error;
  // Failure is told three ways: a null mesh, the error text and a log line.
  EXPECT_EQ(NavMesh::Bake(NavMeshSources{}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Log::Contains("navigation mesh bake failed"));
}

TEST_F(NavigationAgentTest, AgentWalksAroundTheObstacleToItsDestination) {
  NavigationAgent* a = MakeAgent({-5, 0, 0});
  a->speed = 4;
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  // SetDestination only asks for the path; the next step works it out.
  EXPECT_TRUE(a->pathPending());
  world.Step(0.02);
  EXPECT_FALSE(a->pathPending());
  // The straight line is 10 units but runs through the wall. Round the corners at (-1, 4) and (1,
  // 4) it is about 5.7 + 2 + 5.7 = 13.3.
  EXPECT_GT(a->remainingDistance(), 10.0f) << "the way round is longer than 10";
  bool entered = false;
  // 600 steps of 0.02 are 12 seconds, far more than the way round takes at speed 4, so the limit
  // only ends a run that never arrives.
  for (int i = 0; i < 600 && a->hasPath(); ++i) {
    world.Step(0.02);
    entered = entered || InWall(a->transform().position());
  }
  EXPECT_FALSE(entered);
  glm::vec3 p = a->transform().position();
  EXPECT_NEAR(p.x, 5.0f, 0.1f);
  EXPECT_NEAR(p.z, 0.0f, 0.1f);
  EXPECT_NEAR(p.y, 0.0f, 0.15f);
  EXPECT_FLOAT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavigationAgentTest, WaypointLoopAroundTheObstacleAdvancesBelowHalfAUnitOfRemainingDistance) {
  GameObject* o = world.CreateObject("criminal");
  o->transform.SetPosition({-6, 0, -6});
  auto* a = o->AddComponent<NavigationAgent>();
  a->speed = 5;
  auto* loop = o->AddComponent<Looper>();
  // Point 0 to point 1 crosses the wall's line.
  loop->points = {{-5, 0, 0}, {5, 0, 0}, {0, 0, 7}};
  float closestToPoint1 = 1e9f;
  bool entered = false;
  for (int i = 0; i < 1500 && loop->visits.size() < 5; ++i) {
    world.Step(0.02);
    glm::vec3 p = o->transform.position();
    entered = entered || InWall(p);
    // Distance to point 1 at (5, 0, 0) on the ground plane, leaving height out.
    closestToPoint1 = std::min(closestToPoint1, glm::length(glm::vec2(p.x - 5, p.z)));
  }
  EXPECT_EQ(loop->visits, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_FALSE(entered);
  // At speed 5 a step covers 0.1 units, so the first reading below 0.5 falls between 0.4 and 0.5.
  // The two bounds leave about a step on either side.
  EXPECT_LT(closestToPoint1, 0.6f) << "it came within the switch distance of the waypoint";
  EXPECT_GT(closestToPoint1, 0.3f) << "and switched before arriving";
}

TEST_F(NavigationAgentTest, SpeedZeroAndDisabledAgentsStayPut) {
  // Both agents walk along z = 5 and z = -5, clear of the wall, which ends at 4, so nothing but
  // the speed or the switch holds them.
  NavigationAgent* held = MakeAgent({-5, 0, 5});
  held->speed = 0;
  held->SetDestination({5, 0, 5});
  NavigationAgent* off = MakeAgent({-5, 0, -5});
  off->SetDestination({5, 0, -5});
  off->SetEnabled(false);
  world.Step(0.02);  // both are placed on the mesh by their first step
  glm::vec3 heldAt = held->transform().position();
  glm::vec3 offAt = off->transform().position();
  world.StepFrames(60);
  // Exact equality on purpose: a held agent must not even drift by rounding.
  EXPECT_EQ(held->transform().position(), heldAt);
  EXPECT_EQ(off->transform().position(), offAt);

  // Lifted again, both set off; a running agent set to 0 stops at once.
  held->speed = 3;
  // Neither agent gets its destination again, so the one set before the hold must have been kept.
  off->SetEnabled(true);
  world.StepFrames(30);
  EXPECT_GT(held->transform().position().x, heldAt.x + 0.5f);
  EXPECT_GT(off->transform().position().x, offAt.x + 0.5f);
  held->speed = 0;
  // One step is all it gets to stop; after that the position may not change, whatever its
  // acceleration.
  world.Step(0.02);
  glm::vec3 stopped = held->transform().position();
  world.StepFrames(30);
  EXPECT_EQ(held->transform().position(), stopped);
  EXPECT_EQ(held->velocity(), glm::vec3(0.0f));
}

TEST_F(NavigationAgentTest, AutoBrakingSlowsIntoTheEndAndStoppingDistanceIsKept) {
  struct Case {
    bool braking;
    float stopping;
  };
  // Stopping from speed 4 at acceleration 8 takes 4 x 4 / (2 x 8) = 1 unit. With 0.3 units left a
  // braking agent is down to about 2.2, the root of 2 x 8 x 0.3, while one that doesn't brake
  // still does 4.
  for (Case c : {Case{true, 0.0f}, Case{false, 0.0f}, Case{true, 1.5f}}) {
    NavigationAgent* a = MakeAgent({-8, 0, 7});
    a->speed = 4;
    a->acceleration = 8;
    a->autoBraking = c.braking;
    a->stoppingDistance = c.stopping;
    a->SetDestination({8, 0, 7});
    float speedNearEnd = -1;
    for (int i = 0; i < 400; ++i) {
      world.Step(0.02);
      // `remainingDistance` runs to the destination itself, so the stopping distance comes off to
      // get what is left to the halt. With 1.5 the agent ends at x = 6.5.
      float left = a->remainingDistance() - c.stopping;
      // The -1 marks "not measured yet", so only the first sample inside the last 0.3 units is
      // kept.
      if (speedNearEnd < 0 && a->hasPath() && left < 0.3f) speedNearEnd = glm::length(a->velocity());
    }
    float endX = a->transform().position().x;
    EXPECT_NEAR(endX, 8.0f - c.stopping, 0.05f) << "braking " << c.braking << " stopping " << c.stopping;
    if (c.braking) EXPECT_LT(speedNearEnd, 2.5f);
    else EXPECT_GT(speedNearEnd, 3.9f);
    // Removed so that the next case has the same start and lane to itself.
    world.Destroy(a->gameObject());
  }
}

TEST_F(NavigationAgentTest, WithoutAMeshAnAgentReportsAndStays) {
  // A second world, because the fixture's own already has a mesh attached.
  World bare;
  InstallNavigation(bare);
  GameObject* o = bare.CreateObject("lost");
  auto* a = o->AddComponent<NavigationAgent>();
  // Having no mesh is refused at the call, and the steps that follow leave the agent where it was
  // created.
  EXPECT_FALSE(a->SetDestination({3, 0, 0}));
  bare.StepFrames(10);
  EXPECT_EQ(o->transform.position(), glm::vec3(0.0f));
  EXPECT_TRUE(Log::Contains("no navigation mesh"));
}

TEST_F(NavigationAgentTest, NonFiniteDestinationIsRefusedAndTheOldOneKept) {
  NavigationAgent* a = MakeAgent({-5, 0, 5});
  a->SetDestination({5, 0, 5});
  // The refusal must not clear the path in use: the agent still arrives at x = 5, the destination
  // given first.
  EXPECT_FALSE(a->SetDestination({std::nanf(""), 0, 0}));
  EXPECT_TRUE(Log::Contains("not a finite point"));
  world.StepFrames(200);
  EXPECT_NEAR(a->transform().position().x, 5.0f, 0.1f);
}

TEST(NavMeshSceneBakeTest, SceneBakesItsMeshInTheBackgroundAndAgentsUseIt) {
  Log::SetEcho(false);
  World world;
  InstallNavigation(world);
  NavigationAgent* agent = nullptr;
  world.scenes().Register("Level", 1, [&agent](SceneBuild& build) {
    // The steps run after this builder function has returned, so they share ownership of the
    // sources and of the slot for the finished mesh. The slot is a pointer to a pointer because
    // the mesh doesn't exist until the bake fills it.
    auto sources = std::make_shared<NavMeshSources>();
    auto baked = std::make_shared<std::shared_ptr<NavMesh>>();
    World& w = build.world();
    build.Step([&w, &agent, sources] {
      GameObject* ground = w.CreateObject("Ground");
      ground->transform.SetPosition({0, -0.5f, 0});
      ground->AddComponent<Collider>(ColliderShape::Box)->size = {20, 1, 20};
      GameObject* crate = w.CreateObject("Crate");
      crate->transform.SetPosition({0, 1, 0});
      // Ground and crate have the sizes of the floor and wall above, so the straight way from -5
      // to 5 is blocked here as well.
      crate->AddComponent<Collider>(ColliderShape::Box)->size = {2, 2, 8};
      sources->AddGroundFrom(*ground);
      sources->AddObstaclesFrom(*crate);
      GameObject* walker = w.CreateObject("Walker");
      walker->transform.SetPosition({-5, 0, 0});
      agent = walker->AddComponent<NavigationAgent>();
    });
    // The order matters: the step before collects the boxes, this one bakes them, and the next
    // attaches the result to the scene being built. The bake works only on the collected sources
    // and doesn't touch the world.
    build.Background([sources, baked] { *baked = NavMesh::Bake(*sources); });
    build.Step([&w, &build, baked] { NavigationSystem::Of(w).SetNavMesh(build.scene(), *baked); });
  });
  auto op = world.scenes().LoadSceneAsync("Level");
  // Loading moves on with the world's steps, so the test has to keep stepping; the limit turns a
  // load that hangs into a failure.
  for (int i = 0; i < 200 && !op->IsDone(); ++i) world.Step(1.0 / 60);
  ASSERT_TRUE(op->IsDone());
  ASSERT_NE(agent, nullptr);
  // Accepted only if the baked mesh reached the loaded scene, since an agent without a mesh gets
  // false.
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  world.StepFrames(400);
  EXPECT_NEAR(agent->transform().position().x, 5.0f, 0.1f);
}

}  // namespace
}  // namespace hl
