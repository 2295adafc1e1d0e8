#pragma once
// The side game's player: a 2D body that slides left and right under a force,
// jumps once and must touch the "floor" before it jumps again, stays between
// x −8.5 and 8.5, and shows its health. When the health runs out the spawner
// stops (SpawnMega::isDead), the game-over object shows, and five seconds
// later the first scene of the scene list (index 0) loads.
//
// Controls: Left and Right Arrow held, Space pressed; a gamepad's d-pad or
// left stick and its south button; on a touch screen the on-screen buttons
// "Left", "Right" and "Jump".

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics2d/Rigidbody2D.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

class PlayerScript : public Component {
 public:
  /// The player's health, shared by the whole program; 100 at every start.
  static float Health;

  /// Shows "Health " and the health.
  Ref<UiText> healthText;
  /// Shown when the health runs out.
  Ref<Object> gameOver;

  /// Sideways force while a direction is held, newtons.
  static constexpr float kPush = 20.f;
  /// Upward speed of a jump, m/s.
  static constexpr float kJumpSpeed = 7.f;
  /// Highest sideways speed, m/s.
  static constexpr float kMaxSpeed = 10.f;
  /// The player stays within ±kEdge metres of x = 0.
  static constexpr float kEdge = 8.5f;
  /// Seconds of game time between running out of health and the reload.
  static constexpr float kReloadDelay = 5.f;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(Component& other) override { touched(other); }
  void onCollisionStay(Component& other) override { touched(other); }

  /// Clears SpawnMega::isDead and loads the scene at index 0 of the scene list.
  void reloadGame();

  bool canJump() const { return canJump_; }

  static void reflect(TypeBuilder<PlayerScript>& t);

 private:
  void touched(Component& other);
  bool held(Key key, PadButton pad, InputName screen, float stickSign) const;

  Rigidbody2D* rigid_ = nullptr;
  bool canJump_ = true;
  /// A jump was made since the last physics step.
  bool jumped_ = false;
  /// This step's contacts were measured before the jump lifted the body off.
  bool staleContacts_ = false;
  /// The first reload has run: the later ones scheduled meanwhile are dropped
  /// and no more are scheduled.
  bool reloaded_ = false;
  InputName left_, right_, jump_;
};

}  // namespace vl
