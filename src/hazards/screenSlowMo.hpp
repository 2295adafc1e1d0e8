#pragma once
// A whole scene in slow motion: while the component is enabled, every frame
// puts game time at slowdownFactor (the fixed step following) and the player's
// gravity at 0.3. No sounds, no camera effect, no pause or death handling.
// Leaving its volume ends slow motion until the next frame puts it back;
// disabling or hiding it ends it for good (time scale 1, gravity 0.8).

#include "platform/core/Registry.hpp"

namespace vl {

class PauseController;
class PlayerHealth;
class Pure_FPP_Controller;

class screenSlowMo : public Component {
 public:
  /// Time scale while slow; default 0.05.
  float slowdownFactor = 0.05f;
  /// The player's movement controller; its Gravity is written; scene, required.
  Ref<Pure_FPP_Controller> PlayerController;
  /// Not consulted (kept so scenes can name it as for the full zone).
  Ref<PauseController> gamePause;
  /// Not consulted (kept so scenes can name it as for the full zone).
  Ref<PlayerHealth> playerHealth;

  /// Gravity 0.3 and time scale slowdownFactor.
  void DoSlowmotion();
  /// Gravity 0.8 and time scale 1.
  void StopSlowmotion();

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onTriggerExit(Component& other) override;

  static void reflect(TypeBuilder<screenSlowMo>& t);

 private:
  /// Controller gravity written when slow motion ends; fixed.
  float game_gravity = 0.8f;
  /// Controller gravity written when slow motion starts; fixed.
  float slowmo_gravity = 0.3f;
  bool playerSlow = false;
  bool isOnce = false;
  bool sound_ = false;
};

}  // namespace vl
