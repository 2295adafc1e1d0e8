/*
 * Joins the object's path, the component's type name, the field and the problem into one line and
 * logs it as an error.
 */
#include "hazards/SceneDataError.hpp"

#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/log.hpp"

namespace vl {

void logSceneDataError(const Component& c, std::string_view field, std::string_view problem) {
  c.log().error(c.object().path() + " " + c.type().name + "." + std::string(field) + ": " + std::string(problem));
}

}  // namespace vl
