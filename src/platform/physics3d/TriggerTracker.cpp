#include "platform/physics3d/TriggerTracker.hpp"

#include <algorithm>

#include "BulletCollision/NarrowPhaseCollision/btGjkEpa2.h"
#include "platform/physics3d/WorldInternals.hpp"

namespace vl {

void TriggerTracker::update(std::vector<TriggerOverlap>& current) {
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());
  events_.clear();
  auto report = [this](TriggerPhase phase, const TriggerOverlap& o) {
    events_.push_back({phase, o.trigger, o.other, o.triggerUser, o.otherUser});
  };
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < current.size()) {
    if (j == current.size() || (i < previous_.size() && previous_[i] < current[j])) {
      report(TriggerPhase::Exit, previous_[i++]);
    } else if (i == previous_.size() || current[j] < previous_[i]) {
      report(TriggerPhase::Enter, current[j]);
      report(TriggerPhase::Stay, current[j++]);
    } else {
      report(TriggerPhase::Stay, current[j++]);
      ++i;
    }
  }
  previous_.swap(current);
}

namespace {

struct Candidates : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    list.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  // The triggers whose bounds meet these (Bullet's own walk allocates its stack every time).
  void triggersIn(const PhysicsWorld::Impl& w, const btDbvtNode* node, const btDbvtVolume& bounds) {
    if (!node || !Intersect(node->volume, bounds)) return;
    if (node->isleaf()) {
      list.push_back(w.colliders[reinterpret_cast<std::uintptr_t>(node->data)].object.get());
      return;
    }
    triggersIn(w, node->childs[0], bounds);
    triggersIn(w, node->childs[1], bounds);
  }
  std::vector<btCollisionObject*> list;
};

constexpr btScalar kTriggerLeafMargin = 0.1f;

// Brings the leaves of the triggers that appeared, went, moved or changed up to date.
void updateTriggerTree(PhysicsWorld::Impl& w) {
  for (std::uint32_t slot : w.staleTriggerLeaves) {
    ColliderSlot& c = w.colliders[slot];
    if (!c.triggerLeafStale) continue;
    c.triggerLeafStale = false;
    if (!c.alive || !c.inWorld || !c.isTrigger || c.mobile()) {
      w.dropTriggerLeaf(c);
      continue;
    }
    // A leaf holds its trigger's bounds with a margin round them, so that a
    // trigger moving a little each step leaves the tree as it is.
    const btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
    btDbvtVolume bounds = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    if (c.triggerLeaf) {
      w.triggerTree.update(c.triggerLeaf, bounds, kTriggerLeafMargin);
    } else {
      bounds.Expand(btVector3(kTriggerLeafMargin, kTriggerLeafMargin, kTriggerLeafMargin));
      c.triggerLeaf = w.triggerTree.insert(bounds, reinterpret_cast<void*>(std::uintptr_t(slot)));
    }
  }
  w.staleTriggerLeaves.clear();
}

struct AnyPenetration : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < 0) found = true;
    return 0;
  }
  bool found = false;
};

// Whether two colliders overlap. Convex pairs need only a yes or no, which GJK
// answers without working out the depth; meshes go through Bullet's contact test.
bool overlap(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
  const btCollisionShape* sa = a->getCollisionShape();
  const btCollisionShape* sb = b->getCollisionShape();
  if (sa->isConvex() && sb->isConvex()) {
    auto* ca = static_cast<const btConvexShape*>(sa);
    auto* cb = static_cast<const btConvexShape*>(sb);
    btGjkEpaSolver2::sResults r;
    btVector3 guess = b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin();
    // The distance is between the shapes' cores; their margins are the rest of them.
    if (!btGjkEpaSolver2::Distance(ca, a->getWorldTransform(), cb, b->getWorldTransform(), guess, r))
      return r.status == btGjkEpaSolver2::sResults::Penetrating;
    return r.distance < ca->getMargin() + cb->getMargin();
  }
  AnyPenetration hit;
  world.contactPairTest(a, b, hit);
  return hit.found;
}

}  // namespace

void collectTriggerOverlaps(PhysicsWorld::Impl& w, std::vector<TriggerOverlap>& out) {
  // Only something that moves by itself (a body's collider, a capsule) can be
  // in a trigger or carry one, so the search starts from those. A moving
  // solid looks for the static triggers it is in (in their tree); a solid
  // that did not move, among triggers that did not change, is where it was
  // last step. A trigger that moves with a body looks for every solid in it,
  // static or moving, each step.
  auto again = [&](const ColliderSlot& s) {
    return s.alive && s.mobile() && w.present(s) && (s.capsule || s.isTrigger || s.overlapsStale || w.triggersChanged);
  };
  // The tree pays when many solids search it; when more triggers moved than
  // that (swinging hazards, a player alone), the solids look through the
  // broadphase and the tree's leaves wait.
  std::size_t searching = 0;
  for (const ColliderSlot& s : w.colliders) searching += !s.isTrigger && again(s);
  const bool viaTree = w.staleTriggerLeaves.size() <= 2 * searching;
  if (viaTree) updateTriggerTree(w);
  Candidates near;
  for (std::uint32_t i = 0; i < w.colliders.size(); ++i) {
    ColliderSlot& s = w.colliders[i];
    if (!s.alive || !s.mobile() || !w.present(s)) continue;
    if (again(s)) {
      s.overlaps.clear();
      s.overlapsStale = false;
      const btCollisionObject* self = w.broadphaseObject(s);
      const btBroadphaseProxy* proxy = self->getBroadphaseHandle();
      near.list.clear();
      if (s.isTrigger || !viaTree)
        w.broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, near);
      else
        near.triggersIn(w, w.triggerTree.m_root, btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax));
      for (btCollisionObject* o : near.list) {
        const int found = o == self ? -1 : w.colliderSlotOf(o);
        if (found < 0) continue;
        auto j = static_cast<std::uint32_t>(found);
        ColliderSlot& t = w.colliders[j];
        if (s.isTrigger == t.isTrigger) continue;
        // Both move: the moving trigger finds the pair.
        if (!s.isTrigger && t.mobile()) continue;
        if (s.body.valid() && t.body.valid() && s.bodySlot == t.bodySlot) continue;
        const ColliderSlot& trig = s.isTrigger ? s : t;
        const ColliderSlot& other = s.isTrigger ? t : s;
        if (!PhysicsWorld::Impl::layersMeet(trig, other.layer, other.mask)) continue;
        if (!overlap(*w.world, s.object.get(), o)) continue;
        std::uint32_t ti = s.isTrigger ? i : j, oi = s.isTrigger ? j : i;
        s.overlaps.push_back({w.idOf(ti), w.idOf(oi), trig.user, other.user});
      }
    }
    out.insert(out.end(), s.overlaps.begin(), s.overlaps.end());
  }
  w.triggersChanged = false;
}

}  // namespace vl
