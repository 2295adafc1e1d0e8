/*
 * Runs the player's death and return. Die() freezes the player, starts the shake and schedules
 * GetRestartButton(), which counts down the free lives, puts the rig back at the current
 * checkpoint and calls Live(). Live() gives control back and schedules isDieFalse(), which makes
 * the player mortal again. The isPlayerDie flag spans the whole cycle and keeps a second death
 * out. PlayerDead tells its subscribers when a death finds no free life left.
 */
#include "player/PlayerHealth.hpp"

#include <algorithm>
#include <string>

#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/NoticeController.hpp"
#include "levelflow/PrefKeys.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/CameraShake.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "player/Checkpoints.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

namespace {
constexpr float kShakeSeconds = 1.2f;
constexpr double kRespawnDelay = 1.4;
// Counted from the respawn, so the next death is possible about 1.4 + 0.3 = 1.7 seconds after the
// last one.
constexpr double kProtectedSeconds = 0.3;
}  // namespace

// Static, so the list outlives any one player or scene. Subscriptions with an owner lapse once the
// owner is gone; the others stay until remove() is called.
DeadEventList PlayerHealth::PlayerDead;

DeadEventList::Token DeadEventList::add(DeadEvent callback) {
  subscribers_.push_back({next_, std::move(callback), false, nullptr});
  return next_++;
}

DeadEventList::Token DeadEventList::add(Component& owner, DeadEvent callback) {
  subscribers_.push_back({next_, std::move(callback), true, Ref<Component>(&owner)});
  return next_++;
}

bool DeadEventList::remove(Token token) {
  return std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; }) > 0;
}

// Counts past subscribers whose owner is gone, since they stay in the list until the next raise().
std::size_t DeadEventList::size() const {
  std::size_t n = 0;
  for (const Subscriber& s : subscribers_)
    if (!s.owned || s.owner) ++n;
  return n;
}

void DeadEventList::raise() {
  std::erase_if(subscribers_, [](const Subscriber& s) { return s.owned && !s.owner; });
  // A subscriber may add or remove subscriptions (its own included) while it
  // runs: walk a copy, and skip those removed or gone meanwhile.
  std::vector<Subscriber> snapshot = subscribers_;
  // A subscriber added during this walk is not in the copy, so it first runs at the next raise().
  for (Subscriber& s : snapshot) {
    bool present = std::any_of(subscribers_.begin(), subscribers_.end(),
                               [&](const Subscriber& live) { return live.token == s.token; });
    if (!present || (s.owned && !s.owner)) continue;
    s.callback();
  }
}

void PlayerHealth::awake() {
  FPPcontroller = getComponent<Pure_FPP_Controller>();
  Checkpoints = getComponent<vl::Checkpoints>();
  PlayerContainer = scene().findWithTag("PlayerContainer");
  // This pose, taken before play moves the container, is the one every respawn restores.
  if (Object* container = PlayerContainer.get()) {
    originalPosition = container->position();
    originalRotation = container->rotation();
    originalScale = container->localScale();
  }
}

void PlayerHealth::start() {
  freeLive = engine().prefs().getInt(prefkey::freeLiveAdvertising);
  isPlayerDie = false;
  // Must come before ShakeCam is used below. When it fails, Die() does nothing, so the code after
  // a death can rely on the required parts.
  incomplete_ = !sceneValuesSound(*this);
  if (incomplete_) return;
  ShakeCam->setEnabled(false);
  statistics_ = scene().findComponent<GameMode_statistics>();
}

void PlayerHealth::Die() {
  // A second death while dead or protected would schedule a second respawn
  // and count a life twice.
  // A rig that lacks a part (told when it started) does not die at all
  // rather than half way, frozen for good.
  if (isPlayerDie || invincible || incomplete_ || faulted()) return;
  Pure_FPP_Controller& controller = *FPPcontroller;
  CameraShake& shake = *ShakeCam;
  isLiveActive = false;
  log().info("die");
  isPlayerDie = true;
  controller.isPlayerCanMove = false;
  // The model's state machine and the notices are what the player sees of
  // a death; a rig without them still dies and comes back.
  if (Animator* model = controller.anim.get()) model->setBool("isDie", true);
  shake.setEnabled(true);
  shake.shakeDuration = kShakeSeconds;
  // The name matches the op registered in reflect().
  invoke("GetRestartButton", kRespawnDelay);
  if (NoticeController* notices = myNoticeController.get()) notices->PlayNotice_Death();
  // The level's "die" mode counts every death.
  if (GameMode_statistics* stats = statistics_.get()) stats->SetCounterDead();
}

void PlayerHealth::GetRestartButton() {
  log().info("freeLive is = " + std::to_string(freeLive));
  PrefStore& prefs = engine().prefs();
  // Starting from 0, a death stores 2 and raises PlayerDead; the next two bring the count to 1 and
  // then 0 without raising it, so every third death does. The count is kept in the preferences and
  // carries on in later scenes.
  if (freeLive <= 0) {
    freeLive = 2;
    prefs.setInt(prefkey::freeLiveAdvertising, freeLive);
    // Saved before the event, so subscribers already find the new count in the preferences.
    prefs.save();
    PlayerDead.raise();
  } else {
    freeLive = freeLive - 1;
    prefs.setInt(prefkey::freeLiveAdvertising, freeLive);
    prefs.save();
  }
  // The container goes back first: if the player hangs below it, moving it after the checkpoint
  // placement could carry the player off the spawn point.
  SetOriginalPlayerContainerTransform();
  Checkpoints->GetCurrentCheckpoint();
  Live();
}

void PlayerHealth::Live() {
  isLiveActive = true;
  // Repeated because Live() is also an op that can be called by itself; after GetRestartButton()
  // it sets the same pose again.
  SetOriginalPlayerContainerTransform();
  Pure_FPP_Controller& c = *FPPcontroller;
  c.isPlayerCanMove = true;
  if (Animator* model = c.anim.get()) model->setBool("isDie", false);
  c.isCrouchRepeat = false;
  // A death may come while these speeds are changed, so each goes back to its starting value.
  c.MoveSpeed = c.startMoveSpeed;
  c.CrouchSpeed = c.startCrouchSpeed;
  c.JumpSpeed = c.startJumpSpeed;
  ShakeCam->ResetPosition();
  ShakeCam->setEnabled(false);
  // The player can already move, but isPlayerDie stays true until this fires, so Die() ignores
  // hits right after the respawn.
  invoke("isDieFalse", kProtectedSeconds);
  if (NoticeController* notices = myNoticeController.get()) notices->startRoutine("PlayNotice_Respawn");
}

void PlayerHealth::isDieFalse() { isPlayerDie = false; }

void PlayerHealth::SetOriginalPlayerContainerTransform() {
  Object& container = *PlayerContainer;
  container.setPosition(originalPosition);
  container.setRotation(originalRotation);
  container.setLocalScale(originalScale);
}

void PlayerHealth::reflect(TypeBuilder<PlayerHealth>& t) {
  t.needs<Pure_FPP_Controller>()
      .needs<vl::Checkpoints>()
      .needsTagged("PlayerContainer")
      .state("FPPcontroller", &PlayerHealth::FPPcontroller)
      .state("Checkpoints", &PlayerHealth::Checkpoints)
      .state("PlayerContainer", &PlayerHealth::PlayerContainer)
      .field("isPlayerDie", &PlayerHealth::isPlayerDie)
      .state("originalPosition", &PlayerHealth::originalPosition)
      .state("originalRotation", &PlayerHealth::originalRotation)
      .state("originalScale", &PlayerHealth::originalScale)
      .field("ShakeCam", &PlayerHealth::ShakeCam)
      .required()
      .field("myNoticeController", &PlayerHealth::myNoticeController)
      .field("isLiveActive", &PlayerHealth::isLiveActive)
      .state("invincible", &PlayerHealth::invincible)
      .state("freeLive", &PlayerHealth::freeLive)
      .op("Die", &PlayerHealth::Die)
      .op("GetRestartButton", &PlayerHealth::GetRestartButton)
      .op("Live", &PlayerHealth::Live)
      .op("isDieFalse", &PlayerHealth::isDieFalse)
      .op("SetOriginalPlayerContainerTransform", &PlayerHealth::SetOriginalPlayerContainerTransform);
}

}  // namespace vl
