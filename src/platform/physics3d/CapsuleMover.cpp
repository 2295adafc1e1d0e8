/*
 * Moves a character capsule by sweeping it through the 3D world and sliding it along what it
 * meets. A move carries the capsule with the ground it stood on, applies a waiting height,
 * resolves overlaps, then runs an up, a side and a down pass. When walking, the up pass also lifts
 * the capsule over steps, and a second try without the lift can replace the first. The ground
 * found is kept for the next move, and hits are reported last, once the state is final.
 */
#include "platform/physics3d/CapsuleMover.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics3d/CapsuleSweep.hpp"

namespace vl {

namespace {

// Limits the sweeps of the side and down passes, so a capsule wedged in a corner cannot keep
// sliding; any displacement left over is dropped.
constexpr int kSlideRounds = 4;
constexpr float kTiny = 1e-6f;
const Vec3 kUp{0.f, 1.f, 0.f};
const Vec3 kDown{0.f, -1.f, 0.f};

enum class Pass { Up, Side, Down };

// Lengths are squared, so 1e-14 stands for a difference of 1e-7 in the origin or in a row of the
// basis.
bool sameTransform(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-14f) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > 1e-14f) return false;
  return true;
}

Vec3 flat(Vec3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

ColliderId PhysicsWorld::Impl::addCapsule(CapsuleOwner* owner, Vec3 position, Vec3 center, float radius, float height,
                                          std::uint32_t layer, std::uint32_t mask, std::uint64_t user) {
  VL_CHECK(layer < 32, "capsule layer must be 0…31");
  std::uint32_t i = allocCollider();
  ColliderSlot& c = colliders[i];
  c.kind = ShapeKind::Capsule;
  c.radius = radius;
  c.height = height;
  c.center = center;
  c.layer = layer;
  c.mask = mask;
  c.user = user;
  c.placement.position = position;
  c.capsule = owner;
  // The height covers the whole capsule, but Bullet wants only the distance between the two cap
  // centres: height 1.8 with radius 0.3 gives 1.2.
  c.shape = std::make_unique<btCapsuleShape>(radius, height - 2.f * radius);
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  // Bullet takes a kinematic object as moved by code, so contacts do not push the capsule.
  c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  c.object->setUserIndex(static_cast<int>(i));
  c.object->setUserIndex2(static_cast<int>(ObjectRole::Capsule));
  c.object->setWorldTransform(shapeTransform(c, c.placement));
  addObject(c);
  return idOf(i);
}

void PhysicsWorld::Impl::placeCapsule(std::uint32_t slot, Vec3 position, float radius, float height) {
  ColliderSlot& c = colliders[slot];
  if (c.radius != radius || c.height != height) {
    // Re-added so that no cached contact keeps the old shape.
    bool wasIn = c.inWorld;
    removeObject(c);
    c.radius = radius;
    c.height = height;
    // Assigning frees the old shape, so the object gets the new pointer straight afterwards,
    // before it goes back into the world.
    c.shape = std::make_unique<btCapsuleShape>(radius, height - 2.f * radius);
    c.object->setCollisionShape(c.shape.get());
    if (wasIn) addObject(c);
  }
  c.placement.position = position;
  c.object->setWorldTransform(shapeTransform(c, c.placement));
  // Refreshes the broadphase box at once, so that queries made before the next world step find the
  // capsule in its new place.
  if (c.inWorld) world->updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::removeCapsule(std::uint32_t slot) {
  ColliderSlot& c = colliders[slot];
  // Has to come before the removal, while the object still has its place in the world.
  if (c.inWorld) wakeAround(*c.object);
  removeObject(c);
  // The generation outlives the reset: it tells handles to this slot apart, and starting again
  // from the default could let an old ColliderId match a later collider.
  std::uint32_t gen = c.generation;
  c = ColliderSlot{};
  c.generation = gen;
  freeColliders.push_back(slot);
}

// Lives behind a pointer, so the address stored in the world's collider slot stays right when the
// CapsuleMover itself is moved.
struct CapsuleMover::Impl final : CapsuleOwner {
  // What one try at the move did; the step-climbing try may be thrown away.
  struct Attempt {
    Vec3 centre{0.f};
    CollisionFlags flags = CollisionFlags::None;
    // The lifted try ended where the capsule must not stand, so move takes the flat try instead.
    bool rejected = false;
    bool sideBlocked = false;
    // Metres gained along the requested direction, not the length of the path; it decides between
    // the two tries and limits how much climb a slope can explain.
    float sideProgress = 0.f;
    bool below = false;
    bool walkable = false;
    Vec3 groundNormal = kUp;
    // Index into the world's colliders, or -1 when no ground was touched.
    int groundSlot = -1;
    float travelled = 0.f;
    std::vector<CapsuleHit> hits;
  };

  PhysicsWorld* pub = nullptr;  // the world's own queries, for probing past step edges

  Impl(PhysicsWorld::Impl& world, const CapsuleDef& d)
      : w(&world),
        def(d),
        height(d.height),
        requested(d.height),
        position(d.position),
        sweeper(world, d.layer, d.mask) {
    // Registration comes first because it yields the slot number that the sweeper is then given as
    // its own.
    id = world.addCapsule(this, position, def.center, def.radius, shapeHeight(), def.layer, def.mask, def.user);
    slot = id.index;
    sweeper.setSelf(slot);
    sweeper.setShape(def.radius, def.skinWidth, shapeHeight());
    // Kept below 90 degrees, where the tangent has no bound. A limit of 45 degrees gives a
    // cosLimit of 0.707 and a tanLimit of 1.
    float limit = std::clamp(def.slopeLimit, 0.f, 89.9f) * 0.017453292f;
    cosLimit = std::cos(limit);
    tanLimit = std::tan(limit);
  }

  void teleportTo(Vec3 p) override {
    // A sync that hands back the position the capsule already has is not a teleport.
    if (glm::length(p - position) < 1e-6f) return;
    position = p;
    // This and the cleared ground stop the next move from carrying the capsule along with ground
    // it has left. The grounded flag keeps its value until that move.
    teleported = true;
    ground = {};
    place();
  }
  // Afterwards world() fails its check, and the CapsuleMover destructor no longer tries to remove
  // the capsule.
  void worldGone() override {
    w = nullptr;
    pub = nullptr;
  }

  PhysicsWorld::Impl& world() const {
    VL_CHECK(w != nullptr, "the physics world of this capsule was destroyed");
    return *w;
  }
  // A capsule cannot be lower than the sphere of its radius: height 0.5 with radius 0.3 gives 0.6.
  // This also keeps the cylinder part from becoming negative.
  float shapeHeight() const { return std::max(height, 2.f * def.radius); }
  Vec3 centre() const { return position + def.center; }
  // Flatter ground has a larger n.y. With a limit of 45 degrees a 30 degree slope has 0.866 and
  // passes, while a 60 degree one has 0.5 and fails. The margin lets a slope exactly at the limit
  // pass despite rounding.
  bool walkable(Vec3 n) const { return n.y >= cosLimit - 1e-4f; }

  // Normal of the surface just beyond a contact point in the walking
  // direction, found with a short ray straight down.
  std::optional<Vec3> surfacePast(Vec3 point, Vec3 walk) const {
    float len = glm::length(walk);
    if (!pub || len < kTiny) return std::nullopt;
    // The ray starts 2 cm past the contact and 5 cm above it, so its 10 cm length ends 5 cm below
    // the contact height.
    Vec3 origin = point + walk / len * 0.02f + Vec3(0.f, 0.05f, 0.f);
    auto hit = pub->raycast(origin, kDown, 0.1f, def.mask);
    if (!hit) return std::nullopt;
    return hit->normal;
  }
  void place() { world().placeCapsule(slot, position, def.radius, shapeHeight()); }

  // Reports a collider once per pass: only hits from passStart on are compared, so a wall met in
  // two slide rounds gives one report, while a collider met in both the side and down passes gives
  // two.
  void record(Attempt& a, std::size_t passStart, const SweepResult& s, Vec3 dir) {
    ColliderId hitId = w->idOf(s.slot);
    for (std::size_t i = passStart; i < a.hits.size(); ++i)
      if (a.hits[i].collider == hitId) return;
    const ColliderSlot& c = w->colliders[s.slot];
    a.hits.push_back({hitId, c.user, c.body, s.point, s.normal, dir, a.travelled});
  }

  // Works out a whole move from start and writes only to the returned Attempt, so move can run it
  // twice and keep one result. The lift is extra height for climbing steps, and snap is how far
  // below to look for ground when the down pass met none.
  Attempt attempt(Vec3 start, Vec3 dh, float dv, float lift, float snap) {
    Attempt a;
    a.centre = start;
    float lifted = 0.f;

    float up = std::max(dv, 0.f) + lift;
    if (up > 0.f) {
      std::size_t mark = a.hits.size();
      SweepResult s = sweeper.sweep(a.centre, kUp, up);
      a.centre.y += s.travel;
      a.travelled += s.travel;
      if (s.hit) {
        record(a, mark, s, kUp);
        // Only a requested rise counts as hitting something above; a lift cut short by a ceiling
        // just climbs less.
        if (dv > 0.f) a.flags = a.flags | CollisionFlags::Above;
      }
      // Keeps the height really gained, which the down pass gives back, so a walk on level ground
      // ends at its old height.
      if (lift > 0.f) lifted = s.travel;
    }

    float want = glm::length(dh);
    if (want > kTiny) {
      std::size_t mark = a.hits.size();
      Vec3 wanted = dh / want, rest = dh, sideStart = a.centre, lastPlane{0.f};
      for (int round = 0; round < kSlideRounds; ++round) {
        float len = glm::length(rest);
        if (len < kTiny) break;
        Vec3 dir = rest / len;
        SweepResult s = sweeper.sweep(a.centre, dir, len);
        a.centre += dir * s.travel;
        a.travelled += s.travel;
        if (!s.hit) break;
        record(a, mark, s, dir);
        a.flags = a.flags | CollisionFlags::Sides;
        a.sideBlocked = true;
        // Walking treats everything as a wall: climbing is left to the step
        // and the descent, so a capsule's round bottom cannot ride up edges.
        Vec3 n = flat(s.normal);
        float nl = glm::length(n);
        // The surface is almost level, so it has no horizontal direction to slide along.
        if (nl < 1e-3f) break;
        n /= nl;
        // Removes the part of the remaining path that runs into the wall. With 1 m left along (1,
        // 0, 0) and a normal of (-0.8, 0, 0.6), the dot product is -0.8 and the rest becomes
        // (0.36, 0, 0.48), 0.6 m along the wall.
        rest = dir * (len - s.travel);
        rest -= n * glm::dot(rest, n);
        // Two walls meeting ahead: the only way on is along their vertical crease.
        if (round > 0 && glm::dot(rest, lastPlane) < -kTiny) break;
        // Ends the slide once it gains nothing in the requested direction, so walls cannot turn
        // the capsule back.
        if (glm::dot(rest, wanted) <= kTiny) break;
        lastPlane = n;
      }
      a.sideProgress = glm::dot(a.centre - sideStart, wanted);
    }

    // The fall and the return of the lift share one pass: a dv of -0.1 after a lift of 0.3 sweeps
    // 0.4 down.
    float down = std::max(-dv, 0.f) + lifted;
    bool hitAny = false;
    if (down > 0.f) {
      std::size_t mark = a.hits.size();
      Vec3 dir = kDown;
      float rest = down;
      for (int round = 0; round < kSlideRounds && rest > kTiny; ++round) {
        SweepResult s = sweeper.sweep(a.centre, dir, rest);
        a.centre += dir * s.travel;
        a.travelled += s.travel;
        if (!s.hit) break;
        Vec3 groundN = s.normal;
        if (!hitAny && lift > 0.f && !walkable(s.normal)) {
          // The round bottom met the edge of a step rather than its top: what
          // counts is the surface just past the edge. Otherwise the step would
          // end on ground too steep to stand on.
          // Only an edge within the step offset of where the feet stood
          // counts, so a round bottom cannot ratchet up a tall edge.
          float groundY = start.y - 0.5f * shapeHeight() - def.skinWidth;
          std::optional<Vec3> top;
          if (s.point.y <= groundY + def.stepOffset + 0.02f) top = surfacePast(s.point, dh);
          if (!top || !walkable(*top)) {
            a.rejected = true;
            return a;
          }
          // The contact itself looks too steep here, so the surface past the edge stands in for it
          // and the capsule counts as on walkable ground.
          groundN = *top;
        }
        hitAny = true;
        record(a, mark, s, dir);
        a.below = true;
        a.walkable = walkable(groundN);
        a.groundNormal = groundN;
        a.groundSlot = static_cast<int>(s.slot);
        // Drops the rest of the fall, so the capsule does not creep down slopes it can stand on.
        if (a.walkable) break;
        // Too steep: slide down along it.
        Vec3 slide = dir * (rest - s.travel);
        slide -= s.normal * glm::dot(slide, s.normal);
        rest = glm::length(slide);
        if (rest < kTiny) break;
        dir = slide / rest;
      }
    }
    if (!hitAny && snap > 0.f) {
      // Keep to the ground when it falls away a little (walking down a slope).
      SweepResult s = sweeper.sweep(a.centre, kDown, snap);
      // On a miss or a steep surface the centre stays where it was and the capsule counts as
      // airborne.
      if (s.hit && walkable(s.normal)) {
        a.centre.y -= s.travel;
        a.travelled += s.travel;
        record(a, a.hits.size(), s, kDown);
        a.below = true;
        a.walkable = true;
        a.groundNormal = s.normal;
        a.groundSlot = static_cast<int>(s.slot);
      }
    }
    if (a.below) a.flags = a.flags | CollisionFlags::Below;

    if (lift > 0.f && a.below) {
      // A fast walk lifts higher than the step offset so that it can follow a
      // steep walkable slope; it must not climb a stair that high.
      float rise = a.centre.y - start.y;
      // Height gained by walking this far up the slope, progress times its tangent: 0.5 m with a
      // normal y of 0.8 gives 0.5 * 0.6 / 0.8 = 0.375 m.
      float slopeRise = a.sideProgress * std::sqrt(std::max(0.f, 1.f - a.groundNormal.y * a.groundNormal.y)) /
                        std::max(a.groundNormal.y, 1e-3f);
      // Both limits must be passed to reject the try, so a rise above the step offset still stands
      // when the slope accounts for it.
      if (rise > def.stepOffset + 2.f * kContactOffset && rise > slopeRise + 0.01f) a.rejected = true;
    }
    return a;
  }

  // Moves c by what the ground did since the last move ended: a platform that slid 0.1 m along x
  // asks for 0.1 m, and one that turned takes the point round its axis.
  void carry(Vec3& c) {
    if (!grounded || !ground.valid() || teleported) return;
    if (ground.index >= w->colliders.size()) return;
    const ColliderSlot& g = w->colliders[ground.index];
    // The ground may have been removed or its slot reused since the last move, so the handle's
    // generation must still match.
    if (!g.alive || g.generation != ground.generation || !w->present(g)) return;
    const btTransform& now = g.object->getWorldTransform();
    if (sameTransform(now, groundTransform)) return;
    // Ride along with the ground: where this point would be had it been fixed to it.
    Vec3 target = toVl(now * (groundTransform.inverse() * toBt(c)));
    Vec3 delta = target - c;
    float len = glm::length(delta);
    if (len < kTiny) return;
    Vec3 dir = delta / len;
    // Swept rather than set, so a platform cannot carry the capsule through a wall; the way
    // covered may be shorter than len.
    c += dir * sweeper.sweep(c, dir, len, static_cast<int>(ground.index)).travel;
  }

  // Returns false and changes nothing when there is too little room. The request stays, and as
  // move calls applyHeight, it is tried again on each later move.
  bool tryGrow() {
    float oldH = std::max(height, 2.f * def.radius), newH = std::max(requested, 2.f * def.radius);
    // A smaller height needs no sweep: the centre stays and both ends draw in.
    if (newH <= oldH + kTiny) {
      height = requested;
      return true;
    }
    // A taller capsule is the current one swept up and down; find how far it can go each way.
    float grow = newH - oldH, half = 0.5f * grow;
    Vec3 c = centre();
    float upRoom = sweeper.sweep(c, kUp, grow).travel;
    float downRoom = sweeper.sweep(c, kDown, grow).travel;
    if (upRoom + downRoom < grow - 1e-5f) return false;
    float lo = -half, hi = half;
    // Growth is split evenly unless one side lacks room. Growing by 0.6 on a floor with no room
    // below gives lo 0 and hi 0.6, so the centre rises by 0.3 and the feet stay put.
    if (upRoom < half) {
      hi = upRoom;
      lo = upRoom - grow;
    } else if (downRoom < half) {
      lo = -downRoom;
      hi = grow - downRoom;
    }
    position.y += 0.5f * (lo + hi);
    height = requested;
    return true;
  }

  void applyHeight() {
    if (requested == height) return;
    if (!tryGrow()) return;
    // The sweeper and the world's object each hold the size, so both have to be updated.
    sweeper.setShape(def.radius, def.skinWidth, shapeHeight());
    place();
  }

  CollisionFlags move(Vec3 d, const HitCallback& onHit) {
    PhysicsWorld::Impl& wr = world();
    VL_CHECK(!moving, "a capsule cannot be moved from inside its own hit callback");
    VL_CHECK(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z), "capsule displacement must be finite");
    // Returns before anything is written, so a disabled capsule keeps the ground state and flags
    // of its last move.
    if (!wr.colliders[slot].enabled) return CollisionFlags::None;
    wr.syncBodyParts();

    Vec3 c = centre();
    carry(c);
    // Cleared only after carry has read it. The position is then stored before applyHeight, which
    // works from it and may shift it, so the centre is read again afterwards.
    teleported = false;
    position = c - def.center;
    applyHeight();
    c = centre();
    sweeper.depenetrate(c);

    Vec3 dh = flat(d);
    float dv = d.y, along = glm::length(dh);
    bool wasGrounded = grounded;
    float lift = 0.f, snap = 0.f;
    // Only a capsule that stood on ground and is not asked to rise gets these; in the air it
    // neither climbs steps nor is drawn down to the ground.
    if (wasGrounded && dv <= 0.f) {
      float slopeDrop = along * tanLimit;
      // With a 45 degree limit, a 0.2 m walk can rise 0.2 m, so a step offset of 0.3 decides; for
      // a 0.5 m walk the slope decides.
      if (along > kTiny) lift = std::max(def.stepOffset, slopeDrop) + 2.f * kContactOffset;
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not allow, when the step offset is smaller than the skin.
      snap = std::clamp(slopeDrop, def.skinWidth, std::max(def.stepOffset, def.skinWidth));
    }
    Attempt a = attempt(c, dh, dv, lift, snap);
    if (lift > 0.f && (a.rejected || a.sideBlocked)) {
      // Runs from the same start. It wins over a valid climb only by more than 0.1 mm of progress,
      // so near ties stay with the climb.
      Attempt flatTry = attempt(c, dh, dv, 0.f, snap);
      if (a.rejected || flatTry.sideProgress > a.sideProgress + 1e-4f) a = std::move(flatTry);
    }

    position = a.centre - def.center;
    flags = a.flags;
    grounded = a.below;
    onWalkable = a.below && a.walkable;
    groundNormal = a.below ? a.groundNormal : kUp;
    ground = a.groundSlot >= 0 ? wr.idOf(static_cast<std::uint32_t>(a.groundSlot)) : ColliderId{};
    // The pose that the next move's carry compares with to see whether the ground has moved.
    if (ground.valid()) groundTransform = wr.colliders[ground.index].object->getWorldTransform();
    place();

    // Copied to a local because flags goes with the mover if a handler destroys it; the hits being
    // looped over are local too.
    CollisionFlags result = flags;
    if (onHit && !a.hits.empty()) {
      // A hit handler may disable its object and so destroy this mover: the
      // token says whether there is still a mover to come back to.
      std::shared_ptr<bool> alive = alive_;
      moving = true;
      try {
        for (const CapsuleHit& h : a.hits) {
          onHit(h);
          if (!*alive) return result;
        }
      } catch (...) {
        // Without the reset, every later move would fail the check against moving inside a
        // callback.
        if (*alive) moving = false;
        throw;
      }
      moving = false;
    }
    return result;
  }

  // The flag is shared with a running move, whose own pointer keeps it readable after this object
  // is gone.
  ~Impl() override { *alive_ = false; }

  PhysicsWorld::Impl* w;
  CapsuleDef def;
  // The height in force, which differs from requested while there is no room to grow.
  float height;
  float requested;
  Vec3 position;
  CapsuleSweeper sweeper;
  std::uint32_t slot = 0;
  ColliderId id;
  float cosLimit = 0.7071f;
  float tanLimit = 1.f;
  bool grounded = false;
  bool onWalkable = false;
  Vec3 groundNormal = kUp;
  ColliderId ground;
  btTransform groundTransform = btTransform::getIdentity();
  CollisionFlags flags = CollisionFlags::None;
  bool teleported = false;
  bool moving = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

CapsuleMover::CapsuleMover(PhysicsWorld& world, const CapsuleDef& def) {
  VL_CHECK(def.radius > 0 && def.height > 0, "capsule radius and height must be above 0");
  VL_CHECK(def.stepOffset >= 0 && def.skinWidth >= 0, "step offset and skin width must not be negative");
  impl_ = std::make_unique<Impl>(*world.impl_, def);
  impl_->pub = &world;
}

CapsuleMover::~CapsuleMover() {
  // The pointer is null in a mover that was moved from, and w is null once the world has gone.
  if (impl_ && impl_->w) impl_->w->removeCapsule(impl_->slot);
}

CapsuleMover::CapsuleMover(CapsuleMover&&) noexcept = default;

// Written out because the default would drop the old Impl without freeing its collider slot, which
// ~CapsuleMover does and ~Impl does not.
CapsuleMover& CapsuleMover::operator=(CapsuleMover&& other) noexcept {
  if (this != &other) {
    if (impl_ && impl_->w) impl_->w->removeCapsule(impl_->slot);
    impl_ = std::move(other.impl_);
  }
  return *this;
}

CollisionFlags CapsuleMover::move(Vec3 displacement, const HitCallback& onHit) {
  return impl_->move(displacement, onHit);
}
bool CapsuleMover::isGrounded() const { return impl_->grounded; }
bool CapsuleMover::onWalkableGround() const { return impl_->onWalkable; }
Vec3 CapsuleMover::groundNormal() const { return impl_->groundNormal; }
ColliderId CapsuleMover::groundCollider() const { return impl_->ground; }
CollisionFlags CapsuleMover::collisionFlags() const { return impl_->flags; }
Vec3 CapsuleMover::position() const { return impl_->position; }

void CapsuleMover::setPosition(Vec3 position) {
  VL_CHECK(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z),
           "capsule position must be finite");
  // Called for its check alone: teleportTo returns early for an unchanged position and would not
  // notice that the world is gone.
  impl_->world();
  impl_->teleportTo(position);
}

float CapsuleMover::height() const { return impl_->height; }

void CapsuleMover::setHeight(float height) {
  VL_CHECK(std::isfinite(height) && height > 0, "capsule height must be above 0");
  impl_->world();
  // Kept even if it does not fit yet: height() then gives the old value until a move finds room,
  // while requestedHeight() gives this one.
  impl_->requested = height;
  impl_->applyHeight();
}

float CapsuleMover::requestedHeight() const { return impl_->requested; }
float CapsuleMover::radius() const { return impl_->def.radius; }
Vec3 CapsuleMover::center() const { return impl_->def.center; }
float CapsuleMover::slopeLimit() const { return impl_->def.slopeLimit; }
float CapsuleMover::stepOffset() const { return impl_->def.stepOffset; }
float CapsuleMover::skinWidth() const { return impl_->def.skinWidth; }
ColliderId CapsuleMover::collider() const { return impl_->id; }

}  // namespace vl
