#pragma once
// A level in code for the movement and look tests: a "ground" floor, the
// pause controller, the on-screen joystick, and the player rig (capsule,
// movement controller, movement sound source, animator) with its camera
// (look, field of view). Input is held by name and pressed for one frame.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "GameWorld.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl::test {

/// A clip with a length and no samples.
inline Asset<AudioClip> clip(const std::string& name, double seconds = 1.0) {
  return Asset<AudioClip>(std::const_pointer_cast<AudioClip>(AudioClip::withLength(name, seconds)), name);
}

struct RigOptions {
  /// The floor's top is at y = 0; no floor when false.
  bool floor = true;
  /// Where the player object stands (a default capsule rests at y ≈ 1.08).
  Vec3 start{0, 1.1f, 0};
  bool capsule = true;
  /// Offset of the capsule's centre from the player object.
  Vec3 capsuleCenter{0};
  /// Fields of the controller to set before it wakes.
  std::function<void(Pure_FPP_Controller&)> setup = nullptr;
};

struct PlayerRig {
  GameWorld w;
  Object* player = nullptr;
  Object* cameraObject = nullptr;
  Pure_FPP_Controller* ctl = nullptr;
  CharacterController* capsule = nullptr;
  AudioSource* sound = nullptr;
  Animator* animator = nullptr;
  Pure_FPP_Camera* look = nullptr;
  Camera* camera = nullptr;
  PauseController* pause = nullptr;
  VariableJoystick* stick = nullptr;
  UiTouchLookPad* pad = nullptr;

  explicit PlayerRig(const RigOptions& o = {}) {
    registerAnimationAssets(w.engine.assets());
    AudioListener::paused = false;
    if (o.floor) box("Floor", {0, -0.5f, 0}, {200, 1, 200}, "ground");

    Scene& s = *w.scene;
    s.beginBuild();
    Object* pauseObject = s.createObject("PauseController");
    pause = pauseObject->addComponent<PauseController>();
    Object* stickObject = s.createObject("Joystick");
    stick = stickObject->addComponent<VariableJoystick>();
    pad = stickObject->addComponent<UiTouchLookPad>();

    Object* container = s.createObject("PlayerContainer");
    container->setTag("PlayerContainer");
    player = s.createObject("Player", container);
    player->setTag("Player");
    player->setPosition(o.start);
    if (o.capsule) {
      capsule = player->addComponent<CharacterController>();
      capsule->center = o.capsuleCenter;
    }
    sound = player->addComponent<AudioSource>();
    sound->playOnAwake = false;
    Object* model = s.createObject("Model", player);
    animator = model->addComponent<Animator>();
    std::string error;
    animator->controller = w.engine.assets().load<AnimatorController>("animations/Player.animator.json", error);

    cameraObject = s.createObject("Camera", player);
    cameraObject->setTag("fppCamera");
    cameraObject->setLocalPosition({0, 0.8f, 0});
    camera = cameraObject->addComponent<Camera>();
    look = cameraObject->addComponent<Pure_FPP_Camera>();
    look->HorizontalRotatingTransform = player;
    look->VerticalRotatingTransform = cameraObject;

    ctl = player->addComponent<Pure_FPP_Controller>();
    ctl->CharacterCamera = camera;
    ctl->SoundSource = sound;
    ctl->pauseController = pause;
    ctl->variableJoystick = stick;
    look->PureFPPController = ctl;
    if (o.setup) o.setup(*ctl);
    s.endBuild({pauseObject, stickObject, container});
  }

  ~PlayerRig() { AudioListener::paused = false; }

  /// A static box collider; `rollDegrees` turns it about z (a ramp).
  Object* box(const std::string& name, Vec3 centre, Vec3 size, const std::string& tag = "Untagged",
              float rollDegrees = 0) {
    Scene& s = *w.scene;
    s.beginBuild();
    Object* o = s.createObject(name);
    o->setTag(tag);
    o->setPosition(centre);
    o->setEulerAngles({0, 0, rollDegrees});
    o->addComponent<BoxCollider>()->size = size;
    s.endBuild({o});
    return o;
  }

  /// A physics body with a box collider.
  Rigidbody* crate(Vec3 centre, bool kinematic, bool gravity = true, Vec3 size = Vec3(1)) {
    Scene& s = *w.scene;
    s.beginBuild();
    Object* o = s.createObject("Crate");
    o->setPosition(centre);
    auto* body = o->addComponent<Rigidbody>();
    body->isKinematic = kinematic;
    body->useGravity = gravity;
    o->addComponent<BoxCollider>()->size = size;
    s.endBuild({o});
    return body;
  }

  /// Holds (value) or releases (0) a named axis from now on.
  void axis(const std::string& name, float value) { axes[name] = value; }
  /// Holds a named button from the next frame on until released.
  void hold(const std::string& name, bool down) {
    if (down)
      held.insert(name);
    else
      held.erase(name);
  }

  /// One frame; `pressed` buttons go down in it (and up again in the next).
  void frame(std::initializer_list<std::string> pressed = {}) {
    w.beginInput();
    Input& in = w.input();
    for (const std::string& b : released) in.setPlatformButton(in.name(b), false);
    released.clear();
    for (auto& [name, v] : axes) in.setPlatformAxis(in.name(name), v);
    for (const std::string& b : held) in.setPlatformButton(in.name(b), true);
    for (const std::string& b : pressed) {
      in.setPlatformButton(in.name(b), true);
      if (!held.count(b)) released.insert(b);
    }
    w.step();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Frames until cond holds (at most limit); true when it did.
  bool until(const std::function<bool()>& cond, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      frame();
    }
    return cond();
  }

  bool grounded() const { return capsule->isGrounded(); }
  float y() const { return player->position().y; }

 private:
  std::map<std::string, float> axes;
  std::set<std::string> held, released;
};

}  // namespace vl::test
