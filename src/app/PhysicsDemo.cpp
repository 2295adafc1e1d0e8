/*
 * Four independent components for a scene to combine, registered by name at the end. The walker
 * and the attractor act in the fixed physics step, the chaser every frame, and the counter only
 * when the physics reports an entry or an exit. None refers to another; they meet only through the
 * scene.
 */
#include "PhysicsDemo.hpp"

#include "platform/core/Scene.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {

namespace {

// Walks its capsule from waypoint to waypoint, falling with gravity.
class DemoWalker : public Component {
 public:
  /// World points to walk to, in order.
  std::vector<Vec3> waypoints;
  /// Units per second.
  float speed = 4;
  /// Units per second squared.
  float gravity = 20;

  void fixedUpdate() override {
    auto* cc = getComponent<CharacterController>();
    if (!cc) return;
    const float dt = time().fixedDeltaTime();
    Vec3 step(0);
    if (next < int(waypoints.size())) {
      Vec3 to = waypoints[std::size_t(next)] - object().position();
      // Distance is measured on the ground plane alone: a waypoint counts as reached within 0.2
      // whatever its height. The step that reaches one only advances the index. Otherwise d is at
      // least 0.2, so the division never meets zero, and the min keeps a fast walker from
      // overshooting. After the last waypoint it stands still but gravity goes on.
      to.y = 0;
      float d = glm::length(to);
      if (d < 0.2f)
        ++next;
      else
        step = to / d * std::min(speed * dt, d);
    }
    fall = cc->isGrounded() ? 0.f : fall + gravity * dt;
    cc->move(step + Vec3(0, -(fall + gravity * dt) * dt, 0));
  }
  static void reflect(TypeBuilder<DemoWalker>& t) {
    t.field("waypoints", &DemoWalker::waypoints)
        .field("speed", &DemoWalker::speed)
        .field("gravity", &DemoWalker::gravity)
        .state("next", &DemoWalker::next);
  }

 private:
  int next = 0;
  float fall = 0;
};

// Pulls every loose body inside its sphere towards its centre.
class DemoAttractor : public Component {
 public:
  float radius = 4;
  /// Newtons towards the centre.
  float force = 30;

  void fixedUpdate() override {
    Vec3 centre = object().position();
    pulled = 0;
    for (Component* c : scene().system<PhysicsSystem>().overlapSphere(centre, radius)) {
      auto* collider = componentCast<Collider>(c);
      Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
      if (!body || body->isKinematic) continue;
      Vec3 to = centre - c->object().position();
      // Within 0.3 of the centre no force is added: at zero length there is no direction, and
      // normalize would give NaN. Such a body still counts as pulled.
      if (glm::length(to) > 0.3f) body->addForce(glm::normalize(to) * force);
      ++pulled;
    }
  }
  static void reflect(TypeBuilder<DemoAttractor>& t) {
    t.field("radius", &DemoAttractor::radius)
        .field("force", &DemoAttractor::force)
        .state("pulled", &DemoAttractor::pulled);
  }

 private:
  int pulled = 0;
};

// Counts what enters its trigger volume.
class DemoCounter : public Component {
 public:
  void onTriggerEnter(Component& other) override {
    ++entries;
    // Only entries set the tag, so after an exit it still names the last one that came in.
    lastTag = other.object().tag();
  }
  void onTriggerExit(Component&) override { ++exits; }
  static void reflect(TypeBuilder<DemoCounter>& t) {
    t.state("entries", &DemoCounter::entries)
        .state("exits", &DemoCounter::exits)
        .state("lastTag", &DemoCounter::lastTag);
  }

 private:
  int entries = 0, exits = 0;
  std::string lastTag;
};

// Sends its agent after the target every frame.
class DemoChaser : public Component {
 public:
  Ref<Object> target;
  void update() override {
    auto* agent = getComponent<NavMeshAgent>();
    // Without an agent or a target it does nothing.
    if (agent && target) agent->SetDestination(target->position());
  }
  static void reflect(TypeBuilder<DemoChaser>& t) { t.field("target", &DemoChaser::target); }
};

}  // namespace

void registerPhysicsDemoComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<DemoWalker>("DemoWalker");
  r.add<DemoAttractor>("DemoAttractor");
  r.add<DemoCounter>("DemoCounter");
  r.add<DemoChaser>("DemoChaser");
}

}  // namespace vl
