#pragma once
// Death and respawn. A hazard calls Die(): movement stops, the camera shakes
// for 1.2 s and the death notice shows. 1.4 s later the player is put back at
// the current checkpoint with start speeds, the respawn notice shows, and the
// hazards ignore the player for a further 0.3 s. A counter kept in the
// preference store under "freeLiveAdvertising" decides at which respawns the
// static PlayerDead event is raised. All times are scaled game time.
//
//   state                 isPlayerDie  isLiveActive  movement  ends
//   alive, first life     false        false         on        Die()
//   dead                  true         false         off       1.4 s later: respawn
//   respawned, protected  true         true          on        0.3 s later
//   alive                 false        true          on        Die()

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

class CameraShake;
class GameMode_statistics;
class Checkpoints;
class NoticeController;
class Pure_FPP_Controller;

/// A subscriber of PlayerHealth::PlayerDead: no arguments, no result.
using DeadEvent = std::function<void()>;

/// The subscribers of a DeadEvent, called in the order they were added.
/// A component that subscribes passes itself as the owner: once it is gone its
/// callback is dropped instead of being called. Subscribers added or removed
/// while the event is raised take effect from the next raise.
class DeadEventList {
 public:
  /// Identifies one subscription for remove().
  using Token = std::uint64_t;

  /// Adds a callback that lives until it is removed.
  Token add(DeadEvent callback);
  /// Adds a callback that lives until it is removed or its owner is gone.
  Token add(Component& owner, DeadEvent callback);
  /// Removes one subscription; false when it is not there (any more).
  bool remove(Token token);
  /// Number of live subscriptions.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  /// Calls every live subscriber once, in the order of subscription.
  void raise();
  /// Drops every subscription.
  void clear() { subscribers_.clear(); }

 private:
  struct Subscriber {
    Token token;
    DeadEvent callback;
    bool owned;
    Ref<Component> owner;
  };
  std::vector<Subscriber> subscribers_;
  Token next_ = 1;
};

class PlayerHealth : public Component {
 public:
  /// True from Die() until 0.3 s after the respawn; hazards kill only while it is false. Default false.
  bool isPlayerDie = false;
  /// The camera-shake component on the first-person camera; scene, required.
  Ref<CameraShake> ShakeCam;
  /// The in-level notices; scene (a rig without them dies and comes back unseen).
  Ref<NoticeController> myNoticeController;
  /// False from Die(), true from the respawn on; false until the first respawn of the scene.
  bool isLiveActive = false;
  /// The invincibility assist: while true, Die() does nothing. Default false.
  bool invincible = false;

  /// Raised at a respawn when the free lives have run out ("freeLiveAdvertising" ≤ 0).
  static DeadEventList PlayerDead;

  /// Kills the player. Hazards call it only while isPlayerDie is false; a call
  /// while the player is dead or still protected does nothing.
  void Die();

  void awake() override;
  void start() override;

  static void reflect(TypeBuilder<PlayerHealth>& t);

 private:
  void GetRestartButton();
  void Live();
  void isDieFalse();
  void SetOriginalPlayerContainerTransform();

  Ref<Pure_FPP_Controller> FPPcontroller;
  Ref<vl::Checkpoints> Checkpoints;
  Ref<Object> PlayerContainer;
  Vec3 originalPosition{0};
  Quat originalRotation{1, 0, 0, 0};
  Vec3 originalScale{1};
  int freeLive = 0;
  // A rig that misses a part it cannot die and come back without (logged at start) never dies.
  bool incomplete_ = false;
  Ref<GameMode_statistics> statistics_;  // the level's statistics, if it has one
};

}  // namespace vl
