#pragma once
// Makes its toggles exclusive: at most one is on at a time. A toggle joins by
// naming the group in its "group" field; hidden toggles count too, so a
// settings panel can be set up before it is first shown.

#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

class Toggle;

/// A group of exclusive toggles.
class ToggleGroup : public Component {
 public:
  /// The last toggle that is on may be turned off, leaving none on; default off.
  bool allowSwitchOff = false;

  /// The toggles of the scene that name this group, in scene order.
  std::vector<Toggle*> toggles() const;
  bool anyTogglesOn() const;
  /// Turns every toggle of the group off, with their calls, whatever allowSwitchOff says.
  void SetAllTogglesOff();

  static void reflect(TypeBuilder<ToggleGroup>& t);

 private:
  friend class Toggle;
  /// Turns every toggle but `keep` off.
  void turnOthersOff(const Toggle& keep, bool notify);
  bool anyOtherOn(const Toggle& besides) const;
};

}  // namespace vl
