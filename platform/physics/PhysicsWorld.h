// The physics service of a world: colliders and bodies register here, the
// world's physics step advances the simulation and delivers trigger
// contacts, and game code casts rays. The simulation library sits behind
// PhysicsBackend; nothing of it shows here. PhysicsStepOrder.h describes
// one step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/WorldSystem.h"

namespace hl {

class Collider;
class Rigidbody;
class PhysicsBackend;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

class PhysicsWorld : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world's physics service, installed on first use (InstallPhysics).
  static PhysicsWorld& Of(World& world);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  // A stretch of queries during which the caller moves nothing (a probe of
  // several rays): the volumes are brought to their owners' poses once, at
  // the first query, instead of at every one. Batches nest.
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& physics) : physics_(physics) { ++physics_.batchDepth_; }
    ~QueryBatch() {
      if (--physics_.batchDepth_ == 0) physics_.batchSynced_ = false;
    }
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& physics_;
  };

  // The first collider (trigger or not) that a ray from `origin` along
  // `direction` meets within `length` units. A zero direction or a
  // negative length hits nothing.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float length, RaycastHit* hit = nullptr);
  // Every collider that overlaps a sphere, in creation order.
  std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius);

  // The colliders touching this one after the last step, in pair order.
  std::vector<Collider*> ContactsOf(const Collider& collider) const;
  std::size_t colliderCount() const;
  uint64_t stepCount() const { return steps_; }

  // WorldSystem.
  void OnPhysicsStep(World& world, double fixedDelta) override;
  void OnComponentDestroyed(Component& component) override;

  // Registration, called by Collider and Rigidbody.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void RefreshCollider(Collider& c);
  void SyncBodyState(Rigidbody& rb);
  glm::vec3 BodyVelocity(const Rigidbody& rb) const;
  glm::vec3 BodyAngularVelocity(const Rigidbody& rb) const;
  void SetBodyVelocity(Rigidbody& rb, glm::vec3 v);
  void SetBodyAngularVelocity(Rigidbody& rb, glm::vec3 degreesPerSecond);
  void TeleportBody(Rigidbody& rb);

 private:
  struct Pair;
  struct Impl;
  void SyncPoses();
  void SyncForQuery();
  void Unregister(Collider& c, bool endContacts);
  void Deliver(World& world);
  void Notify(World& world, Collider& a, Collider& b, int kind);

  std::unique_ptr<Impl> impl_;
  uint64_t steps_ = 0;
  int batchDepth_ = 0;
  bool batchSynced_ = false;  // within a batch, poses are already in step
};

// Adds the physics system to `world` once. Safe to call again. Worlds with
// navigation agents install navigation first (InstallNavigation), so the
// order of PhysicsStepOrder.h holds.
void InstallPhysics(World& world);

}  // namespace hl
