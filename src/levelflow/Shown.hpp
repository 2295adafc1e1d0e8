#pragma once
// Showing and hiding the scene objects a component holds. A reference the
// scene left empty is skipped: a level missing one panel still plays.

#include "platform/core/Object.hpp"

namespace vl {

/// Shows (activates) the object, if there is one.
inline void showObject(const Ref<Object>& o) {
  if (Object* obj = o.get()) obj->setActive(true);
}

/// Hides (deactivates) the object, if there is one and it is shown.
inline void hideObject(const Ref<Object>& o) {
  if (Object* obj = o.get(); obj && obj->activeSelf()) obj->setActive(false);
}

/// Shows or hides the object by `shown`.
inline void setShown(const Ref<Object>& o, bool shown) { shown ? showObject(o) : hideObject(o); }

}  // namespace vl
