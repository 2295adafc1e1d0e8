/*
 * Destroys the whole object that carries the component, not the component alone.
 */
#include "prototype2d/Projectile.hpp"

#include "platform/core/Scene.hpp"

namespace vl {

void Projectile::onCollisionEnter(Component& other) {
  (void)other;
  scene().destroy(&object());
}

}  // namespace vl
