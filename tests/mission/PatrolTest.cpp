// The criminal: the waypoint loop, the run, and his metal-detector and
// hiding-point contacts.
#include "mission/Patrol.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSystem.h"

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Animator.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

// Checks how the criminal walks his waypoints and what makes him run or vanish. The loop test
// builds its own small world with a baked floor and watches the agent's destination frame by
// frame. The others load a mission through MissionWorld, advance past the hand-over, then put the
// dog or trigger zones in place and step 0.1 s so that physics reports the contacts. Results are
// read from the agent's speed, the animator, the log, the recorded sounds and the HUD's outcome.
TEST(PatrolTest, LoopVisitsTheWaypointsInOrderAndSwitchesUnderHalfAUnit) {
  World world;
  InstallNavigation(world);
  GameObject* ground = world.CreateObject("Ground");
  auto* floor = ground->AddComponent<Collider>(ColliderShape::Box);
  floor->size = {40, 1, 40};
  // A box one unit high centred at -0.5 has its top at y = 0, the height of the waypoints.
  floor->center = {0, -0.5f, 0};
  NavMeshSources sources;
  sources.AddGroundFrom(*ground);
  NavigationSystem::Of(world).SetNavMesh(*world.scenes().activeScene(), NavMesh::Bake(sources));

  std::vector<glm::vec3> at = {{5, 0, 0}, {5, 0, 8}, {-4, 0, 4}};
  GameObject* criminal = world.CreateObject("Criminal");
  auto* agent = criminal->AddComponent<NavigationAgent>();
  agent->speed = 4.0f;
  auto* patrol = criminal->AddComponent<Patrol>();
  for (std::size_t i = 0; i < at.size(); ++i)
    patrol->points.push_back(&world.CreateObject("P" + std::to_string(i))->transform);
  for (std::size_t i = 0; i < at.size(); ++i) patrol->points[i]->SetPosition(at[i]);

  std::vector<int> visited;
  std::vector<float> switchDistance;
  // Marks that no destination has been seen yet. The first real one then counts as a visit but not
  // as a switch, since there is no earlier point to measure from.
  glm::vec3 heading{1e9f};
  // Stops after six visits, two full laps, or after 1800 frames, so a stuck agent fails the order
  // check instead of hanging.
  for (int frame = 0; frame < 60 * 30 && visited.size() < 6; ++frame) {
    world.Step(1.0 / 60.0);
    if (agent->destination() != heading) {
      if (heading.x < 1e8f) {
        glm::vec3 p = criminal->transform.position();
        // Height is dropped, so the distance is measured on the ground plane.
        switchDistance.push_back(glm::distance(glm::vec3{p.x, 0, p.z}, glm::vec3{heading.x, 0, heading.z}));
      }
      heading = agent->destination();
      for (std::size_t i = 0; i < at.size(); ++i)
        if (glm::distance(heading, at[i]) < 1e-3f) visited.push_back(static_cast<int>(i));
    }
  }
  EXPECT_FALSE(agent->autoBraking);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  // The switch is noticed after the frame's movement, so one frame of travel is allowed on top: 4
  // / 60 is about 0.067, giving a limit near 0.567.
  for (float d : switchDistance) EXPECT_LT(d, 0.5f + 4.0f / 60.0f);
}

TEST(PatrolTest, RunEnablesTheAgentAtRunningSpeed) {
  MissionWorld m;
  m.Load(12);  // the hijacker waits for the dog
  ASSERT_FALSE(m.criminalAgent()->enabled());
  Patrol::Instance()->Run();
  EXPECT_TRUE(m.criminalAgent()->enabled());
  EXPECT_EQ(m.criminalAgent()->speed, Patrol::kRunSpeed);
  EXPECT_TRUE(m.criminal()->GetComponent<Animator>()->GetBool("Run"));
}

TEST(PatrolTest, DogEnteringTheCriminalAreaMakesHimRunOnce) {
  MissionWorld m;
  m.Load(2);
  m.AdvanceTo(6.1);
  GameObject* area = m.world->FindObjectWithTag("CriminalArea");
  ASSERT_NE(area, nullptr);
  // Guards the later check: he must not be at running speed before the dog arrives.
  EXPECT_LT(m.criminalAgent()->speed, Patrol::kRunSpeed);
  Player::Instance()->transform().SetPosition(area->transform.position());
  m.Advance(0.1);
  EXPECT_EQ(m.criminalAgent()->speed, Patrol::kRunSpeed);
  // With the area's collider off, a second entry cannot set him running again.
  EXPECT_FALSE(area->GetComponent<Collider>()->enabled());
}

// Two zones laid over the criminal's feet: both contacts begin in the same
// physics step.
void DropZones(MissionWorld& m, std::initializer_list<const char*> tags) {
  glm::vec3 at = m.criminal()->transform.position();
  for (const char* tag : tags) {
    GameObject* zone = m.world->CreateObject(std::string(tag) + "Test");
    zone->tag = tag;
    // The zone stands at y = 0 and its box is 3 high with its centre at 1.5, so it spans the
    // height from 0 to 3 around him.
    zone->transform.SetPosition({at.x, 0, at.z});
    auto* c = zone->AddComponent<Collider>(ColliderShape::Box);
    c->isTrigger = true;
    c->size = {3, 3, 3};
    c->center = {0, 1.5f, 0};
  }
}

TEST(PatrolTest, MetalDetectorAndHidingPointInOneContactBothApply) {
  MissionWorld m;
  m.Load(2);
  m.AdvanceTo(6.5);
  // Drops earlier lines, so a "Metal" found below must come from this contact.
  Log::Clear();
  DropZones(m, {"MetalDetector", "HiddenPoint"});
  m.Advance(0.1);
  EXPECT_TRUE(Log::Contains("Metal"));
  auto* audio = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(*m.world).backend());
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(std::count(audio->requests().begin(), audio->requests().end(), "play MetalBeep gain 1"), 1)
      << "the detector beeps";
  EXPECT_EQ(m.criminalAgent()->speed, Patrol::kRunSpeed);
  EXPECT_TRUE(m.criminal()->GetComponent<Animator>()->GetBool("Run"));
  // The hiding point ends the mission and takes him out of the scene, while the detector's beep
  // and run must still have happened.
  EXPECT_EQ(m.ui().outcome(), "failed");
  EXPECT_FALSE(m.criminal()->activeSelf());
}

TEST(PatrolTest, UntaggedCriminalIgnoresDetectorsAndHidingPoints) {
  MissionWorld m;
  m.Load(3);  // an ambient walker on a bag mission
  m.AdvanceTo(6.5);
  ASSERT_FALSE(m.criminal()->CompareTag("SuspeciousMan"));
  // Kept as the reference, because an ignored contact must leave his speed exactly as it was.
  float speed = m.criminalAgent()->speed;
  Log::Clear();
  DropZones(m, {"MetalDetector", "HiddenPoint"});
  m.Advance(0.1);
  EXPECT_FALSE(Log::Contains("Metal"));
  EXPECT_EQ(m.criminalAgent()->speed, speed);
  EXPECT_EQ(m.ui().outcome(), "none");
  EXPECT_TRUE(m.criminal()->activeSelf());
}

}  // namespace
}  // namespace hl
