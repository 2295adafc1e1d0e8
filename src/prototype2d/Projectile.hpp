#pragma once
// A projectile of the side game: it vanishes on its first 2D collision,
// whatever it hits.

#include "platform/core/Registry.hpp"

namespace vl {

class Projectile : public Component {
 public:
  void onCollisionEnter(Component& other) override;
};

}  // namespace vl
