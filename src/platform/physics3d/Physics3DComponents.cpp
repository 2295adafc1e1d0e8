/*
 * Enters the 3D physics component types in the shared TypeRegistry, each under its class name.
 */
#include "platform/physics3d/Physics3DComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {

void registerPhysics3DComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  // The Collider base gets no entry here; each shape's reflect brings in its fields with
  // inherit<Collider>().
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<Rigidbody>("Rigidbody");
  r.add<CharacterController>("CharacterController");
}

}  // namespace vl
