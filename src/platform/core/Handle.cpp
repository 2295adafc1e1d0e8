#include "Handle.hpp"

#include "check.hpp"

namespace vl {

namespace {
struct Slot {
  Entity* entity = nullptr;
  std::uint32_t generation = 1;
};

// One table for the whole run: handles held by statics stay checkable after
// the scene that made their target is gone. Touched on the main thread only.
struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}
}  // namespace

Entity::Entity() {
  SlotTable& t = table();
  if (!t.free.empty()) {
    index_ = t.free.back();
    t.free.pop_back();
  } else {
    index_ = std::uint32_t(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index_].entity = this;
  generation_ = t.slots[index_].generation;
}

Entity::~Entity() {
  SlotTable& t = table();
  Slot& s = t.slots[index_];
  s.entity = nullptr;
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(index_);
}

Entity* detail::resolveSlot(std::uint32_t index, std::uint32_t generation) {
  const SlotTable& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.entity : nullptr;
}

void nullRefAccess() {
  static const std::string message = "a reference that is not set (or whose object is gone) was used";
  if (ComponentCallScope::active()) throw ComponentFault(message, true);
  checkFailed(__FILE__, __LINE__, message);
}

}  // namespace vl
