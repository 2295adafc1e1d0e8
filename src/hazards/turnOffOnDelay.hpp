#pragma once
// An object that switches itself off: at start it schedules turnOffAfterDelay
// for 2 s of scaled game time, which hides its object. Only once, when the
// component first starts; showing the object again later does not hide it again.

#include "platform/core/Registry.hpp"

namespace vl {

class turnOffOnDelay : public Component {
 public:
  void start() override;
  /// Hides this component's object.
  void turnOffAfterDelay();

  static void reflect(TypeBuilder<turnOffOnDelay>& t);
};

}  // namespace vl
