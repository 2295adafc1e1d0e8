/*
 * Registers the Camera component with the type registry under "Camera".
 */
#include "platform/engine/Camera.hpp"

namespace vl {

void registerEngineComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Camera>("Camera");
}

}  // namespace vl
