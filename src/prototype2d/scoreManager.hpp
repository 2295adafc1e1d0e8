#pragma once
// The side game's score: how many falling objects reached the floor, shown
// as "Score: " and the count. Every start sets it back to 0.

#include "platform/core/Registry.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

class scoreManager : public Component {
 public:
  /// Falling objects that reached the floor, shared by the whole program.
  static int Score;

  /// Shows "Score: " and the score, when set.
  Ref<UiText> scoreText;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<scoreManager>& t);
};

}  // namespace vl
