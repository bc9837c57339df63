// The physics backend on Bullet. A trigger is its one shape, placed at its
// owner's pose times the shape's offset, so its contact test walks no
// compound; a solid volume is a compound of one child and a body a compound
// of its solid shapes (the solver's contacts are worked out in that frame,
// which keeps the simulation's results as they were), so a hit on child i
// names the user of shape i.
//
// Trigger contacts are not taken from Bullet's ghost objects: their overlap
// list compares bounding boxes only and so reports a contact steps before
// and after the shapes touch. Touching() runs a real contact test of the
// trigger's shape against what its bounding box meets instead.
//
// Static volumes sleep in Bullet's sense: their bounds are updated only
// when they are posed, never by a step. The solver never sees pairs with a
// trigger or without a body, so the broadphase does not make them.
#include <algorithm>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsBackend.h"

namespace hl {
namespace {

// Broadphase groups: static volumes never need pairs among themselves.
constexpr int kMovingGroup = 1;
constexpr int kStaticGroup = 2;

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat FromBt(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const PhysicsPose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

struct Entry {
  std::unique_ptr<btCompoundShape> compound;  // none for a trigger
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<uint32_t> users;
  btTransform local = btTransform::getIdentity();  // a trigger's shape from its owner
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
  std::unique_ptr<btDefaultMotionState> motion;
  bool body = false;
  bool trigger = false;
  int group = 0, mask = 0;
};

std::unique_ptr<btCollisionShape> MakeShape(const PhysicsShape& s) {
  switch (s.kind) {
    case ColliderShape::Box:
      return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, glm::vec3(1e-3f))));
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, 1e-3f));
    case ColliderShape::Capsule: {
      float r = std::max(s.radius, 1e-3f);
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2.0f * r));
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Where a lone volume's collision object goes for its owner at `pose`.
btTransform Placed(const Entry& e, const PhysicsPose& pose) {
  return e.compound ? ToBt(pose) : ToBt(pose) * e.local;
}

void FillCompound(Entry& e, const std::vector<PhysicsShape>& shapes) {
  e.compound = std::make_unique<btCompoundShape>();
  for (const PhysicsShape& s : shapes) {
    e.children.push_back(MakeShape(s));
    e.compound->addChildShape(btTransform(ToBt(s.rotation), ToBt(s.offset)), e.children.back().get());
    e.users.push_back(s.user);
  }
}

class BulletBackend;

// Pairs for the solver: the group rule, and at least one body and no
// trigger. Triggers are tested on their own by Touching().
struct SolverPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return false;
    return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
  }
};

// Collects the users of what truly touches `self` (penetrating or flush;
// points that are merely near are left out), each once.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
  TouchCollector(const btCollisionObject* s, const BulletBackend* b, std::vector<uint32_t>& o)
      : self(s), backend(b), out(o) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override;
  const btCollisionObject* self;
  const BulletBackend* backend;
  std::vector<uint32_t>& out;
};

// Pools for contact manifolds and collision algorithms. Bullet's default
// of 4,096 each fills 3.6 MB up front in every world; a level meets a few
// dozen at a time, and past the pool Bullet allocates one by one.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

class BulletBackend final : public PhysicsBackend {
 public:
  BulletBackend()
      : config_(PoolSizes()),
        dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&pairFilter_);
  }

  ~BulletBackend() override {
    for (auto& e : entries_)
      if (e) Detach(*e);
  }

  void SetGravity(glm::vec3 g) override { world_.setGravity(ToBt(g)); }

  Id AddVolume(const PhysicsShape& shape, Motion motion, bool trigger, const PhysicsPose& pose) override {
    auto e = std::make_unique<Entry>();
    e->object = std::make_unique<btCollisionObject>();
    if (trigger) {
      e->children.push_back(MakeShape(shape));
      e->users.push_back(shape.user);
      e->local = btTransform(ToBt(shape.rotation), ToBt(shape.offset));
      e->object->setCollisionShape(e->children.back().get());
    } else {
      FillCompound(*e, {shape});
      e->object->setCollisionShape(e->compound.get());
    }
    e->object->setWorldTransform(Placed(*e, pose));
    int flags = motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                         : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e->object->setCollisionFlags(flags);
    e->trigger = trigger;
    if (motion == Motion::Static) {
      e->group = kStaticGroup;
      e->mask = kMovingGroup;
    } else {
      e->group = kMovingGroup;
      e->mask = kMovingGroup | kStaticGroup;
    }
    world_.addCollisionObject(e->object.get(), e->group, e->mask);
    // A static volume sleeps: it moves only by SetVolumePose, which updates
    // its bounds. A moving one stays awake, since Bullet tests no contact
    // between two sleepers and a trigger's test must see the static world.
    e->object->forceActivationState(motion == Motion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    return Store(std::move(e));
  }

  void SetVolumePose(Id id, const PhysicsPose& pose) override {
    if (Entry* e = Get(id)) {
      e->object->setWorldTransform(Placed(*e, pose));
      world_.updateSingleAabb(e->object.get());
    }
  }

  Id AddBody(const std::vector<PhysicsShape>& shapes, const PhysicsBodyParams& params,
             const PhysicsPose& pose) override {
    auto e = std::make_unique<Entry>();
    FillCompound(*e, shapes);
    e->body = true;
    e->motion = std::make_unique<btDefaultMotionState>(ToBt(pose));
    btVector3 inertia(0, 0, 0);
    float mass = std::max(params.mass, 1e-3f);
    if (!shapes.empty()) e->compound->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * mass * 0.1f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, e->motion.get(), e->compound.get(), inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    e->object = std::move(body);
    e->group = kMovingGroup;
    e->mask = kMovingGroup | kStaticGroup;
    world_.addRigidBody(static_cast<btRigidBody*>(e->object.get()), e->group, e->mask);
    Id id = Store(std::move(e));
    SetBodyParams(id, params);
    return id;
  }

  void SetBodyParams(Id id, const PhysicsBodyParams& p) override {
    btRigidBody* b = Body(id);
    if (!b) return;
    b->setDamping(p.linearDamping, p.angularDamping);
    b->setFriction(p.friction);
    b->setLinearFactor(ToBt(p.linearFactor));
    b->setAngularFactor(ToBt(p.angularFactor));
    // Gravity per body: off means none at all, on follows the world's.
    b->setFlags(p.gravity ? (b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    b->setGravity(p.gravity ? world_.getGravity() : btVector3(0, 0, 0));
  }

  PhysicsPose BodyPose(Id id) const override {
    const Entry* e = Get(id);
    if (!e) return {};
    const btTransform& t = e->object->getWorldTransform();
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
  }

  void SetBodyPose(Id id, const PhysicsPose& pose) override {
    btRigidBody* b = Body(id);
    if (!b) return;
    b->setWorldTransform(ToBt(pose));
    b->getMotionState()->setWorldTransform(ToBt(pose));
    b->setInterpolationWorldTransform(ToBt(pose));
  }

  glm::vec3 LinearVelocity(Id id) const override {
    const btRigidBody* b = Body(id);
    return b ? FromBt(b->getLinearVelocity()) : glm::vec3(0.0f);
  }
  void SetLinearVelocity(Id id, glm::vec3 v) override {
    if (btRigidBody* b = Body(id)) b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
  }
  glm::vec3 AngularVelocity(Id id) const override {
    const btRigidBody* b = Body(id);
    return b ? FromBt(b->getAngularVelocity()) : glm::vec3(0.0f);
  }
  void SetAngularVelocity(Id id, glm::vec3 w) override {
    // The angular factor only scales solver impulses, so a set velocity has
    // to respect the frozen axes itself.
    if (btRigidBody* b = Body(id)) b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
  }

  void Remove(Id id) override {
    if (id == 0 || id > entries_.size() || !entries_[id - 1]) return;
    Detach(*entries_[id - 1]);
    entries_[id - 1].reset();
    free_.push_back(id);
  }

  void UpdateBounds() override { world_.updateAabbs(); }

  void Step(float dt) override {
    // One fixed step of exactly dt, no substeps and no interpolation.
    world_.stepSimulation(dt, 0, dt);
    // Angular factors stop solver rotation, not integration of a velocity
    // the body already had: clear frozen axes so they stay still.
    for (auto& e : entries_) {
      if (!e || !e->body) continue;
      auto* b = static_cast<btRigidBody*>(e->object.get());
      b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    }
    world_.updateAabbs();
  }

  void Touching(Id trigger, std::vector<uint32_t>& users) override {
    Entry* e = Get(trigger);
    if (!e) return;
    TouchCollector cb(e->object.get(), this, users);
    cb.m_collisionFilterGroup = e->group;
    cb.m_collisionFilterMask = e->mask;
    world_.contactTest(e->object.get(), cb);
  }

  bool Raycast(glm::vec3 from, glm::vec3 to, PhysicsRayResult& out) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      BulletBackend* backend = nullptr;
      uint32_t user = 0;
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        // A ray that starts inside a shape does not hit that shape.
        if (backend->Contains(r.m_collisionObject, child, m_rayFromWorld)) return m_closestHitFraction;
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        user = backend->UserOf(r.m_collisionObject, child);
        return f;
      }
    } cb(ToBt(from), ToBt(to));
    cb.backend = this;
    world_.rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.hasHit() || !cb.user) return false;
    out.user = cb.user;
    out.point = FromBt(cb.m_hitPointWorld);
    out.normal = FromBt(cb.m_hitNormalWorld);
    out.fraction = cb.m_closestHitFraction;
    return true;
  }

  void OverlapSphere(glm::vec3 center, float radius, std::vector<uint32_t>& users) override {
    btSphereShape sphere(std::max(radius, 1e-3f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    TouchCollector cb(&probe, this, users);
    world_.contactTest(&probe, cb);
  }

  uint32_t UserOf(const btCollisionObject* o, int child) const {
    const Entry* e = static_cast<const Entry*>(o->getUserPointer());
    if (!e || e->users.empty()) return 0;
    if (child < 0 || child >= static_cast<int>(e->users.size())) child = 0;
    return e->users[child];
  }

  bool Contains(const btCollisionObject* o, int child, const btVector3& point) const {
    const Entry* e = static_cast<const Entry*>(o->getUserPointer());
    if (!e) return false;
    const btCollisionShape* shape = nullptr;
    btTransform t = o->getWorldTransform();
    if (!e->compound) {
      shape = e->children.empty() ? nullptr : e->children.front().get();
    } else if (child >= 0 && child < e->compound->getNumChildShapes()) {
      shape = e->compound->getChildShape(child);
      t = t * e->compound->getChildTransform(child);
    }
    auto* convex = dynamic_cast<const btConvexShape*>(shape);
    if (!convex) return false;
    btGjkEpaSolver2::sResults results;
    return btGjkEpaSolver2::SignedDistance(point, 0, convex, t, results) < 0;
  }

 private:
  Id Store(std::unique_ptr<Entry> e) {
    Entry* raw = e.get();
    Id id;
    if (!free_.empty()) {
      id = free_.back();
      free_.pop_back();
      entries_[id - 1] = std::move(e);
    } else {
      entries_.push_back(std::move(e));
      id = static_cast<Id>(entries_.size());
    }
    raw->object->setUserPointer(raw);
    return id;
  }
  void Detach(Entry& e) {
    if (e.body) world_.removeRigidBody(static_cast<btRigidBody*>(e.object.get()));
    else world_.removeCollisionObject(e.object.get());
  }
  Entry* Get(Id id) const { return id && id <= entries_.size() ? entries_[id - 1].get() : nullptr; }
  btRigidBody* Body(Id id) const {
    Entry* e = Get(id);
    return e && e->body ? static_cast<btRigidBody*>(e->object.get()) : nullptr;
  }

  SolverPairFilter pairFilter_;  // outlives the world that asks it
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Id> free_;
};

btScalar TouchCollector::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                         const btCollisionObjectWrapper* w1, int, int) {
  if (cp.getDistance() > 0) return 0;
  const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
  uint32_t user = backend->UserOf(other->getCollisionObject(), other->m_index);
  if (user && std::find(out.begin(), out.end(), user) == out.end()) out.push_back(user);
  return 0;
}

}  // namespace

std::unique_ptr<PhysicsBackend> MakeBulletPhysicsBackend() { return std::make_unique<BulletBackend>(); }

}  // namespace hl
