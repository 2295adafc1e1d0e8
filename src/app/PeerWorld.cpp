/*
 * Fills a scene with a set physics and drawing workload when it wakes. PeerWorld::awake() sets up
 * the physics system first, then creates the floor, the spinners, the crates, the runner and the
 * trigger volumes from its fields. After that the small components here do the work by themselves:
 * spinners turn in update(), the runner moves in fixedUpdate(), and volumes count the entries that
 * the physics reports.
 */
#include "PeerWorld.hpp"

#include <cmath>

#include "platform/app_services/Random.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace vl {

namespace {

// Used for both the runner's path and the ring of volumes, so the capsule meets them. At 8 units
// per second the angle grows by 8 / 20 = 0.4 radians per second, a lap in about 15.7 s.
constexpr float kCircleRadius = 20;
constexpr float kRunSpeed = 8;
constexpr float kGravity = 20;

class PeerSpinner : public Component {
 public:
  float speed = 1;  // radians per second
  void update() override { object().rotate({0, 1, 0}, glm::degrees(speed * time().deltaTime())); }
  static void reflect(TypeBuilder<PeerSpinner>& t) { t.field("speed", &PeerSpinner::speed); }
};

// Runs its capsule round the circle every physics step, falling with gravity 20.
class PeerRunner : public Component {
 public:
  float angle = 0, fall = 0;
  void fixedUpdate() override {
    auto* cc = getComponent<CharacterController>();
    const float dt = time().fixedDeltaTime();
    angle += kRunSpeed / kCircleRadius * dt;
    Vec3 p = object().position();
    Vec3 target(kCircleRadius * std::cos(angle), p.y, kCircleRadius * std::sin(angle));
    // Zeroed on the ground, so that falling speed does not build up while it runs. The move below
    // still adds one step of gravity, which keeps pushing the capsule against the floor: with a
    // step of 0.02 s, 20 * 0.02 * 0.02 = 0.008 down.
    fall = cc->isGrounded() ? 0.f : fall + kGravity * dt;
    cc->move(target - p + Vec3(0, -(fall + kGravity * dt) * dt, 0));
  }
  static void reflect(TypeBuilder<PeerRunner>& t) { t.state("angle", &PeerRunner::angle); }
};

class PeerEntryCounter : public Component {
 public:
  int entries = 0;
  void onTriggerEnter(Component&) override { ++entries; }
  static void reflect(TypeBuilder<PeerEntryCounter>& t) { t.state("entries", &PeerEntryCounter::entries); }
};

// A box of that size, drawn plain in a colour so the window shows the workload.
Object* box(Scene& s, const std::string& name, Vec3 pos, Vec3 size, Color color) {
  // Built, so the renderer wakes with its colour and shares one material
  // with its kind: the boxes still batch.
  s.beginBuild();
  Object* o = s.createObject(name);
  o->setPosition(pos);
  o->setLocalScale(size);
  o->addComponent<MeshRenderer>()->color = color;
  s.endBuild({o});
  return o;
}

}  // namespace

void PeerWorld::reflect(TypeBuilder<PeerWorld>& t) {
  t.field("spinners", &PeerWorld::spinners)
      .field("boxes", &PeerWorld::boxes)
      .field("volumes", &PeerWorld::volumes)
      .field("sleeping", &PeerWorld::sleeping)
      .field("jitter", &PeerWorld::jitter)
      .range(Range::atLeast(0))
      .field("boxGravity", &PeerWorld::boxGravity)
      .field("seed", &PeerWorld::seed);
}

void PeerWorld::awake() {
  Scene& s = scene();
  // These settings are static, shared by the whole process. They are changed just around the call
  // that fetches this scene's physics system and then put back, so this world's values do not
  // carry over to later scenes.
  PhysicsSystem::allowSleeping = sleeping;
  PhysicsSystem::defaultGravity = {0, -boxGravity, 0};
  s.system<PhysicsSystem>();
  PhysicsSystem::allowSleeping = true;
  PhysicsSystem::defaultGravity = {0, -9.81f, 0};

  box(s, "Floor", {0, -0.5f, 0}, {120, 1, 120}, {0.55f, 0.58f, 0.5f, 1.f})->addComponent<BoxCollider>();

  Random fallback(1);
  Random& random = s.engine() ? s.engine()->random() : fallback;
  const int n = std::max(spinners, 0);
  for (int i = 0; i < n; ++i) {
    // Spreads the spinners evenly by area over a ring from radius 30 to 55 (30 squared is 900, 55
    // squared is 900 + 2125), outside the runner's circle and within the floor's half width of 60.
    float r = std::sqrt(900.f + 2125.f * (float(i) + 0.5f) / float(n));
    float a = float(i) * 2.39996f;
    Object* o = box(s, "Spinner", {r * std::cos(a), 0.6f, r * std::sin(a)}, {2, 0.5f, 0.3f}, {0.3f, 0.5f, 0.9f, 1.f});
    o->addComponent<PeerSpinner>()->speed = random.range(0.5f, 2.0f);
  }

  const int m = std::max(boxes, 0);
  // Side of a square layer, chosen for at most five layers: 500 crates give sqrt(100) = 10, so 100
  // a layer. With no crates it is 0, but then the loop that divides by it does not run.
  const int columns = int(std::ceil(std::sqrt(float(m) / 5.f)));
  // The crates have a generator of their own, so the number of spinners does not shift their
  // offsets.
  Random tumble{std::uint64_t(seed)};
  for (int i = 0; i < m; ++i) {
    int layer = i / (columns * columns), cell = i % (columns * columns);
    float x = (float(cell % columns) - float(columns - 1) / 2) * 1.6f;
    float z = (float(cell / columns) - float(columns - 1) / 2) * 1.6f;
    Vec3 at(x, 3.f + 2.f * float(layer), z);
    Vec3 turn(0);  // degrees
    if (jitter > 0) {
      at += Vec3(tumble.range(-jitter, jitter), tumble.range(0.f, jitter), tumble.range(-jitter, jitter));
      turn = Vec3(tumble.range(0.f, 360.f), tumble.range(0.f, 360.f), tumble.range(0.f, 360.f));
    }
    Object* o = box(s, "Crate", at, {1, 1, 1}, {0.75f, 0.5f, 0.3f, 1.f});
    if (jitter > 0) o->setEulerAngles(turn);
    o->addComponent<BoxCollider>();
    o->addComponent<Rigidbody>();
  }

  s.beginBuild();
  Object* runner = s.createObject("Runner");
  runner->setTag("Player");
  runner->setPosition({kCircleRadius, 0.9f + 0.08f, 0});
  auto* cc = runner->addComponent<CharacterController>();
  cc->radius = 0.4f;
  cc->height = 1.8f;
  runner->addComponent<PeerRunner>();
  auto* look = runner->addComponent<MeshRenderer>();
  look->shape = "capsule";
  look->color = {0.9f, 0.85f, 0.2f, 1.f};
  s.endBuild({runner});

  const int k = std::max(volumes, 0);
  for (int i = 0; i < k; ++i) {
    float a = 6.2831853f * float(i) / float(std::max(k, 1));
    Object* o = s.createObject("Volume");
    o->setPosition({kCircleRadius * std::cos(a), 1, kCircleRadius * std::sin(a)});
    o->setLocalScale({1, 2, 1});
    auto* c = o->addComponent<BoxCollider>();
    c->setTrigger(true);
    o->addComponent<PeerEntryCounter>();
  }
}

void registerPeerWorldComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<PeerWorld>("PeerWorld");
  r.add<PeerSpinner>("PeerSpinner");
  r.add<PeerRunner>("PeerRunner");
  r.add<PeerEntryCounter>("PeerEntryCounter");
}

}  // namespace vl
