#pragma once
// The pause menu's "Watch the best run": the level's best run in the mode
// played starts from the level's beginning in place of the player, as a
// replay (docs/replays.md); once it ends, the level-complete screen leads on
// as after any finish, and whatever scene comes next is played again. The
// button can be pressed only while a best run is kept.

#include "platform/core/Registry.hpp"

namespace vl {

class Button;

class WatchBestRun : public Component {
 public:
  /// The button; none: the Button on this object.
  Ref<Button> button;

  /// Asks for the best run to play from the next frame on (nothing without one).
  void WatchBest();

  void onEnable() override;

  static void reflect(TypeBuilder<WatchBestRun>& t);
};

}  // namespace vl
