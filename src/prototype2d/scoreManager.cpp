/*
 * Keeps one program-wide count that badObject raises, and rewrites the label from it on every
 * update.
 */
#include "prototype2d/scoreManager.hpp"

namespace vl {

int scoreManager::Score = 0;

void scoreManager::start() { Score = 0; }

void scoreManager::update() {
  if (scoreText) scoreText->text = "Score: " + std::to_string(Score);
}

void scoreManager::reflect(TypeBuilder<scoreManager>& t) { t.field("scoreText", &scoreManager::scoreText); }

}  // namespace vl
