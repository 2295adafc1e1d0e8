/*
 * Connects an animation clip's tracks to live objects, then writes sampled values into them.
 * bind() resolves each track to an object and, for field tracks, a component and field, and keeps
 * what it found in tracks_. apply() walks that list and does no path lookups, so bind() has to run
 * first; before that, or after clear(), apply() does nothing.
 */
#include "platform/animation/ClipBinding.hpp"

#include "platform/core/Registry.hpp"

namespace vl {

// `missing` must hold a callable, since calling an empty std::function throws.
void ClipBinding::bind(const AnimationClip& clip, Object& root, const MissingTarget& missing) {
  tracks_.clear();
  const auto& tracks = clip.tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& t = tracks[i];
    Object* target = t.path.empty() ? &root : root.find(t.path);
    if (!target) {
      missing(i, "no child \"" + t.path + "\" under " + root.path());
      continue;
    }
    Bound b;
    // Points at the clip's track instead of copying it, so the clip must outlive this binding.
    b.track = &t;
    b.object = target;
    if (t.property == AnimationProperty::Field) {
      Component* comp = nullptr;
      for (const auto& c : target->components())
        if (&c->type() == t.component) {
          // With several components of the same type, the first in the object's list is animated.
          comp = c.get();
          break;
        }
      b.field = t.component->field(t.field);
      if (!comp || !b.field) {
        missing(i, target->path() + " has no " + t.component->name + " component");
        continue;
      }
      b.component = comp;
    }
    if (t.property == AnimationProperty::LocalEulerAngles) b.eulerBase = target->localEulerAngles();
    tracks_.push_back(b);
  }
}

namespace {

// Overwrites the channels that have curves; the others keep `v`'s values.
template <class V>
V withChannels(V v, const AnimationTrack& t, float time, int count) {
  // With a curve only on channel 1, (2, 5, 7) sampled at 9 becomes (2, 9, 7).
  for (int c = 0; c < count; ++c)
    if (const auto& curve = t.channels[std::size_t(c)]) v[c] = curve->sample(time);
  return v;
}

Color withChannels(Color col, const AnimationTrack& t, float time) {
  float* parts[4] = {&col.r, &col.g, &col.b, &col.a};
  for (int c = 0; c < 4; ++c)
    if (const auto& curve = t.channels[std::size_t(c)]) *parts[c] = curve->sample(time);
  return col;
}

}  // namespace

void ClipBinding::apply(float time) const {
  for (const Bound& b : tracks_) {
    Object* o = b.object.get();
    // The object may have been destroyed since bind(); its track is then passed over.
    if (!o) continue;
    const AnimationTrack& t = *b.track;
    switch (t.property) {
      case AnimationProperty::LocalPosition: o->setLocalPosition(withChannels(o->localPosition(), t, time, 3)); break;
      case AnimationProperty::LocalScale: o->setLocalScale(withChannels(o->localScale(), t, time, 3)); break;
      // Starts from the angles saved by bind(), unlike position and scale, which start from the
      // current values.
      case AnimationProperty::LocalEulerAngles: o->setLocalEulerAngles(withChannels(b.eulerBase, t, time, 3)); break;
      // Curves yield numbers, so 0.5 and above counts as on: 0.49 deactivates the object.
      case AnimationProperty::Active: o->setActive(t.channels[0]->sample(time) >= 0.5f); break;
      case AnimationProperty::Field: {
        Component* c = b.component.get();
        // A component can be gone while its object is still alive.
        if (!c) break;
        switch (t.kind) {
          case ValueKind::Float: b.field->set(*c, Value(t.channels[0]->sample(time))); break;
          case ValueKind::Bool: b.field->set(*c, Value(t.channels[0]->sample(time) >= 0.5f)); break;
          case ValueKind::Vec3: {
            // Reads the field first so that channels without a curve keep their present value.
            const Value now = b.field->get(*c);
            b.field->set(*c, Value(withChannels(now.is<Vec3>() ? now.as<Vec3>() : Vec3(0), t, time, 3)));
            break;
          }
          case ValueKind::Color: {
            const Value now = b.field->get(*c);
            b.field->set(*c, Value(withChannels(now.is<Color>() ? now.as<Color>() : Color{}, t, time)));
            break;
          }
          default: break;
        }
        break;
      }
    }
  }
}

}  // namespace vl
