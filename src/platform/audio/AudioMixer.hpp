#pragma once
// The audio mixer asset: a tree of groups (Master → Music, Sounds, …) whose
// volumes in decibels and pitch factors multiply down the tree, and exposed
// parameters that bind a name to one group's volume or pitch. The asset format
// is described in docs/audio.md.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

/// What an exposed parameter drives.
enum class AudioMixerTarget {
  Volume,  ///< the group's volume in decibels
  Pitch,   ///< the group's pitch factor (1 = unchanged)
};

/// One group of the tree, as loaded or as last set.
struct AudioMixerGroupData {
  /// Unique name within the mixer ("Master", "Sounds", …).
  std::string name;
  /// Index of the parent group; −1 for the root.
  int parent = -1;
  /// Own volume in decibels, −80…20; −80 or less is silence.
  float volumeDb = 0.f;
  /// Own pitch factor, 0…10.
  float pitch = 1.f;
};

/// An exposed parameter: a name bound to one group's volume or pitch.
struct AudioMixerParameter {
  /// The name scripts use ("MasterVolume", "SoundsPitch", …).
  std::string name;
  /// Index of the group it drives.
  int group = -1;
  /// What of the group it drives.
  AudioMixerTarget target = AudioMixerTarget::Volume;
};

struct AudioMixerLoad;

/// A loaded mixer. Groups are stored parents first, the root at index 0.
class AudioMixer {
 public:
  /// Kind name of mixers among the game's assets.
  static constexpr const char* kAssetKind = "mixer";
  /// Lowest volume; at or below it a group is silent.
  static constexpr float kSilenceDb = -80.f;
  /// Highest volume a group takes.
  static constexpr float kMaxDb = 20.f;
  /// Highest pitch factor a group takes.
  static constexpr float kMaxPitch = 10.f;

  /// Parses a mixer from JSON text; `source` names it in error messages.
  static AudioMixerLoad parse(std::string_view json, const std::string& source);
  /// Reads and parses a mixer asset file; `source` names it in error messages.
  static AudioMixerLoad load(const std::filesystem::path& file, const std::string& source);

  /// The mixer's name from the asset.
  const std::string& name() const { return name_; }
  /// Number of groups, the root included.
  int groupCount() const { return int(groups_.size()); }
  /// Index of the group of this name, or −1.
  int findGroup(std::string_view name) const;
  /// The group at an index (0…groupCount − 1); the root is 0.
  const AudioMixerGroupData& group(int index) const;
  /// The exposed parameters in the asset's order.
  const std::vector<AudioMixerParameter>& parameters() const { return parameters_; }

  /// Linear gain of a group: the product of 10^(dB/20) from the root down to it;
  /// 0 when any of them is at −80 dB or less.
  float effectiveGain(int index) const;
  /// Pitch factor of a group: the product of the factors from the root down to it.
  float effectivePitch(int index) const;

  /// Sets an exposed parameter (decibels or pitch factor, clamped to the
  /// group's range). False, and nothing changes, for an unknown name or a
  /// value that is not a finite number.
  bool setFloat(std::string_view name, float value);
  /// The current value of an exposed parameter; empty for an unknown name.
  std::optional<float> getFloat(std::string_view name) const;

 private:
  friend struct MixerReader;
  const AudioMixerParameter* findParameter(std::string_view name) const;
  void recompute();

  std::string name_;
  std::vector<AudioMixerGroupData> groups_;
  std::vector<AudioMixerParameter> parameters_;
  std::vector<float> gain_;
  std::vector<float> pitch_;
};

/// The result of loading a mixer: the mixer, or a message naming the file,
/// the place and what would be right.
struct AudioMixerLoad {
  /// The loaded mixer; null when loading failed.
  std::shared_ptr<AudioMixer> mixer;
  /// Why loading failed; empty on success.
  std::string error;

  explicit operator bool() const { return mixer != nullptr; }
};

/// Where a source sends its sound: one group of a mixer. An empty one goes
/// straight to the output with gain 1 and pitch 1.
struct AudioMixerGroup {
  /// The mixer the group belongs to; its exposed parameters are set through it.
  std::shared_ptr<AudioMixer> mixer;
  /// Index of the group in the mixer; −1 when empty.
  int index = -1;

  /// The group of this name, or an empty one when the mixer has none by that name.
  static AudioMixerGroup find(const std::shared_ptr<AudioMixer>& mixer, std::string_view name);

  explicit operator bool() const { return mixer && index >= 0; }
  /// Effective linear gain of the group (1 when empty).
  float gain() const { return *this ? mixer->effectiveGain(index) : 1.f; }
  /// Effective pitch factor of the group (1 when empty).
  float pitch() const { return *this ? mixer->effectivePitch(index) : 1.f; }
};

}  // namespace vl
