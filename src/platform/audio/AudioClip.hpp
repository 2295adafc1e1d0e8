#pragma once
// Sound clips: decoded sample data shared by every source that plays it. A clip
// is immutable once made, so sources, one-shots and the output device can hold
// the same one without copying. Long clips (music) are decoded when their
// samples are first asked for, not when they load: a level loads without
// decoding the tracks it does not play, and a run without sound output
// decodes none.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vl {

struct AudioClipLoad;

/// A decoded sound (interleaved float samples), or a clip that has only a length.
class AudioClip {
 public:
  /// Kind name of clips among the game's assets.
  static constexpr const char* kAssetKind = "clip";

  /// A clip from interleaved samples; its length is frames / sampleRate seconds.
  static std::shared_ptr<const AudioClip> fromSamples(std::string name, int channels, int sampleRate,
                                                      std::vector<float> samples);
  /// A clip with a length in seconds and no samples: it plays in the state model
  /// exactly like a decoded one and sounds silent (tests, headless stand-ins).
  static std::shared_ptr<const AudioClip> withLength(std::string name, double seconds);

  /// The clip's name (the file name without folder and extension for loaded clips).
  const std::string& name() const { return name_; }
  /// Length in seconds at pitch 1.
  double length() const { return length_; }
  /// Channels per frame (0 for a length-only clip).
  int channels() const { return channels_; }
  /// Frames per second (0 for a length-only clip).
  int sampleRate() const { return sampleRate_; }
  /// Number of frames.
  std::int64_t frames() const { return frames_; }
  /// Interleaved samples in −1…1; empty for a length-only clip. A long clip
  /// is decoded by the first call (from any thread; the others wait for it).
  const std::vector<float>& samples() const;
  /// True when the clip carries sample data that can be heard.
  bool hasSamples() const { return frames_ > 0; }
  /// True once samples() returns at once: always, except for a long clip not decoded yet.
  bool samplesReady() const { return decoded_.load(std::memory_order_acquire); }
  /// Unique for the life of the program; the output device keys its buffers on it.
  std::uint64_t id() const { return id_; }

 private:
  AudioClip() = default;
  friend AudioClipLoad loadAudioClip(const std::filesystem::path& file);

  std::string name_;
  double length_ = 0.0;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
  std::uint64_t id_ = 0;
  // A long clip's file, decoded once on demand into samples_.
  std::filesystem::path deferredFile_;
  mutable std::once_flag decodeOnce_;
  mutable std::atomic<bool> decoded_{true};
  mutable std::vector<float> samples_;
};

/// Clips longer than this (seconds, from the file's header) are decoded on demand.
inline constexpr double kDecodeOnDemandSeconds = 4.0;

/// The result of loading a clip: the clip, or a message that names the file.
struct AudioClipLoad {
  /// The loaded clip; null when loading failed.
  std::shared_ptr<const AudioClip> clip;
  /// Why loading failed; empty on success.
  std::string error;

  explicit operator bool() const { return clip != nullptr; }
};

/// Reads a WAV, OGG or FLAC file: short clips are decoded at once, OGG and
/// FLAC clips of more than kDecodeOnDemandSeconds only when their samples are
/// first needed.
/// Never throws: a file that cannot be read gives an error naming it and
/// saying what is wrong.
AudioClipLoad loadAudioClip(const std::filesystem::path& file);

/// Settings of a clip library.
struct AudioClipLibraryDef {
  /// Folder that clip names are relative to, usually the assets folder.
  std::filesystem::path root;
};

/// Loads each clip once by its name (a path under the root, such as
/// "sounds/walk_1.ogg") and hands out the same shared clip afterwards.
class AudioClipLibrary {
 public:
  explicit AudioClipLibrary(AudioClipLibraryDef def = {});

  /// The clip of this name, decoded on first use. Names that are absolute or
  /// climb out of the root with ".." are refused. Failures are not cached, so
  /// a fixed file loads on the next call.
  AudioClipLoad load(std::string_view name);
  /// Number of clips held.
  std::size_t size() const { return clips_.size(); }
  /// Lets go of every clip; sources that still hold one keep it alive.
  void clear() { clips_.clear(); }

 private:
  AudioClipLibraryDef def_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace vl
