/*
 * Keeps each tracked object's world pose before and after the latest fixed step and turns the pair
 * into a matrix that moves the object from its stepped pose to its drawn one. track() and
 * untrack() manage the slots, beginStep() and endStep() fill them around a step, and the drawing
 * calls apply the correction of the nearest tracked object at or above the one drawn.
 */
#include "platform/core/StepInterpolation.hpp"

#include <algorithm>

#include "platform/core/Object.hpp"

namespace vl {

void StepInterpolation::track(Object& object) {
  if (object.stepSlot_ >= 0) {
    ++entries_[std::size_t(object.stepSlot_)].count;
    return;
  }
  // Slots are freed in place and not erased, since each tracked object holds its index into
  // entries_.
  auto free = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.count == 0; });
  if (free == entries_.end()) free = entries_.insert(entries_.end(), Entry{});
  *free = Entry{.object = Ref<Object>(&object), .count = 1};
  object.stepSlot_ = int(free - entries_.begin());
  ++live_;
}

void StepInterpolation::untrack(Object& object) {
  if (object.stepSlot_ < 0) return;
  Entry& e = entries_[std::size_t(object.stepSlot_)];
  if (--e.count > 0) return;
  // The last untrack also clears the reference, so the step passes skip the slot, and count 0 lets
  // track() reuse it.
  e = Entry{};
  object.stepSlot_ = -1;
  --live_;
}

void StepInterpolation::beginStep() {
  for (Entry& e : entries_)
    if (Object* o = e.object.get()) {
      // Where the object is now, moved by the last step or put there since.
      e.prevPosition = o->position();
      e.prevRotation = o->rotation();
    }
}

void StepInterpolation::endStep() {
  for (Entry& e : entries_)
    if (Object* o = e.object.get()) {
      e.position = o->position();
      e.rotation = o->rotation();
      e.stepped = true;
    }
}

const StepInterpolation::Entry* StepInterpolation::blending(const Object& object) const {
  for (const Object* o = &object; o; o = o->parent())
    if (o->stepSlot_ >= 0) {
      const Entry& e = entries_[std::size_t(o->stepSlot_)];
      // An entry with no finished step has no end pose to blend to; the search still stops here,
      // without trying a higher ancestor.
      return e.stepped ? &e : nullptr;
    }
  return nullptr;
}

bool StepInterpolation::correction(const Object& object, float alpha, Mat4& out) const {
  if (!enabled || live_ == 0) return false;
  const Entry* e = blending(object);
  if (!e) return false;
  const Object& tracked = *e->object;
  const Vec3 p = tracked.position();
  const Quat q = tracked.rotation();
  // What changed after the step is drawn as it is.
  const bool blendPosition = p == e->position;
  const bool blendRotation = q == e->rotation;
  if (!blendPosition && !blendRotation) return false;
  const float a = std::clamp(alpha, 0.f, 1.f);
  const Vec3 drawnP = blendPosition ? glm::mix(e->prevPosition, e->position, a) : p;
  const Quat drawnQ = blendRotation ? glm::slerp(e->prevRotation, e->rotation, a) : q;
  // Read right to left: bring the object's position to the origin, turn by the difference, move to
  // the drawn position. From x = 0 to x = 1 with a = 0.25 it is drawn at 0.25, a shift of -0.75
  // that its children share.
  out = glm::translate(Mat4(1.f), drawnP) * glm::mat4_cast(drawnQ * glm::inverse(q)) * glm::translate(Mat4(1.f), -p);
  return true;
}

Mat4 StepInterpolation::drawnMatrix(const Object& object, float alpha) const {
  Mat4 c;
  if (!correction(object, alpha, c)) return object.localToWorld();
  return c * object.localToWorld();
}

DrawnPose StepInterpolation::drawnPose(const Object& object, float alpha) const {
  Mat4 c;
  if (!correction(object, alpha, c)) return {object.position(), object.rotation()};
  return {Vec3(c * Vec4(object.position(), 1.f)), glm::normalize(glm::quat_cast(c) * object.rotation())};
}

}  // namespace vl
