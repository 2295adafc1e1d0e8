#pragma once
// The challenge mode chosen in the menu ("die", "time" or "collect"), carried
// into the level in a static field for the whole run of the program. It is
// never stored in the preferences. The menu's mode controls bind SetGameMode.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class GameMode_modeStatic : public Component {
 public:
  /// The chosen mode; "" until the first choice of the run. Every level loaded
  /// afterwards plays the last choice.
  static std::string gameMode;

  /// Chooses the mode for the levels loaded from now on.
  void SetGameMode(const std::string& gm);

  static void reflect(TypeBuilder<GameMode_modeStatic>& t);

 private:
  // The static, as the dump shows it beside the component.
  std::string chosenMode() const { return gameMode; }
};

}  // namespace vl
