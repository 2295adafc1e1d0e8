// Ray casts, sphere overlaps and the broadphase pair filter.

#include <algorithm>
#include <cmath>

#include "BulletCollision/NarrowPhaseCollision/btRaycastCallback.h"
#include "platform/physics3d/PhysicsWorld.hpp"
#include "platform/physics3d/WorldInternals.hpp"

namespace vl {

namespace {

// A ray starting this far inside a shape's surface counts as starting inside it;
// one starting on the surface hits it at distance 0.
constexpr float kInsideTolerance = 1e-5f;

// True only for points deeper than the tolerance: with a half extent of 0.5, x = 0.4999 is inside
// and x = 0.5 is not. RayVisitor uses it to let a ray out of a shape it starts in.
bool pointInside(const btCollisionObject& o, const btVector3& worldPoint) {
  btVector3 p = o.getWorldTransform().invXform(worldPoint);
  const btCollisionShape* s = o.getCollisionShape();
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return std::fabs(p.x()) < h.x() - kInsideTolerance && std::fabs(p.y()) < h.y() - kInsideTolerance &&
             std::fabs(p.z()) < h.z() - kInsideTolerance;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return p.length() < static_cast<const btSphereShape*>(s)->getRadius() - kInsideTolerance;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      // The nearest point on the segment between the cap centres: with half height 0.5, a point at
      // y = 0.8 is measured from y = 0.5, one at y = 0.2 from its own height.
      float y = std::clamp(p.y(), -c->getHalfHeight(), c->getHalfHeight());
      return (p - btVector3(0, y, 0)).length() < c->getRadius() - kInsideTolerance;
    }
    default:
      // Meshes are surfaces: their back faces are skipped instead.
      return false;
  }
}

bool queryable(const PhysicsWorld::Impl& w, const btCollisionObject* o, std::uint32_t mask) {
  const int slot = w.colliderSlotOf(o);
  // The rigid body of several colliders is passed over here, since each of them is met through its
  // own object. Callers can therefore cast the slot of an accepted object to unsigned.
  if (slot < 0) return false;
  const ColliderSlot& c = w.colliders[static_cast<std::uint32_t>(slot)];
  if (c.isTrigger && !w.def.queriesHitTriggers) return false;
  return (mask & (1u << c.layer)) != 0;
}

// Closest front-face hit of a ray on one mesh (Bullet's triangle ray test).
struct MeshRayCallback : btCollisionWorld::RayResultCallback {
  // With back faces skipped, a ray that starts inside a closed mesh leaves it without a hit.
  MeshRayCallback() { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Lowering the fraction makes Bullet drop triangles farther along the ray, so the last result
    // reported is the closest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  btVector3 normal{0, 1, 0};
};

// Ray against a box, sphere or capsule in its own frame (o: origin, d: unit
// direction), exact. Returns the entry distance, or a negative value for a
// miss. The origin is known to be outside.
float rayShape(const btCollisionShape* s, const btVector3& o, const btVector3& d, btVector3& normal) {
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      // The ray is inside the box where it is between all three pairs of faces: from the latest
      // entry to the earliest exit. For half extent 0.5, origin x = -3 and direction +x, that is
      // 2.5 to 3.5.
      float near = -1e30f, far = 1e30f;
      int axis = 0;
      for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray is either outside them for good or not limited
        // by them, and the division below is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
          if (std::fabs(o[i]) > h[i]) return -1.f;
          continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > near) {
          near = t1;
          axis = i;
        }
        far = std::min(far, t2);
      }
      // A ray leaving from the surface does not hit it.
      if (near > far || far <= 1e-6f) return -1.f;
      normal.setZero();
      // The face entered last is the one hit, and its normal points against the ray.
      normal[axis] = d[axis] > 0 ? -1.f : 1.f;
      // An origin on the surface, or within the tolerance under it, can give a slightly negative
      // entry, reported as distance 0.
      return std::max(near, 0.f);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(s)->getRadius();
      // Solves t² + 2bt + c = 0, which holds because d has length 1. Origin (-3, 0, 0), direction
      // +x and radius 1 give b = -3, c = 8, disc = 1 and t = 2.
      float b = o.dot(d), c = o.length2() - r * r;
      float disc = b * b - c;
      if (disc < 0.f) return -1.f;
      // The far root is where the ray leaves; at or behind the origin, the sphere is not ahead.
      if (-b + std::sqrt(disc) <= 1e-6f) return -1.f;
      float t = std::max(-b - std::sqrt(disc), 0.f);
      normal = (o + d * t).normalized();
      return t;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* cap = static_cast<const btCapsuleShape*>(s);
      float r = cap->getRadius(), hh = cap->getHalfHeight();
      float best = -1.f;
      // The side: an infinite cylinder about y, cut to the straight part.
      float a = d.x() * d.x() + d.z() * d.z();
      // A ray along the axis cannot enter through the side; the caps settle it.
      if (a > 1e-12f) {
        float b = o.x() * d.x() + o.z() * d.z(), c = o.x() * o.x() + o.z() * o.z() - r * r;
        // Only x and z count here, so that part of d is shorter than 1 unless the ray is level,
        // and a must stay in the formula.
        float disc = b * b - a * c;
        if (disc >= 0.f) {
          float t = (-b - std::sqrt(disc)) / a;
          float y = o.y() + d.y() * t;
          if (t >= -1e-6f && y >= -hh && y <= hh) {
            best = std::max(t, 0.f);
            btVector3 p = o + d * best;
            normal = btVector3(p.x(), 0, p.z()).normalized();
          }
        }
      }
      // The two caps.
      for (float cy : {-hh, hh}) {
        // Each cap is tested as a whole sphere. The half buried in the capsule does no harm: a ray
        // from outside crosses the real surface first, and the smallest distance wins.
        btVector3 oc = o - btVector3(0, cy, 0);
        float b = oc.dot(d), c = oc.length2() - r * r;
        float disc = b * b - c;
        if (disc < 0.f) continue;
        float t = -b - std::sqrt(disc);
        if (t < -1e-6f) continue;
        t = std::max(t, 0.f);
        if (best < 0.f || t < best) {
          best = t;
          normal = (oc + d * t).normalized();
        }
      }
      return best;
    }
    default: return -1.f;
  }
}

// Walks the broadphase along the ray and keeps the closest hit.
struct RayVisitor : btBroadphaseRayCallback {
  RayVisitor(const PhysicsWorld::Impl& w, std::uint32_t mask, const btVector3& from, const btVector3& dir, float length)
      : w(w), mask(mask), from(from), dir(dir), best(length) {
    // Bullet's tree walk reads these fields to test the ray against bounds, so they must be filled
    // before rayTest. The large value stands in for dividing by 0.
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.f;
    }
    m_lambda_max = length;
  }
  // Returning true keeps the walk going. Objects do not come in order of distance, so each is
  // compared with the best so far.
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!queryable(w, o, mask)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      MeshRayCallback cb;
      // The segment ends at the closest hit so far, so a mesh hit can only be nearer. The fraction
      // is of that segment: 0.25 with best at 10 means distance 2.5.
      btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * best);
      btCollisionWorld::rayTestSingle(a, b, o, shape, t, cb);
      if (cb.hasHit()) take(o, cb.m_closestHitFraction * best, cb.normal);
      return true;
    }
    if (pointInside(*o, from)) return true;
    btVector3 localNormal;
    // The transposed rotation is its inverse. Rotation keeps lengths, so the distance found in the
    // shape's frame holds in the world.
    float d = rayShape(shape, t.invXform(from), t.getBasis().transpose() * dir, localNormal);
    if (d >= 0.f && d < best) take(o, d, t.getBasis() * localNormal);
    return true;
  }
  void take(const btCollisionObject* o, float distance, const btVector3& n) {
    best = distance;
    hit = o;
    normal = n;
  }
  const PhysicsWorld::Impl& w;
  std::uint32_t mask;
  btVector3 from, dir;
  float best;
  const btCollisionObject* hit = nullptr;
  btVector3 normal{0, 1, 0};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld::Impl& w, std::uint32_t mask, const btCollisionObject* probe)
      : w(w), mask(mask), probe(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return queryable(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports near misses within its contact threshold.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe is told apart by its address.
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    // An object is listed once for each contact point; overlapSphere removes the repeats.
    hits.push_back(static_cast<std::uint32_t>(w.colliderSlotOf(other)));
    return 0;
  }
  const PhysicsWorld::Impl& w;
  std::uint32_t mask;
  const btCollisionObject* probe;
  std::vector<std::uint32_t> hits;
};

}  // namespace

// At least one side must be a dynamic body, and each side's mask must include a layer of the
// other. For a body these are the unions made in enterWorld.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  ObjectRole ra = roleOf(oa), rb = roleOf(ob);
  // Query objects and triggers never need contacts; triggers are found after the step.
  if (ra == ObjectRole::BodyPart || rb == ObjectRole::BodyPart) return false;
  if (oa->hasContactResponse() == false || ob->hasContactResponse() == false) return false;
  bool dynA = ra == ObjectRole::Body && !oa->isStaticOrKinematicObject();
  bool dynB = rb == ObjectRole::Body && !ob->isStaticOrKinematicObject();
  if (!dynA && !dynB) return false;
  return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
         (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask) const {
  Impl& w = *impl_;
  float len = glm::length(direction);
  VL_CHECK(std::isfinite(len) && len > 0.f, "a ray needs a direction");
  // The negated test also sends NaN to the no-hit answer.
  if (!(maxDistance > 0.f)) return std::nullopt;
  Vec3 dir = direction / len;
  // Brings in waiting bodies and moves lagging query objects, so it must come before the bounds
  // are read and the tree is walked.
  w.syncBodyParts();
  // An endless ray ends just past the world's bounds: a far end point costs precision.
  btVector3 lo, hi;
  w.broadphase->getBroadphaseAabb(lo, hi);
  float reach = 0.f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: i = 5 takes the high x, low y and high z. The farthest corner
    // from the origin bounds how far a hit can be, so with reach 50 an infinite maxDistance
    // becomes 51.
    btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    reach = std::max(reach, (corner - toBt(origin)).length());
  }
  float distance = std::min(maxDistance, reach + 1.f);
  btVector3 from = toBt(origin), d = toBt(dir);
  RayVisitor visit(w, mask, from, d, distance);
  w.broadphase->rayTest(from, from + d * distance, visit);
  if (!visit.hit) return std::nullopt;
  auto slot = static_cast<std::uint32_t>(w.colliderSlotOf(visit.hit));
  RayHit hit;
  hit.collider = w.idOf(slot);
  hit.user = w.colliders[slot].user;
  hit.distance = visit.best;
  hit.point = origin + dir * hit.distance;
  // A normal of zero length cannot be normalized; the reverse of the ray stands in for it.
  hit.normal = toVl(visit.normal.length2() > 0 ? visit.normal.normalized() : -d);
  return hit;
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::uint32_t mask) const {
  Impl& w = *impl_;
  VL_CHECK(std::isfinite(radius) && radius >= 0.f, "sphere radius must not be negative");
  w.syncBodyParts();
  // The small minimum lets radius 0 work as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  OverlapCallback cb(w, mask, &probe);
  w.world->contactTest(&probe, cb);
  // Sorting puts repeats side by side for unique and returns the colliders in slot order, whatever
  // order Bullet found them in.
  std::sort(cb.hits.begin(), cb.hits.end());
  cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
  std::vector<ColliderId> out;
  out.reserve(cb.hits.size());
  for (std::uint32_t slot : cb.hits) out.push_back(w.idOf(slot));
  return out;
}

}  // namespace vl
