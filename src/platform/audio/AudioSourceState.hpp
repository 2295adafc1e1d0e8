#pragma once
// The state model of a sound source. It is the truth about what plays: the
// output device only renders it, and headless runs keep it without a device.
//
// A source has one main voice, started by play() with the source's clip, and
// any number of one-shots, started by playOneShot() with a clip of their own;
// one-shots overlap each other and the main voice. Every voice advances in
// unscaled (real) time at the source's effective pitch, so a clip of length L
// plays for L / (pitch × group pitch) seconds whatever the time scale. Only the
// listener pause holds a source, unless the source ignores it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"

namespace vl {

/// One sounding clip of a source: its main voice or a one-shot.
struct AudioVoice {
  /// Unique for each start, so a restarted clip is a new voice to the device.
  std::uint64_t id = 0;
  /// The clip being played; never null.
  std::shared_ptr<const AudioClip> clip{};
  /// Position in the clip, in seconds at pitch 1.
  double position = 0.0;
  /// Extra volume factor of a one-shot (1 for the main voice).
  float volumeScale = 1.f;
};

/// The scene's settings of a source.
struct AudioSourceDef {
  /// Clip that play() starts; may be null.
  std::shared_ptr<const AudioClip> clip{};
  /// Volume, 0…1.
  float volume = 1.f;
  /// Pitch factor: speed and tone; 1 is unchanged, 0 holds the voices.
  float pitch = 1.f;
  /// The main voice starts again from the top when it reaches the end.
  bool loop = false;
  /// Play the clip when the source's object is shown ("play when shown").
  bool playOnAwake = true;
  /// Keep sounding while the listener is paused.
  bool ignoreListenerPause = false;
  /// Mixer group the source sends its sound to; empty for straight to the output.
  AudioMixerGroup output{};
};

/// A sound source's state: clip, settings and its playing voices.
class AudioSourceState {
 public:
  explicit AudioSourceState(AudioSourceDef def = {});

  /// The clip play() starts; may be null.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Changing the clip stops the main voice (one-shots play on); setting the
  /// clip it already has changes nothing.
  void setClip(std::shared_ptr<const AudioClip> clip);

  float volume() const { return volume_; }
  /// Clamped to 0…1; applies at once to every voice of the source.
  void setVolume(float volume);
  float pitch() const { return pitch_; }
  /// May change while playing; applies at once to every voice. Below 0 counts as 0.
  void setPitch(float pitch);
  bool loop() const { return loop_; }
  /// May change while playing: turning it off lets the main voice run to its end.
  void setLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void setIgnoreListenerPause(bool on) { ignoreListenerPause_ = on; }
  const AudioMixerGroup& output() const { return output_; }
  void setOutput(AudioMixerGroup group) { output_ = std::move(group); }

  /// Starts the main voice from the top with the current clip, cutting the one
  /// that played. Without a clip nothing happens. One-shots are not touched.
  void play();
  /// Starts an overlapping voice of `clip` at volume × volumeScale. The source's
  /// clip does not change and no voice is cut. A null clip plays nothing.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
  /// Stops the main voice and every one-shot.
  void stop();

  /// True while the main voice or any one-shot plays, including voices held by
  /// the listener pause (they are playing, only silent, until the pause ends).
  bool isPlaying() const { return hasMain_ || !oneShots_.empty(); }
  /// Position of the main voice in its clip, in seconds; 0 when it does not play.
  double time() const { return hasMain_ ? main_.position : 0.0; }

  /// The object was shown: plays the clip when playOnAwake is set.
  void onShown();
  /// The object was hidden: every voice stops.
  void onHidden() { stop(); }

  /// Moves every voice on by one frame. Audio runs in real time, so only
  /// unscaledDt counts; scaledDt is taken so callers need not choose, and is
  /// ignored. While the listener is paused a source that does not ignore the
  /// pause holds still. A voice ends at its clip's end unless it is the main
  /// voice of a looping source.
  void advance(double scaledDt, double unscaledDt, bool listenerPaused);

  /// Source pitch × the output group's pitch factor, never below 0.
  float effectivePitch() const;
  /// Source volume × the output group's gain.
  float effectiveGain() const { return volume_ * output_.gain(); }

  /// The main voice, or null when it does not play.
  const AudioVoice* mainVoice() const { return hasMain_ ? &main_ : nullptr; }
  /// The playing one-shots, oldest first.
  std::span<const AudioVoice> oneShots() const { return oneShots_; }

 private:
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool ignoreListenerPause_ = false;
  AudioMixerGroup output_;

  bool hasMain_ = false;
  AudioVoice main_;
  std::vector<AudioVoice> oneShots_;
};

}  // namespace vl
