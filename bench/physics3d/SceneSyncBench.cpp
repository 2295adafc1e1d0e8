// What the scene's physics adds around Bullet on a fixed step: placements
// of the scene's objects taken into the world before the step, and the
// bodies' placements written back after it. Each frame here is one scene
// frame of one 0.02 s step.
//
// Goals: static colliders and sleeping bodies cost nothing per step (the
// frame grows with what moves); 500 boxes all asleep step in under 0.1 ms.
// BM_BulletSleeping500 is Bullet's own cost for the same pile, with nothing
// of ours around it.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../levels/CpuClock.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Physics3DComponents.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace {

using namespace vl;

// Walks its capsule round a circle every fixed step, pressed down like the player.
class BenchWalker : public Component {
 public:
  float angle = 0;
  void fixedUpdate() override {
    angle += 0.02f;
    getComponent<CharacterController>()->move(Vec3(std::cos(angle), -0.5f, std::sin(angle)) * 0.1f);
  }
};

struct PhysicsScene {
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "bench"};

  PhysicsScene() {
    static bool registered = [] {
      registerPhysics3DComponents();
      TypeRegistry::instance().add<BenchWalker>("BenchWalker");
      return true;
    }();
    (void)registered;
    log.setEcho(false);
  }
  Object* box(const std::string& name, Vec3 at, Vec3 size, Object* parent = nullptr) {
    Object* o = scene.createObject(name, parent);
    o->setPosition(at);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  Object* crate(Vec3 at) {
    Object* o = box("Crate", at, Vec3(1));
    o->addComponent<Rigidbody>();
    return o;
  }
  void walker(Vec3 at) {
    scene.beginBuild();
    Object* o = scene.createObject("Walker");
    o->setPosition(at);
    o->addComponent<CharacterController>();
    o->addComponent<BenchWalker>();
    scene.endBuild({o});
  }
  void frame() { scene.runFrame(0.02); }
  int sleeping() {
    int n = 0;
    PhysicsWorld& w = scene.system<PhysicsSystem>().world();
    for (Object* o : scene.allObjects())
      if (auto* rb = o->getComponent<Rigidbody>()) n += w.isSleeping(rb->id());
    return n;
  }
};

// range(0) static crates in rooms of ten under a level root (three levels of
// parents, as a level's props stand), and one capsule walking among them.
void BM_SceneStaticCrates(benchmark::State& state) {
  PhysicsScene s;
  const int n = int(state.range(0));
  s.box("Floor", {0, -0.5f, 0}, {400, 1, 400});
  Object* level = s.scene.createObject("Level");
  Object* room = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) room = s.scene.createObject("Room", level);
    int side = 1 + int(std::sqrt(float(n)));
    s.box("Crate", {float(i % side) * 1.5f - float(side) * 0.75f, 0.5f, float(i / side) * 1.5f + 3.f}, Vec3(1), room);
  }
  s.walker({0, 1.1f, 0});
  for (int i = 0; i < 10; ++i) s.frame();
  for (auto _ : state) s.frame();
  state.counters["colliders"] = double(n + 1);
}
BENCHMARK(BM_SceneStaticCrates)->Arg(200)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A pile of range(0) crates, settled until every one sleeps.
void pile(PhysicsScene& s, int n) {
  s.box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < n; ++i)
    s.crate({float(i % 25) * 1.5f - 18.f, 0.5f + float(i / 250) * 1.01f, float(i / 25 % 10) * 1.5f - 7.f});
  for (int i = 0; i < 400 && s.sleeping() < n; ++i) s.frame();
}

void BM_SceneSleeping500(benchmark::State& state) {
  PhysicsScene s;
  pile(s, 500);
  if (s.sleeping() != 500) {
    state.SkipWithError("the pile did not fall asleep");
    return;
  }
  for (auto _ : state) s.frame();
  state.counters["asleep"] = double(s.sleeping());
}
BENCHMARK(BM_SceneSleeping500)->Unit(benchmark::kMicrosecond);

// The same pile kept in motion: every step each crate is nudged, so every
// body is awake and written back.
void BM_SceneAwake500(benchmark::State& state) {
  PhysicsScene s;
  pile(s, 500);
  std::vector<Rigidbody*> bodies;
  for (Object* o : s.scene.allObjects())
    if (auto* rb = o->getComponent<Rigidbody>()) bodies.push_back(rb);
  int k = 0;
  for (auto _ : state) {
    for (Rigidbody* rb : bodies) rb->addForce({0, (++k % 2) ? 0.1f : -0.1f, 0}, ForceMode::VelocityChange);
    s.frame();
  }
  state.counters["asleep"] = double(s.sleeping());
}
BENCHMARK(BM_SceneAwake500)->Unit(benchmark::kMicrosecond);

// A level's worst case of loose crates: 200 dynamic crates dropped in
// stacks of four into a room, a capsule walking through them; the first ten
// seconds at 60 frames a second (the crates tumble, are pushed, settle), one
// frame an iteration. Goal: p95 under 0.25 ms. The figures are the frame's
// wall time and the thread's CPU time (which a busy machine inflates less).
void BM_Scene200DynamicCrates(benchmark::State& state) {
  PhysicsScene s;
  s.box("Floor", {0, -0.5f, 0}, {60, 1, 60});
  Object* level = s.scene.createObject("Level");
  for (int i = 0; i < 200; ++i) {
    const int stack = i / 4, height = i % 4;
    Object* o =
        s.box("Crate", {float(stack % 10) * 1.6f - 8.f, 0.5f + float(height) * 1.05f, float(stack / 10) * 1.6f - 4.f},
              Vec3(1), level);
    o->setRotation(glm::angleAxis(0.1f * float(height), Vec3(0, 1, 0)));
    o->addComponent<Rigidbody>();
  }
  s.walker({0, 1.1f, -6.f});
  std::vector<double> micros, cpuMicros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = bench::threadCpuMs();
    s.scene.runFrame(1.0 / 60);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    cpuMicros.push_back((bench::threadCpuMs() - startCpu) * 1e3);
  }
  auto at = [](std::vector<double>& v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
  };
  state.counters["p50_us"] = at(micros, 0.5);
  state.counters["p95_us"] = at(micros, 0.95);
  state.counters["cpu_p50_us"] = at(cpuMicros, 0.5);
  state.counters["cpu_p95_us"] = at(cpuMicros, 0.95);
  state.counters["asleep_at_end"] = double(s.sleeping());
}
BENCHMARK(BM_Scene200DynamicCrates)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Bullet alone: a floor and 500 boxes laid out as above, settled asleep.
void BM_BulletSleeping500(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape floorShape(btVector3(100, 0.5f, 100));
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape* shape, float mass, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(bodies.back().get());
  };
  add(&floorShape, 0, {0, -0.5f, 0});
  for (int i = 0; i < 500; ++i)
    add(&boxShape, 1, {float(i % 25) * 1.5f - 18.f, 0.5f + float(i / 250) * 1.01f, float(i / 25 % 10) * 1.5f - 7.f});
  auto asleep = [&] {
    int n = 0;
    for (std::size_t i = 1; i < bodies.size(); ++i) n += bodies[i]->getActivationState() == ISLAND_SLEEPING;
    return n;
  };
  for (int i = 0; i < 400 && asleep() < 500; ++i) world.stepSimulation(0.02f, 0);
  if (asleep() != 500) {
    state.SkipWithError("the pile did not fall asleep");
    return;
  }
  for (auto _ : state) world.stepSimulation(0.02f, 0);
  for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_BulletSleeping500)->Unit(benchmark::kMicrosecond);

}  // namespace
