/*
 * Holds the life cycle the 2D collider shapes share. awake replaces unusable field values,
 * onEnable hands the collider to the scene's Physics2DSystem, and disabling or destroying takes it
 * out again. attach calls back into the shape's addTo, which reads the fields, so awake has to
 * come first.
 */
#include "platform/physics2d/Collider2D.hpp"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/physics2d/Physics2DSystem.hpp"

namespace vl {

std::string Collider2D::numberText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void Collider2D::onEnable() {
  system_ = &scene().system<Physics2DSystem>();
  system_->attach(*this);
}

void Collider2D::onDisable() { leave(); }

void Collider2D::onDestroy() { leave(); }

// Called from both onDisable and onDestroy. Clearing system_ makes a second call do nothing, so
// each enable is matched by one detach.
void Collider2D::leave() {
  if (!system_) return;
  system_->detach(*this);
  system_ = nullptr;
}

void Collider2D::reportBadField(const char* field, const std::string& problem) const {
  logSceneProblem(*this, field, problem);
}

void Collider2D::awake() {
  for (auto [value, field] :
       {std::pair{&friction, "friction"}, std::pair{&bounciness, "bounciness"}, std::pair{&density, "density"}}) {
    // Infinity passes the comparison with 0, hence the separate test.
    if (std::isfinite(*value) && *value >= 0.f) continue;
    reportBadField(field, "must be 0 or more, got " + numberText(*value) + "; using 0");
    *value = 0.f;
  }
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    reportBadField("offset", "must be finite; using (0, 0)");
    offset = Vec2(0.f);
  }
}

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
  t.field("offset", &Collider2D::offset)
      .field("isTrigger", &Collider2D::isTrigger)
      .field("friction", &Collider2D::friction)
      .range(Range::atLeast(0))
      .field("bounciness", &Collider2D::bounciness)
      .range(Range::between(0, 1))
      .field("density", &Collider2D::density)
      .range(Range::atLeast(0));
}

}  // namespace vl
