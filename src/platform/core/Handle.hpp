#pragma once
// Checked handles. Anything that outlives a frame (a reference field, a static,
// a scheduled call) holds a Ref, which reads as null once its target is gone,
// instead of a raw pointer that would dangle.

#include <cstdint>
#include <vector>

namespace vl {

/// Base of everything a handle can point at: objects and components.
class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  std::uint32_t slotIndex() const { return index_; }
  std::uint32_t slotGeneration() const { return generation_; }

 private:
  std::uint32_t index_;
  std::uint32_t generation_;
};

namespace detail {
/// Looks a handle up: the entity, or null when the slot has been reused.
Entity* resolveSlot(std::uint32_t index, std::uint32_t generation);
}  // namespace detail

/// A checked reference to an Entity of type T (an Object or a Component).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      index_ = target->slotIndex();
      generation_ = target->slotGeneration();
    }
  }
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(detail::resolveSlot(index_, generation_));
  }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { generation_ = 0; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 is never a live generation: the null handle
};

[[noreturn]] void nullRefAccess();

template <class T>
T* Ref<T>::operator->() const {
  T* p = get();
  if (!p) nullRefAccess();
  return p;
}

}  // namespace vl
