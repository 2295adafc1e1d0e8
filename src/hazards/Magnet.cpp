/*
 * Asks the physics system each frame for the colliders around the object and pulls their bodies
 * inwards, keeping nothing between frames.
 */
#include "hazards/Magnet.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {

void Magnet::update() {
  if (!attract) return;
  const Vec3 centre = object().position();
  for (Component* collider : scene().system<PhysicsSystem>().overlapSphere(centre, outerRadius)) {
    Rigidbody* body = collider->object().getComponent<Rigidbody>();
    // A collider whose own object has no Rigidbody cannot be pushed.
    if (!body) continue;
    const Vec3 toMagnet = centre - collider->object().position();
    const float distance = glm::length(toMagnet);
    // Dividing by distance leaves a pure direction, so the pull is magnetForce at any range. With
    // innerRadius at least 0, the strict test also keeps a distance of 0 out of the division.
    if (distance > innerRadius) body->addForce(toMagnet / distance * magnetForce, ForceMode::Force);
  }
}

void Magnet::reflect(TypeBuilder<Magnet>& t) {
  t.field("magnetForce", &Magnet::magnetForce)
      .field("attract", &Magnet::attract)
      .field("innerRadius", &Magnet::innerRadius)
      .range(Range::atLeast(0))
      .field("outerRadius", &Magnet::outerRadius)
      .range(Range::atLeast(0));
}

}  // namespace vl
