#pragma once
// Keyframe clips: curves that drive the placement, the active flag or any
// registered number, bool, colour or vector field of objects under the
// animated object, and events that call operations at clip times. The file
// format is described in docs/animation.md.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.hpp"

namespace vl {

class TypeInfo;
struct AnimationClipLoad;

/// What a track of a clip drives on its target object.
enum class AnimationProperty {
  LocalPosition,     ///< the local position (x, y, z)
  LocalEulerAngles,  ///< the local rotation as Euler degrees (x, y, z)
  LocalScale,        ///< the local scale (x, y, z)
  Active,            ///< the object's own active flag (stepped)
  Field,             ///< a registered field of a component on the target
};

/// One animated number over time.
struct AnimationCurve {
  /// Key times in seconds, strictly increasing, within the clip.
  std::vector<float> times;
  /// One value per key.
  std::vector<float> values;
  /// Hold each key's value until the next key instead of interpolating
  /// (always so for bools and the active flag).
  bool stepped = false;

  /// The value at clip time t: the first key's before it, the last key's after it.
  float sample(float t) const;
};

/// One animated value of one target, as up to four channel curves.
struct AnimationTrack {
  /// Child path below the animated object ("Cover", "Arm/Hand"); "" is the object itself.
  std::string path;
  /// What the track drives.
  AnimationProperty property = AnimationProperty::LocalPosition;
  /// For fields: the component type; the first component of it on the target is driven.
  const TypeInfo* component = nullptr;
  /// For fields: the registered field name.
  std::string field;
  /// The value's kind: Vec3 for placement, Bool for the active flag, else the field's
  /// kind (Float, Bool, Vec3 or Color).
  ValueKind kind = ValueKind::Vec3;
  /// Curves per channel: x, y, z for vectors, r, g, b, a for colours, channel 0 for
  /// numbers and bools. A channel without a curve keeps the target's value.
  std::array<std::optional<AnimationCurve>, 4> channels;

  /// "Cover Image.color" or "Arm localPosition", for messages.
  std::string describe() const;
};

/// An operation run on every component of the animated object that has it.
struct AnimationEvent {
  /// Seconds into the clip, 0…length.
  float time = 0;
  /// The operation's registered name.
  std::string operation;
  /// The argument: none, a string, a whole number, a number or a bool.
  Value argument;
};

/// One occurrence of an event within a stretch of playback.
struct AnimationEventHit {
  /// Seconds of playback since the clip started.
  double time = 0;
  /// The event.
  const AnimationEvent* event = nullptr;
};

/// A loaded clip. Immutable once loaded; every animator that names the file shares it.
class AnimationClip {
 public:
  /// Kind name of clips among the game's assets.
  static constexpr const char* kAssetKind = "animation";
  /// Most occurrences of one event that one stretch of playback reports; a
  /// very short looping clip played very fast cannot flood a frame.
  static constexpr int kMaxPassesPerStretch = 1000;

  /// Parses a clip from JSON text; `source` names it in error messages.
  /// Component types named by curves must be registered before.
  static AnimationClipLoad parse(std::string_view json, const std::string& source);
  /// Reads and parses a clip file; `source` names it in error messages.
  static AnimationClipLoad load(const std::filesystem::path& file, const std::string& source);

  /// The name messages give the clip (its file as the asset folder names it).
  const std::string& name() const { return name_; }
  /// Length in seconds, above 0.
  float length() const { return length_; }
  /// Starts again at the end instead of holding the last pose.
  bool loop() const { return loop_; }
  /// The animated values, one track per target value.
  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  /// Events sorted by time (events of equal time keep the file's order).
  const std::vector<AnimationEvent>& events() const { return events_; }

  /// Clip time (0…length) of t seconds of playback: wrapped when looping, else held at the end.
  float clipTime(double t) const;
  /// Appends, in playback order, the events passed while playback goes from
  /// `from` to `to` seconds (from ≤ to): those in (from, to], or in [from, to]
  /// when includeFrom (the first stretch after the clip starts). A looping clip
  /// passes each event once per loop; one that does not passes each once.
  void eventsBetween(double from, double to, bool includeFrom, std::vector<AnimationEventHit>& out) const;

 private:
  friend struct ClipReader;
  std::string name_;
  float length_ = 1;
  bool loop_ = false;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

/// The result of loading a clip: the clip, or a message naming the file, the
/// place in it and what would be right.
struct AnimationClipLoad {
  /// The loaded clip; null when loading failed.
  std::shared_ptr<AnimationClip> clip;
  /// Why loading failed; empty on success.
  std::string error;

  explicit operator bool() const { return clip != nullptr; }
};

}  // namespace vl
