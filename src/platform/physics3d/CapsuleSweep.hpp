#pragma once
// Continuous sweeps and penetration recovery for the character capsule. The
// swept shape is the capsule grown by its skin width, so a sweep that stops at
// contact leaves the real capsule one skin width away from the geometry.

#include "platform/physics3d/WorldInternals.hpp"

namespace vl {

/// Gap a sweep leaves between the grown capsule and what it hit, measured
/// along the surface normal. Keeps the next sweep from starting in contact.
inline constexpr float kContactOffset = 0.004f;

/// Result of one sweep.
struct SweepResult {
  /// Whether something stopped the sweep.
  bool hit = false;
  /// How far the capsule may go: the whole distance, or up to the contact less the offset.
  float travel = 0.f;
  /// Contact normal, from the collider towards the capsule.
  Vec3 normal{0.f, 1.f, 0.f};
  /// World contact point.
  Vec3 point{0.f};
  /// Collider slot hit.
  std::uint32_t slot = 0;
};

/// Sweeps a capsule (grown by the skin) through a world, skipping itself and triggers.
class CapsuleSweeper {
 public:
  CapsuleSweeper(PhysicsWorld::Impl& world, std::uint32_t layer, std::uint32_t mask);
  /// The capsule's own collider slot, which sweeps pass through.
  void setSelf(std::uint32_t slot) { self_ = slot; }
  /// Sets the capsule swept: the real one's radius and total height, grown by skin all round.
  void setShape(float radius, float skin, float height);
  /// Moves the capsule centred at from along unit dir for distance, stopping at
  /// the first surface it moves into (surfaces it moves along or away from are
  /// passed). ignoreSlot is skipped as well (negative: none).
  SweepResult sweep(Vec3 from, Vec3 dir, float distance, int ignoreSlot = -1) const;
  /// Pushes the centre out of static and code-moved colliders it overlaps
  /// (bodies do not push the capsule). True when it moved.
  bool depenetrate(Vec3& centre);

 private:
  PhysicsWorld::Impl& world_;
  std::uint32_t self_ = 0;
  std::uint32_t layer_;
  std::uint32_t mask_;
  std::unique_ptr<btCapsuleShape> shape_;
  btCollisionObject probe_;
};

}  // namespace vl
