// Physics and navigation costs of a mission-sized level: one physics step
// with the dog's body, patrolling agents and trigger zones; one ray cast;
// one navigation-mesh bake.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace hl;

// Walks a loop of points as the criminal does.
class BenchLooper : public Component {
  HL_COMPONENT(BenchLooper)
 public:
  std::vector<glm::vec3> points;
  int next = 0;
  // Needs a NavigationAgent on the same object and at least one point: the agent is used
  // unchecked, and the wrap divides by the number of points.
  void OnUpdate() override {
    auto* a = gameObject()->GetComponent<NavigationAgent>();
    // The distance counts only once the path is ready, so a walker still waiting for its route
    // does not skip on to the following point.
    if (!a->pathPending() && a->remainingDistance() < 0.5f) {
      a->SetDestination(points[static_cast<std::size_t>(next)]);
      // Holds the point to visit after the one just set; with four points it runs 0, 1, 2, 3 and
      // back to 0.
      next = (next + 1) % static_cast<int>(points.size());
    }
  }
};

constexpr float kHalf = 60.0f;  // a 120 x 120 level

// With a null world only the bake input is made, and `made` may be null too. With a world, each
// obstacle also gets a matching collider, and `made` must point to a list.
NavMeshSources LevelSources(World* world, std::vector<GameObject*>* made) {
  NavMeshSources s;
  // One unit thick and centred at -0.5, so the walkable top lies at y = 0.
  s.ground.push_back({{0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf}});
  // A grid of crates and kiosks, leaving lanes between them.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      // Centres run from -45 to 45 in steps of 18. The largest footprint, 5 by 4, has a diagonal
      // of about 6.4, so lanes stay more than 11 wide however the boxes are turned.
      glm::vec3 at(-45.0f + 18.0f * i, 1.0f, -45.0f + 18.0f * j);
      glm::vec3 size(3.0f + (i % 3), 2.0f, 3.0f + (j % 2));
      s.obstacles.push_back({at, size, EulerToQuat({0, 15.0f * ((i + j) % 4), 0})});
      if (world) {
        GameObject* o = world->CreateObject("Obstacle");
        o->transform.SetPosition(at);
        // Taken from the source just stored, so the collider and the hole in the mesh are turned
        // alike.
        o->transform.SetRotation(s.obstacles.back().rotation);
        o->AddComponent<Collider>(ColliderShape::Box)->size = size;
        made->push_back(o);
      }
    }
  return s;
}

// A populated world shared by the step and ray benchmarks. The object pointers are borrowed;
// nothing here deletes them.
struct MissionLevel {
  World world;
  GameObject* dog = nullptr;
  std::vector<GameObject*> objects;

  // Navigation is installed first and the mesh set before any agent is added; the closing steps
  // let everything start moving before a benchmark takes its time.
  MissionLevel() {
    Log::SetEcho(false);
    InstallNavigation(world);
    GameObject* ground = world.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<Collider>(ColliderShape::Box)->size = {2 * kHalf, 1, 2 * kHalf};
    NavMeshSources sources = LevelSources(&world, &objects);
    NavigationSystem::Of(world).SetNavMesh(*world.scenes().activeScene(), NavMesh::Bake(sources));

    // Trigger zones: areas, detectors, hiding points.
    for (int i = 0; i < 20; ++i) {
      GameObject* z = world.CreateObject("Zone");
      // Zones step along x from -50 to 45 while z cycles through -9, 0 and 9. At 4 wide and 5
      // apart they never overlap.
      z->transform.SetPosition({-50.0f + 5.0f * i, 0.5f, 9.0f * ((i % 3) - 1)});
      auto* c = z->AddComponent<Collider>(ColliderShape::Box);
      c->size = {4, 2, 4};
      c->isTrigger = true;
      c->Refresh();
    }
    // Patrolling actors with kinematic bodies and trigger capsules.
    for (int i = 0; i < 8; ++i) {
      GameObject* a = world.CreateObject("Walker");
      float x = -54.0f + 15.0f * i;
      a->transform.SetPosition({x, 0, -54});
      a->AddComponent<Rigidbody>()->SetKinematic(true);
      auto* c = a->AddComponent<Collider>(ColliderShape::Capsule);
      c->isTrigger = true;
      c->radius = 0.35f;
      c->height = 1.8f;
      // Half the height, which puts the capsule's foot at the object's own position on the ground.
      c->center = {0, 0.9f, 0};
      c->Refresh();
      auto* agent = a->AddComponent<NavigationAgent>();
      agent->speed = 3;
      agent->autoBraking = false;
      // A rectangle mirrored across x = 0, ending at the walker's start; its corners stay inside
      // the level's edge at 60.
      a->AddComponent<BenchLooper>()->points = {{x, 0, 54}, {-x, 0, 54}, {-x, 0, -54}, {x, 0, -54}};
    }
    // The dog, running in circles.
    dog = world.CreateObject("Dog");
    dog->AddComponent<Rigidbody>();
    auto* c = dog->AddComponent<Collider>(ColliderShape::Capsule);
    c->radius = 0.35f;
    c->height = 0.9f;
    c->center = {0, 0.45f, 0};
    c->Refresh();
    auto* controller = dog->AddComponent<CharacterController>();
    // Constant input stands in for a player: full forward, and 0.3 on every other axis, which
    // keeps the dog turning.
    controller->SetAxisReader([](const std::string& axis) { return axis == "Vertical" ? 1.0f : 0.3f; });
    // 30 steps of 0.02 make 0.6 simulated seconds, spent outside the timed loops.
    world.StepFrames(30, 0.02);
  }
};

// One level serves all iterations, so each step goes on from where the last one left the actors.
void BM_PhysicsStepMissionLevel(benchmark::State& state) {
  MissionLevel level;
  for (auto _ : state) level.world.Step(0.02);  // exactly one physics step and one frame
  state.counters["colliders"] = static_cast<double>(level.world.GetSystem<PhysicsWorld>()->colliderCount());
  state.counters["agents"] = static_cast<double>(level.world.GetSystem<NavigationSystem>()->agentCount());
}
BENCHMARK(BM_PhysicsStepMissionLevel)->Unit(benchmark::kMicrosecond);

void BM_RaycastAttack(benchmark::State& state) {
  MissionLevel level;
  PhysicsWorld& physics = PhysicsWorld::Of(level.world);
  // One unit up is just above the dog's 0.9 high capsule, so the ray does not begin inside its own
  // body.
  glm::vec3 origin = level.dog->transform.position() + glm::vec3(0, 1, 0);
  glm::vec3 forward = level.dog->transform.forward();
  float length = static_cast<float>(state.range(0));
  RaycastHit hit;
  // The world is not stepped here, so every iteration casts the same ray against the same scene.
  for (auto _ : state) benchmark::DoNotOptimize(physics.Raycast(origin, forward, length, &hit));
}
BENCHMARK(BM_RaycastAttack)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBakeMissionLevel(benchmark::State& state) {
  Log::SetEcho(false);
  // Built once outside the loop and without a world, so only the bake itself is timed.
  NavMeshSources sources = LevelSources(nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake(sources));
}
BENCHMARK(BM_NavMeshBakeMissionLevel)->Unit(benchmark::kMillisecond);

}  // namespace
