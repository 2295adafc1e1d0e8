#pragma once
// The 3D physics of one scene: a world of the scene's colliders, bodies and
// character capsules, stepped on the fixed step, with trigger reports handed
// to the components of both objects and queries for the game.

#include <optional>
#include <set>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/physics3d/PhysicsWorld.hpp"

namespace vl {

class Collider;
class Rigidbody;
class CharacterController;

/// A ray-cast hit as game code sees it.
struct RaycastHit {
  Component* collider = nullptr;  ///< the Collider or CharacterController hit
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

/// Layers the queries look at unless told otherwise: all but layer 2, the
/// usual "ignore ray casts" layer.
inline constexpr std::uint32_t kDefaultQueryMask = ~(1u << 2);

/// Colliders or bodies in the order they joined. Leaving costs no search: the
/// place is emptied and the list closed up before its next walk.
template <class T>
class JoinedList {
 public:
  void add(T& item) {
    item.joined_ = items_.size() + 1;
    items_.push_back(&item);
  }
  void remove(T& item) {
    items_[item.joined_ - 1] = nullptr;
    item.joined_ = 0;
    holes_ = true;
  }
  /// Every member, in order (nulls for members that left during the walk).
  const std::vector<T*>& walk() {
    if (holes_) {
      std::erase(items_, nullptr);
      for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->joined_ = i + 1;
      holes_ = false;
    }
    return items_;
  }

 private:
  std::vector<T*> items_;
  bool holes_ = false;
};

class PhysicsSystem : public SceneSystem {
 public:
  explicit PhysicsSystem(Scene& scene);
  ~PhysicsSystem() override;

  PhysicsWorld& world() { return world_; }

  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t mask = kDefaultQueryMask);
  /// Every collider component that overlaps the sphere.
  std::vector<Component*> overlapSphere(Vec3 centre, float radius, std::uint32_t mask = kDefaultQueryMask);
  /// Takes every placement code has set at once (before a query after a
  /// teleport): moved colliders and bodies, and character capsules whose
  /// object code or a moving parent has put somewhere else.
  void syncTransforms();

  /// Whether queries see trigger volumes; one setting for every scene, off by default.
  static bool queriesHitTriggers;
  /// Gravity of new scenes' worlds.
  static Vec3 defaultGravity;
  /// Whether resting bodies of new scenes' worlds may fall asleep.
  static bool allowSleeping;

  void fixedStep(float dt) override;

  /// The component a world user value stands for (null once it is gone).
  static Component* componentOf(std::uint64_t user);
  static std::uint64_t userOf(const Component& c);
  /// A collider or capsule is being disabled or destroyed: the volumes it is
  /// in (and it, if it is a volume) get their exit report now, while it exists.
  void leaving(const Component& c);

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  void add(CharacterController& c) { capsules_.push_back(&c); }
  void remove(CharacterController& c) { std::erase(capsules_, &c); }
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  /// The colliders and bodies of the objects that moved since the last sync,
  /// each in the order of its list (kept only while the sync runs).
  void gatherMoved();
  void dispatchTriggers();
  static void deliver(Component* to, Component* other, TriggerPhase phase);
  static void deliverPair(std::uint64_t triggerUser, std::uint64_t otherUser, TriggerPhase phase);

  PhysicsWorld world_;
  JoinedList<Collider> colliders_;
  JoinedList<Rigidbody> bodies_;
  std::vector<CharacterController*> capsules_;
  std::vector<Object*> moved_;
  std::vector<Collider*> movedColliders_;
  std::vector<Rigidbody*> movedBodies_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> overlapping_;  // (trigger, other) users
};

}  // namespace vl
