#pragma once
// An empty component: its start and per-frame work do nothing, so an object
// may carry it without any effect (it is on no frame list).

#include "platform/core/Registry.hpp"

namespace vl {

class PEDestoryTimed : public Component {
 public:
  void start() override;
};

}  // namespace vl
