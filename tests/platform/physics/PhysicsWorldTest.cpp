// Trigger contacts, ray casts and bodies on the physics world.
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hl {
namespace {

using Journal = std::vector<std::string>;

// Writes "<label>:<kind>:<other object>" for every contact it hears.
class ContactLog : public Component {
  HL_COMPONENT(ContactLog)
 public:
  ContactLog(Journal* j, std::string label) : j_(j), label_(std::move(label)) {}
  void OnTriggerEnter(Collider& c) override { Note("enter", c); }
  void OnTriggerStay(Collider& c) override { Note("stay", c); }
  void OnTriggerExit(Collider& c) override { Note("exit", c); }
  // When set, an entering collider with this tag is switched off (a zone
  // that must fire once).
  std::string disableOnEnter;

 private:
  void Note(const char* kind, Collider& c) {
    j_->push_back(label_ + ":" + kind + ":" + c.gameObject()->name);
    if (std::string(kind) == "enter" && !disableOnEnter.empty() && c.gameObject()->CompareTag(disableOnEnter))
      c.SetEnabled(false);
  }
  Journal* j_;
  std::string label_;
};

Collider* AddCollider(GameObject* o, ColliderShape shape, bool trigger) {
  auto* c = o->AddComponent<Collider>(shape);
  c->isTrigger = trigger;
  c->Refresh();
  return c;
}

GameObject* MakeBox(World& w, const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger) {
  GameObject* o = w.CreateObject(name);
  o->transform.SetPosition(pos);
  auto* c = o->AddComponent<Collider>(ColliderShape::Box);
  c->size = size;
  c->isTrigger = trigger;
  c->Refresh();
  return o;
}

// A weightless ball body, moved by setting its position.
GameObject* MakeBall(World& w, const std::string& name, glm::vec3 pos, float radius = 0.5f) {
  GameObject* o = w.CreateObject(name);
  o->transform.SetPosition(pos);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* c = AddCollider(o, ColliderShape::Sphere, false);
  c->radius = radius;
  c->Refresh();
  return o;
}

// A zone that switches its own collider off when something enters.
class OneShotZone : public Component {
  HL_COMPONENT(OneShotZone)
 public:
  void OnTriggerEnter(Collider&) override { gameObject()->GetComponent<Collider>()->SetEnabled(false); }
};

long Count(const Journal& j, const std::string& entry) { return std::count(j.begin(), j.end(), entry); }

struct PhysicsWorldTest : ::testing::Test {
  Journal j;  // before the world: teardown callbacks may still write
  World world;
  PhysicsWorld* physics = nullptr;
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    InstallPhysics(world);
    physics = world.GetSystem<PhysicsWorld>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02);
  }
};

TEST_F(PhysicsWorldTest, ContactsEnterStayAndExitInOrderOnBothObjects) {
  GameObject* zone = MakeBox(world, "zone", {5, 0, 0}, {2, 2, 2}, true);
  zone->AddComponent<ContactLog>(&j, "zone");
  GameObject* dog = MakeBall(world, "dog", {0, 0, 0});
  dog->AddComponent<ContactLog>(&j, "dog");
  dog->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Steps(100);  // 10 units: in through the zone and out again

  // The zone's collider was made first, so its object hears each contact first.
  ASSERT_GE(j.size(), 6u);
  EXPECT_EQ(j[0], "zone:enter:dog");
  EXPECT_EQ(j[1], "dog:enter:zone");
  EXPECT_EQ(j[2], "zone:stay:dog");
  EXPECT_EQ(j[3], "dog:stay:zone");
  EXPECT_EQ(j[j.size() - 2], "zone:exit:dog");
  EXPECT_EQ(j.back(), "dog:exit:zone");
  EXPECT_EQ(Count(j, "dog:enter:zone"), 1);
  EXPECT_EQ(Count(j, "dog:exit:zone"), 1);
  // Touching spans 3 units (box 2 + ball 1) at 0.1 per step: about 30 steps.
  EXPECT_NEAR(Count(j, "dog:stay:zone"), 29, 2);
}

TEST_F(PhysicsWorldTest, ContactNeedsTheShapesToTouchNotTheirBounds) {
  GameObject* zone = world.CreateObject("zone");
  auto* c = AddCollider(zone, ColliderShape::Sphere, true);
  c->radius = 1.0f;
  c->Refresh();
  zone->AddComponent<ContactLog>(&j, "zone");
  // Diagonal: the bounding cubes overlap, the spheres are 0.2 apart.
  GameObject* dog = MakeBall(world, "dog", {1.2f, 0, 1.2f});
  Steps(5);
  EXPECT_TRUE(j.empty());
  dog->transform.SetPosition({0.95f, 0, 0.95f});
  Steps(1);
  EXPECT_EQ(j, (Journal{"zone:enter:dog"}));
}

TEST_F(PhysicsWorldTest, ZoneThatIsSwitchedOffOnEntryFiresOnce) {
  GameObject* zone = MakeBox(world, "area", {0, 0, 0}, {4, 4, 4}, true);
  zone->tag = "CriminalArea";
  GameObject* dog = MakeBall(world, "dog", {0, 0, 0});
  dog->AddComponent<ContactLog>(&j, "dog")->disableOnEnter = "CriminalArea";
  Steps(20);
  EXPECT_EQ(j, (Journal{"dog:enter:area", "dog:exit:area"}));
  EXPECT_FALSE(zone->GetComponent<Collider>()->enabled());

  // The same when the zone switches itself off; the dog, told after the
  // zone, still hears the enter of that step.
  j.clear();
  GameObject* gate = MakeBox(world, "gate", {10, 0, 0}, {4, 4, 4}, true);
  gate->AddComponent<OneShotZone>();
  dog->transform.SetPosition({10, 0, 0});
  Steps(20);
  EXPECT_EQ(j, (Journal{"dog:enter:gate", "dog:exit:gate"}));
}

TEST_F(PhysicsWorldTest, DeactivatingAnObjectEndsItsContactsWithExit) {
  GameObject* zone = MakeBox(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  zone->AddComponent<ContactLog>(&j, "zone");
  GameObject* dog = MakeBall(world, "dog", {0, 0, 0});
  dog->AddComponent<ContactLog>(&j, "dog");
  Steps(1);
  j.clear();
  zone->SetActive(false);
  Steps(3);
  // The inactive side hears nothing; the other gets its exit.
  EXPECT_EQ(j, (Journal{"dog:exit:zone"}));
  j.clear();
  zone->SetActive(true);
  Steps(1);
  EXPECT_EQ(j, (Journal{"zone:enter:dog", "dog:enter:zone"}));
}

TEST_F(PhysicsWorldTest, ColliderSwitchedOffAndOnBetweenStepsStillEndsItsContact) {
  GameObject* zone = MakeBox(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* dog = MakeBall(world, "dog", {0, 0, 0});
  dog->AddComponent<ContactLog>(&j, "dog");
  Steps(1);
  j.clear();
  auto* c = zone->GetComponent<Collider>();
  c->SetEnabled(false);
  c->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(j, (Journal{"dog:exit:zone", "dog:enter:zone", "dog:stay:zone"}));
  // Reshaping is no switch-off: the contact goes on.
  j.clear();
  c->SetTrigger(true);
  c->size = {5, 5, 5};
  c->Refresh();
  Steps(1);
  EXPECT_EQ(j, (Journal{"dog:stay:zone"}));
}

TEST_F(PhysicsWorldTest, DestroyedColliderEndsItsContactsDuringTheDestroy) {
  GameObject* zone = MakeBox(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* dog = MakeBall(world, "dog", {0, 0, 0});
  dog->AddComponent<ContactLog>(&j, "dog");
  Steps(2);
  j.clear();
  world.Destroy(zone);  // takes effect at the end of the frame
  Steps(3);
  EXPECT_EQ(j, (Journal{"dog:stay:zone", "dog:exit:zone"}));
  EXPECT_EQ(physics->colliderCount(), 1u);
}

TEST_F(PhysicsWorldTest, TriggersCountOnlyWithAMovingSide) {
  GameObject* a = MakeBox(world, "a", {0, 0, 0}, {2, 2, 2}, true);
  a->AddComponent<ContactLog>(&j, "a");
  GameObject* b = MakeBox(world, "b", {0.5f, 0, 0}, {2, 2, 2}, true);
  Steps(3);
  EXPECT_TRUE(j.empty()) << "two static triggers never meet";
  b->AddComponent<Rigidbody>()->SetKinematic(true);
  Steps(1);
  EXPECT_EQ(j, (Journal{"a:enter:b"}));
  // Solid against solid gives no trigger contact at all.
  j.clear();
  GameObject* wall = MakeBox(world, "wall", {10, 0, 0}, {2, 2, 2}, false);
  wall->AddComponent<ContactLog>(&j, "wall");
  MakeBall(world, "ball", {10, 0, 0});
  Steps(2);
  EXPECT_EQ(Count(j, "wall:enter:ball"), 0);
}

// A static collider's bounds are not refreshed by the steps, so moving it
// by its transform must move them: a moving trigger meets it where it went.
TEST_F(PhysicsWorldTest, MovedStaticColliderIsMetWhereItWent) {
  GameObject* zone = MakeBox(world, "zone", {0, 0, 0}, {2, 2, 2}, true);
  zone->AddComponent<Rigidbody>()->SetKinematic(true);
  zone->AddComponent<ContactLog>(&j, "zone");
  GameObject* wall = MakeBox(world, "wall", {10, 0, 0}, {2, 2, 2}, false);
  Steps(2);
  EXPECT_TRUE(j.empty());
  wall->transform.SetPosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(j, (Journal{"zone:enter:wall"}));
  j.clear();
  wall->transform.SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_EQ(j, (Journal{"zone:exit:wall"}));
}

TEST_F(PhysicsWorldTest, DisabledListenerHearsNothingButTheOtherSideDoes) {
  GameObject* zone = MakeBox(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>(&j, "zone");
  zoneLog->SetEnabled(false);
  GameObject* dog = MakeBall(world, "dog", {0, 0, 0});
  dog->AddComponent<ContactLog>(&j, "dog");
  Steps(1);
  EXPECT_EQ(j, (Journal{"dog:enter:zone"}));
}

TEST_F(PhysicsWorldTest, RayHitsWithinItsLengthOnly) {
  struct Case {
    float face;  // distance from the origin to the box's near face
    bool hit;
  };
  for (Case c : {Case{1.9f, true}, Case{2.1f, false}, Case{0.5f, true}}) {
    World w;
    InstallPhysics(w);
    MakeBox(w, "target", {0, 1, c.face + 0.5f}, {1, 1, 1}, false);
    RaycastHit hit;
    bool got = PhysicsWorld::Of(w).Raycast({0, 1, 0}, {0, 0, 1}, 2.0f, &hit);
    EXPECT_EQ(got, c.hit) << "face at " << c.face;
    if (got) {
      EXPECT_NEAR(hit.distance, c.face, 1e-3f);
      EXPECT_EQ(hit.collider->gameObject()->name, "target");
      EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
  }
}

TEST_F(PhysicsWorldTest, RayHitsTriggersAndTheNearestColliderButNotTheOneItStartsIn) {
  // The dog's attack ray starts inside the dog's own body.
  GameObject* dog = MakeBall(world, "dog", {0, 1, 0}, 0.6f);
  GameObject* criminal = MakeBox(world, "criminal", {0, 1, 1.5f}, {0.6f, 2, 0.6f}, true);
  criminal->tag = "SuspeciousMan";
  MakeBox(world, "wall", {0, 1, 1.9f}, {4, 4, 0.2f}, false);
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast(dog->transform.position(), {0, 0, 1}, 2.0f, &hit));
  EXPECT_EQ(hit.collider->gameObject(), criminal);
  EXPECT_NEAR(hit.distance, 1.2f, 1e-3f);

  // Moved since the last step: the ray sees the new place.
  criminal->transform.SetPosition({0, 1, -1.5f});
  ASSERT_TRUE(physics->Raycast(dog->transform.position(), {0, 0, 1}, 2.0f, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "wall");

  criminal->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(physics->Raycast({0, 1, -3}, {0, 0, 1}, 1.0f));
  EXPECT_FALSE(physics->Raycast({0, 1, 0}, {0, 0, 0}, 2.0f)) << "no direction";
  EXPECT_FALSE(physics->Raycast({0, 1, 0}, {0, 0, 1}, -1.0f)) << "negative length";
}

// A wall under two parents; each change anywhere up its chain moves it
// between ray casts, with no step between them.
TEST_F(PhysicsWorldTest, StaticColliderFollowsEveryChangeUpItsParentChain) {
  GameObject* outer = world.CreateObject("outer");
  GameObject* inner = world.CreateObject("inner");
  inner->SetParent(outer);
  GameObject* wall = MakeBox(world, "wall", {0, 1, 3}, {4, 4, 0.02f}, false);
  wall->SetParent(inner);
  GameObject* other = world.CreateObject("other");
  other->transform.localPosition = {0, 0, -2};
  struct Case {
    const char* change;
    std::function<void()> apply;
    float distance;  // along +z from the origin to the thin wall; 0: no hit
  };
  const Case cases[] = {
      {"none", [] {}, 3.0f},
      {"grandparent moved", [&] { outer->transform.localPosition.z = 1.0f; }, 4.0f},
      {"parent scaled", [&] { inner->transform.localScale = {1, 1, 0.5f}; }, 2.5f},
      {"grandparent turned away", [&] { outer->transform.localRotation = EulerToQuat({0, 180, 0}); }, 0.0f},
      {"back again", [&] { outer->transform.localRotation = glm::quat(1, 0, 0, 0); }, 2.5f},
      {"moved to another parent", [&] { wall->SetParent(other, false); }, 1.0f},
  };
  for (const Case& c : cases) {
    c.apply();
    RaycastHit hit;
    bool got = physics->Raycast({0, 1, 0}, {0, 0, 1}, 10.0f, &hit);
    EXPECT_EQ(got, c.distance > 0) << c.change;
    if (got && c.distance > 0) EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.change;
  }
}

// A batch of rays takes the poses once, at its first ray: a move made
// before the batch is seen, and so is one made after it ends.
TEST_F(PhysicsWorldTest, QueryBatchSeesMovesBeforeItAndAfterIt) {
  GameObject* wall = MakeBox(world, "wall", {0, 1, 3}, {4, 4, 0.02f}, false);
  auto distance = [&] {
    RaycastHit hit;
    return physics->Raycast({0, 1, 0}, {0, 0, 1}, 10.0f, &hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 3.0f, 0.02f);
  wall->transform.SetPosition({0, 1, 5});
  {
    PhysicsWorld::QueryBatch outer(*physics);
    EXPECT_NEAR(distance(), 5.0f, 0.02f) << "first ray of the batch";
    PhysicsWorld::QueryBatch inner(*physics);
    EXPECT_NEAR(distance(), 5.0f, 0.02f);
  }
  wall->transform.SetPosition({0, 1, 2});
  EXPECT_NEAR(distance(), 2.0f, 0.02f) << "after the batch";
  {
    PhysicsWorld::QueryBatch again(*physics);
    EXPECT_NEAR(distance(), 2.0f, 0.02f);
  }
  wall->transform.SetPosition({0, 1, 4});
  PhysicsWorld::QueryBatch last(*physics);
  EXPECT_NEAR(distance(), 4.0f, 0.02f) << "a later batch";
}

TEST_F(PhysicsWorldTest, BodyFallsOntoTheGroundAndMovesAtItsVelocity) {
  MakeBox(world, "ground", {0, -0.5f, 0}, {40, 1, 40}, false);
  GameObject* dog = world.CreateObject("dog");
  dog->transform.SetPosition({0, 2, 0});
  auto* rb = dog->AddComponent<Rigidbody>();
  rb->SetFriction(0.0f);
  rb->SetConstraints(kFreezeRotation);
  auto* c = AddCollider(dog, ColliderShape::Capsule, false);
  c->radius = 0.4f;
  c->height = 1.6f;
  c->center = {0, 0.8f, 0};
  c->Refresh();
  Steps(100);
  EXPECT_NEAR(dog->transform.position().y, 0.0f, 0.05f) << "rests on the ground";

  rb->SetVelocity({0, 0, 4});
  for (int i = 0; i < 50; ++i) {
    rb->SetVelocity({0, rb->velocity().y, 4});
    Steps(1);
  }
  EXPECT_NEAR(dog->transform.position().z, 4.0f, 0.1f);
  EXPECT_NEAR(dog->transform.position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsWorldTest, FrozenRotationAxesStayStill) {
  GameObject* o = MakeBall(world, "ball", {0, 0, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
  rb->SetAngularVelocity({90, 90, 90});
  Steps(50);  // one second
  glm::vec3 e = o->transform.eulerAngles();
  EXPECT_NEAR(e.x, 0, 0.5f);
  EXPECT_NEAR(e.z, 0, 0.5f);
  EXPECT_NEAR(std::abs(e.y), 85.0f, 10.0f) << "yaw is free (less a little angular drag)";

  rb->SetConstraints(kFreezeRotation);
  float yaw = o->transform.eulerAngles().y;
  rb->SetAngularVelocity({0, 90, 0});
  Steps(25);
  EXPECT_NEAR(o->transform.eulerAngles().y, yaw, 1e-3f);
  EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsWorldTest, MovedTransformTeleportsItsBody) {
  GameObject* o = MakeBall(world, "ball", {0, 0, 0});
  Steps(1);
  o->transform.SetPosition({3, 0, 0});
  Steps(2);
  EXPECT_NEAR(o->transform.position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, NonPositiveSizeIsReportedAndStillWorks) {
  MakeBox(world, "flat", {0, 0, 3}, {2, -1, 2}, false);
  EXPECT_TRUE(Log::Contains("sizes must be positive"));
  EXPECT_FALSE(physics->Raycast({0, 1, 0}, {0, 0, 1}, 5.0f));
  Steps(2);  // and the step goes on
}

TEST_F(PhysicsWorldTest, OverlapSphereListsTouchingCollidersInCreationOrder) {
  MakeBox(world, "a", {0, 0, 0}, {1, 1, 1}, false);
  MakeBox(world, "far", {10, 0, 0}, {1, 1, 1}, false);
  MakeBox(world, "b", {1.2f, 0, 0}, {1, 1, 1}, true);
  std::vector<std::string> names;
  for (Collider* c : physics->OverlapSphere({0.6f, 0, 0}, 0.3f)) names.push_back(c->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace hl
