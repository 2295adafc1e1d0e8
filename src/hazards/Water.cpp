#include "hazards/Water.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {

namespace {

constexpr float kWaterAngularDrag = 2;
constexpr float kDefaultDrag = 0, kDefaultAngularDrag = 0.05f;

}  // namespace

void Water::start() {
  pressure = pressure / 10;
  Object& self = object();
  // The engine has no wheel collider, so the third case of the design never
  // arises. The removed collider leaves the physics at once, not at the end
  // of the frame, so no step sees the old shape.
  Collider* round = self.getComponent<SphereCollider>();
  if (!round) round = self.getComponent<CapsuleCollider>();
  if (round) {
    round->setEnabled(false);
    scene().destroy(round);
  }
  BoxCollider* box = self.getComponent<BoxCollider>();
  if (!box) box = self.addComponent<BoxCollider>();
  box->size = Vec3(1, 0.7f, 1);
  box->setTrigger(true);
}

void Water::onTriggerStay(Component& other) {
  Rigidbody* body = other.object().getComponent<Rigidbody>();
  if (!body) return;
  body->addForce(object().up() * pressure, ForceMode::Impulse);
  body->setDrag(waterDrag);
  body->angularDrag = kWaterAngularDrag;
}

void Water::onTriggerExit(Component& other) {
  Rigidbody* body = other.object().getComponent<Rigidbody>();
  if (!body) return;
  body->setDrag(kDefaultDrag);
  body->angularDrag = kDefaultAngularDrag;
}

void Water::reflect(TypeBuilder<Water>& t) {
  t.field("pressure", &Water::pressure)
      .field("waterDrag", &Water::waterDrag)
      .range(Range::atLeast(0))
      .field("size", &Water::size);
}

}  // namespace vl
