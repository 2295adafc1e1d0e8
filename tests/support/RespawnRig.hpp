#pragma once
// A level's player rig for the death, respawn and checkpoint tests: the
// container with the player (capsule, movement, health, checkpoints, model
// with its state machine), the first-person camera with its look and shake,
// a start point under a turned parent, the four notice canvases, a floor, and
// whatever checkpoint volumes and traps a test adds. Frames are 0.02 s, one
// physics step each.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ExpectVec.hpp"
#include "GameWorld.hpp"
#include "hazards/TrapTrigger.hpp"
#include "levelflow/NoticeController.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/packages/CameraShake.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/Camera.hpp"
#include "player/CheckpointTrigger.hpp"
#include "player/Checkpoints.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl::test {

inline void registerRespawnTestTypes() { registerAllComponents(); }

/// A private field of a component, read the way the dump reads it.
template <class T>
T stateOf(const Component& c, const std::string& name) {
  const FieldInfo* f = c.type().field(name);
  EXPECT_NE(f, nullptr) << c.type().name << " has no field " << name;
  if (!f) return T{};
  const Value v = f->get(c);
  return v.template as<T>();
}

/// Euler angles compared as rotations (0 and 360 are the same angle).
inline void expectSameFacing(Vec3 got, Vec3 want) {
  const float d = glm::abs(glm::dot(quatFromEuler(got), quatFromEuler(want)));
  EXPECT_NEAR(d, 1.f, 1e-5f) << "angles (" << got.x << ", " << got.y << ", " << got.z << ") instead of (" << want.x
                             << ", " << want.y << ", " << want.z << ")";
}

struct RespawnRig {
  /// Called between beginBuild and endBuild to add a test's own objects.
  using Extra = std::function<void(RespawnRig&)>;

  static constexpr double kDt = 0.02;
  static inline const Vec3 kStartFacing{10, 90, 20};
  static inline const Vec3 kStartPosition{2, 1.2f, 3};

  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;

  Object* container = nullptr;
  Object* player = nullptr;
  Object* camera = nullptr;
  Object* startParent = nullptr;
  Object* start = nullptr;
  Object* deathCanvas = nullptr;
  Object* respawnCanvas = nullptr;
  Object* checkpointCanvas = nullptr;
  Object* levelEndCanvas = nullptr;

  CharacterController* capsule = nullptr;
  Pure_FPP_Controller* controller = nullptr;
  PlayerHealth* health = nullptr;
  Checkpoints* checkpoints = nullptr;
  Animator* animator = nullptr;
  Pure_FPP_Camera* look = nullptr;
  CameraShake* shake = nullptr;
  NoticeController* notices = nullptr;

  /// dataDir empty: preferences in memory. storedFreeLive: the value of
  /// "freeLiveAdvertising" before the level starts (none: absent).
  explicit RespawnRig(const Extra& extra = {}, std::optional<int> storedFreeLive = 1,
                      const std::filesystem::path& dataDir = {}) {
    registerRespawnTestTypes();
    EngineDef def = GameWorld::def();
    if (!dataDir.empty()) {
      def.memoryPrefs = false;
      def.dataDir = dataDir;
    }
    engine = std::make_unique<Engine>(def);
    registerAnimationAssets(engine->assets());
    if (storedFreeLive) engine->prefs().setInt("freeLiveAdvertising", *storedFreeLive);
    scene = &engine->scenes().replaceWithEmpty("Level");
    build(extra);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->input().beginFrame(engine->time().frameCount(), float(kDt));
      engine->frame(kDt);
    }
  }
  /// Runs frames for that many seconds of real time.
  void run(double seconds) { frames(int(seconds / kDt + 0.5)); }
  /// Runs frames until pred holds (at most max); returns the frames run, or -1.
  int framesUntil(const std::function<bool()>& pred, int max = 500) {
    for (int i = 1; i <= max; ++i) {
      frames(1);
      if (pred()) return i;
    }
    return -1;
  }

  Log& log() { return engine->log(); }
  PrefStore& prefs() { return engine->prefs(); }
  void setTimeScale(float s) {
    engine->time().setTimeScale(s);
    engine->time().setFixedDeltaTime(s * 0.02f);
  }

  /// A spawn object under a parent turned to `facing`, with a checkpoint volume on it.
  Object* addCheckpoint(const std::string& name, Vec3 at, Vec3 facing) {
    Object* parent = scene->createObject(name + "Parent");
    parent->setPosition(at);
    parent->setEulerAngles(facing);
    Object* volume = scene->createObject(name, parent);
    volume->setPosition(at);
    auto* box = volume->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(2);
    volume->addComponent<CheckpointTrigger>()->myNoticeController = notices;
    return volume;
  }

  Object* addTrap(const std::string& name, Vec3 at) {
    Object* trap = scene->createObject(name);
    trap->setPosition(at);
    auto* box = trap->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(2);
    trap->addComponent<TrapTrigger>();
    return trap;
  }

  /// Puts the player at a place; the capsule follows at its next move, the
  /// physics step after it reports what it entered.
  void teleport(Vec3 at) {
    player->setPosition(at);
    frames(1);
  }

 private:
  void build(const Extra& extra) {
    scene->beginBuild();
    Object* floor = scene->createObject("Floor");
    floor->setTag("ground");
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = Vec3(400, 1, 400);

    Object* canvases = scene->createObject("Notices");
    notices = canvases->addComponent<NoticeController>();
    levelEndCanvas = scene->createObject("LevelEnd", canvases);
    checkpointCanvas = scene->createObject("Checkpoint", canvases);
    deathCanvas = scene->createObject("Death", canvases);
    respawnCanvas = scene->createObject("Respawn", canvases);
    notices->Notice_LevelEndCanvas = levelEndCanvas;
    notices->Notice_CheckpointCanvas = checkpointCanvas;
    notices->Notice_DeathCanvas = deathCanvas;
    notices->Notice_RespawnCanvas = respawnCanvas;

    startParent = scene->createObject("StartParent");
    startParent->setPosition(kStartPosition);
    startParent->setEulerAngles(kStartFacing);
    start = scene->createObject("StartPosition", startParent);
    start->setTag("StartPosition");

    container = scene->createObject("PlayerContainer");
    container->setTag("PlayerContainer");
    player = scene->createObject("Player", container);
    player->setTag("Player");
    player->setPosition({0, 1, 0});
    capsule = player->addComponent<CharacterController>();
    controller = player->addComponent<Pure_FPP_Controller>();
    health = player->addComponent<PlayerHealth>();
    checkpoints = player->addComponent<Checkpoints>();
    Object* model = scene->createObject("Model", player);
    animator = model->addComponent<Animator>();
    std::string error;
    animator->controller = engine->assets().load<AnimatorController>("animations/Player.animator.json", error);
    EXPECT_TRUE(animator->controller) << error;

    camera = scene->createObject("Camera", player);
    camera->setTag("fppCamera");
    camera->setLocalPosition({0, 0.8f, 0});
    auto* cam = camera->addComponent<Camera>();
    look = camera->addComponent<Pure_FPP_Camera>();
    look->HorizontalRotatingTransform = player;
    look->VerticalRotatingTransform = camera;
    look->PureFPPController = controller;
    shake = camera->addComponent<CameraShake>();

    controller->CharacterCamera = cam;
    health->ShakeCam = shake;
    health->myNoticeController = notices;

    if (extra) extra(*this);
    std::vector<Object*> roots = scene->roots();
    scene->endBuild(roots);
  }
};

}  // namespace vl::test
