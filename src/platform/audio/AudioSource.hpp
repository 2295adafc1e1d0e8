#pragma once
// A sound source on an object: one main clip at a time, plus overlapping
// one-shots. Playback runs in real time; the listener pause holds every
// source that does not ignore it. Headless runs keep the whole state model
// (a source plays for its clip's length over its pitch), only silently.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSourceState.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource : public Component {
 public:
  /// The main clip (`play()` plays it).
  Asset<AudioClip> clip;
  /// 0…1.
  float volume = 1;
  /// Playback speed factor; 2 plays a clip in half its length, an octave up.
  float pitch = 1;
  bool loop = false;
  /// Start the clip each time the object is shown (and when the scene starts with it shown).
  bool playOnAwake = true;
  /// Keep sounding while the listener is paused (the pause menu's own sounds).
  bool ignoreListenerPause = false;
  /// The mixer this source is routed through, and the group in it ("Sounds", "Music", "UI_sounds").
  Asset<AudioMixer> mixer;
  std::string mixerGroup;

  void play();
  void playOneShot(const Asset<AudioClip>& clip, float volumeScale = 1);
  void stop();
  bool isPlaying() const { return state_.isPlaying(); }
  /// Playback position of the main clip, seconds.
  double playbackTime() const { return state_.time(); }
  /// Changing the clip stops the main clip (one-shots play on).
  void setClip(const Asset<AudioClip>& c);
  void Play() { play(); }
  void Stop() { stop(); }

  const AudioSourceState& state() const { return state_; }
  /// Pushes the fields into the state model and advances it (the audio system calls this).
  void advance(double scaledDt, double unscaledDt, bool listenerPaused);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<AudioSource>& t);

 private:
  void sync();
  AudioSourceState state_;
  std::shared_ptr<AudioMixer> routedMixer_;
  std::string routedGroup_;
  bool playing_ = false;  // mirror of isPlaying() for the dump
};

/// The global listener pause: every source that does not ignore it holds.
struct AudioListener {
  static bool paused;
};

}  // namespace vl
