#include "platform/physics3d/CapsuleSweep.hpp"

#include <algorithm>

namespace vl {

namespace {

// A surface counts as moved into when the move meets it at more than about
// a tenth of a degree; sliding along a wall must not catch on it.
constexpr float kParallel = 2e-3f;
constexpr int kDepenetrationRounds = 4;
constexpr float kDepenetrationTolerance = 1e-3f;

bool blocks(const PhysicsWorld::Impl& w, const btCollisionObject* o, std::uint32_t self, int ignore,
            std::uint32_t layer, std::uint32_t mask) {
  const int found = w.colliderSlotOf(o);
  if (found < 0) return false;
  auto slot = static_cast<std::uint32_t>(found);
  if (slot == self || found == ignore) return false;
  const ColliderSlot& c = w.colliders[slot];
  if (c.isTrigger) return false;
  return PhysicsWorld::Impl::layersMeet(c, layer, mask);
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& w, std::uint32_t self, int ignore, std::uint32_t layer, std::uint32_t mask,
                const btVector3& dir)
      : w(w), self(self), ignore(ignore), layer(layer), mask(mask), dir(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), self, ignore, layer, mask);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Contacts the move slides along or leaves (the floor under a walking
    // capsule, a wall it already touches) do not stop it.
    if (n.dot(dir) > -kParallel) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }

  const PhysicsWorld::Impl& w;
  std::uint32_t self;
  int ignore;
  std::uint32_t layer, mask;
  btVector3 dir;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const PhysicsWorld::Impl& w, std::uint32_t self, std::uint32_t layer, std::uint32_t mask,
                      const btCollisionObject* probe)
      : w(w), self(self), layer(layer), mask(mask), probe(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!blocks(w, o, self, -1, layer, mask)) return false;
    const ColliderSlot& c = w.colliders[static_cast<std::uint32_t>(w.colliderSlotOf(o))];
    // Bodies do not push the capsule; only ones moved by code do.
    return !c.body.valid() || w.bodies[c.bodySlot].kinematic;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d >= depth) return 0;
    // Bullet's normal points from the second object towards the first.
    btVector3 n = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (n.length2() < 1e-12f) return 0;
    depth = d;
    normal = n.normalized();
    return 0;
  }

  const PhysicsWorld::Impl& w;
  std::uint32_t self, layer, mask;
  const btCollisionObject* probe;
  float depth = -kDepenetrationTolerance;
  btVector3 normal{0, 1, 0};
};

}  // namespace

CapsuleSweeper::CapsuleSweeper(PhysicsWorld::Impl& world, std::uint32_t layer, std::uint32_t mask)
    : world_(world), layer_(layer), mask_(mask) {}

void CapsuleSweeper::setShape(float radius, float skin, float height) {
  // The straight part keeps the real capsule's length; the radius grows by the skin.
  shape_ = std::make_unique<btCapsuleShape>(radius + skin, std::max(height - 2.f * radius, 0.f));
  probe_.setCollisionShape(shape_.get());
}

SweepResult CapsuleSweeper::sweep(Vec3 from, Vec3 dir, float distance, int ignoreSlot) const {
  SweepResult out;
  if (distance <= 1e-7f) return out;
  btVector3 d = toBt(dir);
  btTransform start(btQuaternion::getIdentity(), toBt(from));
  btTransform end(btQuaternion::getIdentity(), toBt(from + dir * distance));
  SweepCallback cb(world_, self_, ignoreSlot, layer_, mask_, d);
  world_.world->convexSweepTest(shape_.get(), start, end, cb, 0);
  if (!cb.object) {
    out.travel = distance;
    return out;
  }
  btVector3 n = cb.normal.length2() > 1e-12f ? cb.normal.normalized() : -d;
  float contact = cb.m_closestHitFraction * distance;
  // Back off along the move so that the gap along the normal is the offset;
  // at grazing angles that would undo the whole move, so it is capped.
  float cosine = std::max(-n.dot(d), 0.25f);
  out.hit = true;
  out.travel = std::max(0.f, contact - kContactOffset / cosine);
  out.normal = toVl(n);
  out.point = toVl(cb.point);
  out.slot = static_cast<std::uint32_t>(world_.colliderSlotOf(cb.object));
  return out;
}

bool CapsuleSweeper::depenetrate(Vec3& centre) {
  bool moved = false;
  for (int round = 0; round < kDepenetrationRounds; ++round) {
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    PenetrationCallback cb(world_, self_, layer_, mask_, &probe_);
    world_.world->contactTest(&probe_, cb);
    if (cb.depth >= -kDepenetrationTolerance) break;
    centre += toVl(cb.normal) * (-cb.depth + kContactOffset);
    moved = true;
  }
  return moved;
}

}  // namespace vl
