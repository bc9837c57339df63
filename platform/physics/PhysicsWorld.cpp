// Physics service: keeps the backend in step with the scene's colliders and
// bodies and turns the backend's touching lists into enter, stay and exit
// contacts in the order PhysicsStepOrder.h gives.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody.h"

namespace hl {

namespace {

enum class Contact { Enter, Stay, Exit };

bool SamePose(const PhysicsPose& a, const PhysicsPose& b) {
  constexpr float kEps = 1e-6f;
  glm::vec3 d = a.position - b.position;
  if (std::abs(d.x) > kEps || std::abs(d.y) > kEps || std::abs(d.z) > kEps) return false;
  return std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

PhysicsPose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// Bit-for-bit equality of two float vectors, one 32-bit word at a time. (A
// memcmp here is a call to the C library's byte loop in the browser build,
// whose compiler does not inline it; this is a few loads everywhere.)
template <class V>
bool SameBits(const V& a, const V& b) {
  static_assert(sizeof(V) % sizeof(uint32_t) == 0);
  std::array<uint32_t, sizeof(V) / sizeof(uint32_t)> x, y;
  std::memcpy(x.data(), &a, sizeof a);
  std::memcpy(y.data(), &b, sizeof b);
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) return false;
  return true;
}

// The local values of a transform and of each of its parents: a world pose
// is a function of these alone, so while they stay equal the pose does too,
// and a comparison of them costs far less than working the pose out again
// (a ray cast checks every volume's pose, several times a frame).
class LocalChain {
 public:
  // True when the chain from `t` up holds what Capture last saw. Values are
  // compared bit for bit: equal bits give the very pose worked out before.
  bool Holds(const Transform& t) const {
    std::size_t i = 0;
    for (const Transform* p = &t; p; p = p->parent(), ++i)
      if (i == links_.size() || !links_[i].Holds(*p)) return false;
    return i == links_.size();
  }
  void Capture(const Transform& t) {
    links_.clear();
    for (const Transform* p = &t; p; p = p->parent()) links_.push_back(Link(*p));
  }

 private:
  struct Link {
    explicit Link(const Transform& p) : t(&p), position(p.localPosition), rotation(p.localRotation), scale(p.localScale) {}
    bool Holds(const Transform& p) const {
      return t == &p && SameBits(position, p.localPosition) && SameBits(rotation, p.localRotation) &&
             SameBits(scale, p.localScale);
    }
    const Transform* t;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  std::vector<Link> links_;
};

void CollectColliders(GameObject* o, std::vector<Collider*>& out) {
  for (Collider* c : o->GetComponents<Collider>()) out.push_back(c);
  for (GameObject* child : o->children()) CollectColliders(child, out);
}

std::vector<Collider*> CollidersUnder(GameObject* o) {
  std::vector<Collider*> out;
  CollectColliders(o, out);
  return out;
}

}  // namespace

struct PhysicsWorld::Pair {
  Collider* a;  // the earlier made of the two
  Collider* b;
  bool touching;  // seen by this step's tests
  bool fresh;     // no enter delivered yet
  bool ended;     // a collider left the world since the last delivery
};

struct PhysicsWorld::Impl {
  struct ColliderSlot {
    Collider* collider = nullptr;
    PhysicsBackend::Id volume = 0;  // 0 while part of a body's compound
    Rigidbody* body = nullptr;      // the body it belongs to or follows
    PhysicsPose pose;
    LocalChain seen;                // the locals `pose` was last checked against
  };
  struct BodySlot {
    Rigidbody* rb = nullptr;
    PhysicsBackend::Id id = 0;  // 0 while kinematic (its colliders follow the transform)
    PhysicsPose written;        // what the last step wrote to the transform
    bool dirty = true;          // compound or parameters need rebuilding
  };

  std::unique_ptr<PhysicsBackend> backend = MakeBulletPhysicsBackend();
  std::vector<ColliderSlot> colliders;  // handle - 1
  std::vector<uint32_t> freeColliders;
  std::vector<BodySlot> bodies;
  std::vector<uint32_t> freeBodies;
  std::map<std::pair<uint64_t, uint64_t>, Pair> pairs;  // by creation ids
  glm::vec3 appliedGravity{0.0f, -9.81f, 0.0f};

  ColliderSlot* SlotOf(const Collider& c) {
    return c.physicsHandle() ? &colliders[c.physicsHandle() - 1] : nullptr;
  }
  BodySlot* SlotOf(const Rigidbody& rb) { return rb.handle_ ? &bodies[rb.handle_ - 1] : nullptr; }

  static PhysicsShape ShapeOf(const Collider& c, const Transform& frame) {
    // Placed relative to `frame` (the collider's own object or its body's).
    const Transform& own = c.gameObject()->transform;
    glm::vec3 scale = glm::abs(own.lossyScale());
    PhysicsShape s;
    s.kind = c.shape;
    s.user = c.physicsHandle();
    glm::vec3 worldCenter = own.TransformPoint(c.center);
    glm::quat frameRot = frame.rotation();
    s.offset = glm::inverse(frameRot) * (worldCenter - frame.position());
    s.rotation = glm::inverse(frameRot) * own.rotation();
    s.halfExtents = 0.5f * c.size * scale;
    float horiz = std::max(scale.x, scale.z);
    s.radius = c.radius * (c.shape == ColliderShape::Sphere ? std::max(horiz, scale.y) : horiz);
    s.height = c.height * scale.y;
    return s;
  }

  static PhysicsBodyParams ParamsOf(const Rigidbody& rb) {
    PhysicsBodyParams p;
    p.mass = rb.mass;
    p.linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    p.angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    p.friction = rb.friction;
    p.gravity = rb.useGravity();
    uint32_t k = rb.constraints();
    p.linearFactor = {k & kFreezePositionX ? 0.f : 1.f, k & kFreezePositionY ? 0.f : 1.f, k & kFreezePositionZ ? 0.f : 1.f};
    p.angularFactor = {k & kFreezeRotationX ? 0.f : 1.f, k & kFreezeRotationY ? 0.f : 1.f, k & kFreezeRotationZ ? 0.f : 1.f};
    return p;
  }

  // A free slot of `slots` (1-based handle), reset to a fresh value.
  template <class Slot>
  static uint32_t Claim(std::vector<Slot>& slots, std::vector<uint32_t>& free) {
    uint32_t h;
    if (!free.empty()) {
      h = free.back();
      free.pop_back();
    } else {
      slots.emplace_back();
      h = static_cast<uint32_t>(slots.size());
    }
    slots[h - 1] = {};
    return h;
  }

  bool Simulated(const Rigidbody* rb) const { return rb && !rb->isKinematic(); }

  // Moves a lone volume to its owner's pose when that has moved.
  void FollowOwner(ColliderSlot& slot) {
    const Transform& t = slot.collider->gameObject()->transform;
    if (slot.seen.Holds(t)) return;
    slot.seen.Capture(t);
    PhysicsPose now = PoseOf(t);
    if (!SamePose(now, slot.pose)) {
      backend->SetVolumePose(slot.volume, now);
      slot.pose = now;
    }
  }

  // The body is rebuilt before the next step; its velocities wait on the
  // Rigidbody meanwhile.
  void MarkDirty(BodySlot& b) {
    if (b.id && !b.dirty) {
      b.rb->velocity_ = backend->LinearVelocity(b.id);
      b.rb->angularVelocity_ = glm::degrees(backend->AngularVelocity(b.id));
    }
    b.dirty = true;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void InstallPhysics(World& world) {
  if (world.GetSystem<PhysicsWorld>()) return;
  world.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  InstallPhysics(world);
  return *world.GetSystem<PhysicsWorld>();
}

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size() - impl_->freeColliders.size();
}

// ------------------------------------------------------------ registration

void PhysicsWorld::AddCollider(Collider& c) {
  Impl& m = *impl_;
  auto bad = [](float v) { return !std::isfinite(v) || v <= 0.0f; };
  bool badShape = c.shape == ColliderShape::Box ? (bad(c.size.x) || bad(c.size.y) || bad(c.size.z))
                  : c.shape == ColliderShape::Sphere ? bad(c.radius)
                                                     : (bad(c.radius) || bad(c.height));
  if (badShape)
    Log::Error("Collider on '" + c.gameObject()->name + "': sizes must be positive; a tiny shape stands in");
  if (!c.handle_) {
    c.handle_ = Impl::Claim(m.colliders, m.freeColliders);
    m.colliders[c.handle_ - 1].collider = &c;
  }
  Impl::ColliderSlot& slot = m.colliders[c.handle_ - 1];
  Rigidbody* rb = c.attachedRigidbody();
  slot.body = rb;
  if (m.Simulated(rb) && !c.isTrigger) {
    // Part of the body's compound, rebuilt before the next step.
    if (Impl::BodySlot* b = m.SlotOf(*rb)) m.MarkDirty(*b);
    return;
  }
  const Transform& t = c.gameObject()->transform;
  slot.pose = PoseOf(t);
  slot.seen.Capture(t);
  auto motion = rb ? PhysicsBackend::Motion::Kinematic : PhysicsBackend::Motion::Static;
  slot.volume = m.backend->AddVolume(Impl::ShapeOf(c, t), motion, c.isTrigger, slot.pose);
}

void PhysicsWorld::RemoveCollider(Collider& c) { Unregister(c, true); }

void PhysicsWorld::Unregister(Collider& c, bool endContacts) {
  Impl& m = *impl_;
  Impl::ColliderSlot* slot = m.SlotOf(c);
  if (!slot) return;
  if (endContacts)
    for (auto& [key, pair] : m.pairs)
      if (pair.a == &c || pair.b == &c) pair.ended = true;
  if (slot->volume) m.backend->Remove(slot->volume);
  if (slot->body)
    if (Impl::BodySlot* b = m.SlotOf(*slot->body)) m.MarkDirty(*b);
  m.freeColliders.push_back(c.handle_);
  *slot = {};
  c.handle_ = 0;
  // Its pairs stay until the next delivery, which ends them with an exit
  // (and begins them again if it is back and still touching).
}

void PhysicsWorld::RefreshCollider(Collider& c) {
  if (!c.handle_) return;
  Unregister(c, false);  // the same collider reshaped: contacts go on
  AddCollider(c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  Impl& m = *impl_;
  if (!rb.handle_) {
    rb.handle_ = Impl::Claim(m.bodies, m.freeBodies);
    m.bodies[rb.handle_ - 1].rb = &rb;
  }
  // Colliders already in the world now belong to this body.
  for (Collider* c : CollidersUnder(rb.gameObject()))
    if (c->handle_ && c->attachedRigidbody() == &rb) RefreshCollider(*c);
  m.MarkDirty(m.bodies[rb.handle_ - 1]);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  Impl& m = *impl_;
  Impl::BodySlot* slot = m.SlotOf(rb);
  if (!slot) return;
  m.MarkDirty(*slot);
  if (slot->id) m.backend->Remove(slot->id);
  m.freeBodies.push_back(rb.handle_);
  *slot = {};
  rb.handle_ = 0;
  // Its colliders fall back to static volumes (or to an ancestor's body).
  for (Collider* c : CollidersUnder(rb.gameObject()))
    if (c->handle_) RefreshCollider(*c);
}

void PhysicsWorld::SyncBodyState(Rigidbody& rb) {
  if (Impl::BodySlot* slot = impl_->SlotOf(rb)) impl_->MarkDirty(*slot);
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
  const Impl::BodySlot* slot = rb.handle_ ? &impl_->bodies[rb.handle_ - 1] : nullptr;
  return slot && slot->id && !slot->dirty ? impl_->backend->LinearVelocity(slot->id) : rb.velocity_;
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
  const Impl::BodySlot* slot = rb.handle_ ? &impl_->bodies[rb.handle_ - 1] : nullptr;
  return slot && slot->id && !slot->dirty ? glm::degrees(impl_->backend->AngularVelocity(slot->id))
                                          : rb.angularVelocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, glm::vec3 v) {
  Impl::BodySlot* slot = impl_->SlotOf(rb);
  if (slot && slot->id && !slot->dirty) impl_->backend->SetLinearVelocity(slot->id, v);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, glm::vec3 degreesPerSecond) {
  Impl::BodySlot* slot = impl_->SlotOf(rb);
  if (slot && slot->id && !slot->dirty) impl_->backend->SetAngularVelocity(slot->id, glm::radians(degreesPerSecond));
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
  Impl::BodySlot* slot = impl_->SlotOf(rb);
  if (!slot || !slot->id) return;
  PhysicsPose pose = PoseOf(rb.transform());
  impl_->backend->SetBodyPose(slot->id, pose);
  slot->written = pose;
}

// ------------------------------------------------------------------ poses

void PhysicsWorld::SyncPoses() {
  Impl& m = *impl_;
  if (m.appliedGravity != gravity) {
    m.backend->SetGravity(gravity);
    m.appliedGravity = gravity;
    for (auto& b : m.bodies)
      if (b.rb) m.MarkDirty(b);
  }
  // Bodies first: a rebuilt compound takes the colliders' current places.
  for (auto& b : m.bodies) {
    if (!b.rb) continue;
    Rigidbody& rb = *b.rb;
    bool simulate = !rb.isKinematic();
    if (b.dirty) {
      if (b.id) m.backend->Remove(b.id);
      b.id = 0;
      if (simulate) {
        std::vector<PhysicsShape> shapes;
        for (Collider* c : CollidersUnder(rb.gameObject()))
          if (c->handle_ && !c->isTrigger && c->attachedRigidbody() == &rb)
            shapes.push_back(Impl::ShapeOf(*c, rb.transform()));
        b.written = PoseOf(rb.transform());
        b.id = m.backend->AddBody(shapes, Impl::ParamsOf(rb), b.written);
        m.backend->SetLinearVelocity(b.id, rb.velocity_);
        m.backend->SetAngularVelocity(b.id, glm::radians(rb.angularVelocity_));
      }
      b.dirty = false;
    } else if (b.id) {
      PhysicsPose now = PoseOf(rb.transform());
      if (!SamePose(now, b.written)) {
        m.backend->SetBodyPose(b.id, now);
        b.written = now;
      }
    }
  }
  for (auto& slot : m.colliders)
    if (slot.collider && slot.volume) m.FollowOwner(slot);
  m.backend->UpdateBounds();
}

// ------------------------------------------------------------------- step

void PhysicsWorld::OnPhysicsStep(World& world, double fixedDelta) {
  Impl& m = *impl_;
  SyncPoses();
  m.backend->Step(static_cast<float>(fixedDelta));
  for (auto& b : m.bodies) {
    if (!b.rb || !b.id) continue;
    PhysicsPose pose = m.backend->BodyPose(b.id);
    Transform& t = b.rb->transform();
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
    // Read back what the transform holds, so rounding does not count as a move.
    b.written = PoseOf(t);
  }
  // Trigger volumes on moving bodies follow them before they are tested.
  for (auto& slot : m.colliders)
    if (slot.collider && slot.volume && slot.body) m.FollowOwner(slot);
  m.backend->UpdateBounds();
  ++steps_;
  Deliver(world);
}

void PhysicsWorld::Deliver(World& world) {
  Impl& m = *impl_;
  for (auto& [key, pair] : m.pairs) pair.touching = false;

  // Test every trigger; keep pairs with a moving side.
  std::vector<uint32_t> users;
  for (std::size_t i = 0; i < m.colliders.size(); ++i) {
    const auto& slot = m.colliders[i];
    if (!slot.collider || !slot.volume || !slot.collider->isTrigger) continue;
    users.clear();
    m.backend->Touching(slot.volume, users);
    Collider* self = slot.collider;
    for (uint32_t u : users) {
      if (u == 0 || u > m.colliders.size()) continue;
      const auto& otherSlot = m.colliders[u - 1];
      Collider* other = otherSlot.collider;
      if (!other || other == self) continue;
      if (!slot.body && !otherSlot.body) continue;
      if (slot.body && slot.body == otherSlot.body) continue;  // one body's own parts
      Collider* a = self->creationId() < other->creationId() ? self : other;
      Collider* b = a == self ? other : self;
      auto key = std::make_pair(a->creationId(), b->creationId());
      auto it = m.pairs.find(key);
      if (it == m.pairs.end()) it = m.pairs.emplace(key, Pair{a, b, true, true, false}).first;
      it->second.touching = true;
    }
  }

  // Plan the deliveries, then make them: callbacks may change the pairs.
  std::vector<std::pair<uint64_t, uint64_t>> exits, enters, stays;
  std::vector<Pair> again;  // ended, yet touching once more
  for (auto& [key, pair] : m.pairs) {
    if (!pair.touching || pair.ended) exits.push_back(key);
    if (pair.touching && pair.ended) again.push_back({pair.a, pair.b, true, true, false});
    else if (pair.touching && pair.fresh) enters.push_back(key);
    else if (pair.touching) stays.push_back(key);
  }
  for (const auto& key : exits) {
    auto it = m.pairs.find(key);
    if (it == m.pairs.end()) continue;
    Pair p = it->second;
    m.pairs.erase(it);
    Notify(world, *p.a, *p.b, static_cast<int>(Contact::Exit));
  }
  for (const Pair& p : again) {
    auto key = std::make_pair(p.a->creationId(), p.b->creationId());
    if (m.pairs.emplace(key, p).second) enters.push_back(key);
  }
  std::sort(enters.begin(), enters.end());
  auto live = [](const Collider* c) { return c->physicsHandle() != 0; };
  for (const auto& key : enters) {
    auto it = m.pairs.find(key);
    if (it == m.pairs.end()) continue;
    if (!live(it->second.a) || !live(it->second.b)) {
      m.pairs.erase(it);  // never began for anyone
      continue;
    }
    it->second.fresh = false;
    Pair p = it->second;
    Notify(world, *p.a, *p.b, static_cast<int>(Contact::Enter));
  }
  for (const auto& key : stays) {
    auto it = m.pairs.find(key);
    if (it == m.pairs.end()) continue;
    Pair p = it->second;
    if (!live(p.a) || !live(p.b)) continue;  // ends with an exit next step
    Notify(world, *p.a, *p.b, static_cast<int>(Contact::Stay));
  }
}

void PhysicsWorld::Notify(World& world, Collider& a, Collider& b, int kind) {
  auto tell = [&world, kind](GameObject* object, Collider& other) {
    if (!object || object->destroyed() || !object->activeInHierarchy()) return;
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      Component* c = object->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (static_cast<Contact>(kind)) {
        case Contact::Enter: world.Guard(c, "OnTriggerEnter", [c, &other] { c->OnTriggerEnter(other); }); break;
        case Contact::Stay: world.Guard(c, "OnTriggerStay", [c, &other] { c->OnTriggerStay(other); }); break;
        case Contact::Exit: world.Guard(c, "OnTriggerExit", [c, &other] { c->OnTriggerExit(other); }); break;
      }
    }
  };
  tell(a.gameObject(), b);
  tell(b.gameObject(), a);
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
  auto* gone = dynamic_cast<Collider*>(&component);
  if (!gone) return;
  Impl& m = *impl_;
  // The collider will not exist at the next step: end its pairs now.
  std::vector<Pair> ended;
  for (auto it = m.pairs.begin(); it != m.pairs.end();) {
    if (it->second.a == gone || it->second.b == gone) {
      if (!it->second.fresh) ended.push_back(it->second);
      it = m.pairs.erase(it);
    } else {
      ++it;
    }
  }
  World& world = component.world();
  for (const Pair& p : ended) Notify(world, *p.a, *p.b, static_cast<int>(Contact::Exit));
}

std::vector<Collider*> PhysicsWorld::ContactsOf(const Collider& collider) const {
  std::vector<Collider*> out;
  for (const auto& [key, pair] : impl_->pairs) {
    if (pair.fresh) continue;
    if (pair.a == &collider) out.push_back(pair.b);
    else if (pair.b == &collider) out.push_back(pair.a);
  }
  return out;
}

// ------------------------------------------------------------- queries

void PhysicsWorld::SyncForQuery() {
  if (batchDepth_ > 0 && batchSynced_) return;
  SyncPoses();
  batchSynced_ = batchDepth_ > 0;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float length, RaycastHit* hit) {
  float len = glm::length(direction);
  if (!(len > 1e-6f) || !(length >= 0.0f) || !std::isfinite(length)) return false;
  glm::vec3 dir = direction / len;
  SyncForQuery();
  PhysicsRayResult r;
  if (!impl_->backend->Raycast(origin, origin + dir * length, r)) return false;
  if (r.user == 0 || r.user > impl_->colliders.size()) return false;
  Collider* c = impl_->colliders[r.user - 1].collider;
  if (!c) return false;
  if (hit) *hit = {c, r.point, r.normal, r.fraction * length};
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius) {
  SyncForQuery();
  std::vector<uint32_t> users;
  impl_->backend->OverlapSphere(center, radius, users);
  std::vector<Collider*> out;
  for (uint32_t u : users)
    if (u && u <= impl_->colliders.size() && impl_->colliders[u - 1].collider)
      out.push_back(impl_->colliders[u - 1].collider);
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->creationId() < y->creationId(); });
  return out;
}

}  // namespace hl
