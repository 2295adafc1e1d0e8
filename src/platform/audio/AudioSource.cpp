/*
 * Connects the scene's audio sources to their state model and to the output device. The public
 * fields are the settings; sync() copies them into the state before it plays or advances, so a
 * changed field takes effect by the next frame. Enabled sources are listed in the audio system,
 * which advances each one in the late frame and then passes all the states to the device.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace vl {

// One flag for the whole program; lateFrame() hands it to the sources and to the device alike.
bool AudioListener::paused = false;

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .range(Range::between(0, 1))
      .field("pitch", &AudioSource::pitch)
      .range(Range::atLeast(0))
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .field("mixer", &AudioSource::mixer)
      .field("mixerGroup", &AudioSource::mixerGroup)
      .state("isPlaying", &AudioSource::playing_)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop);
}

void AudioSource::sync() {
  if (state_.clip() != clip.shared()) state_.setClip(clip.shared());
  state_.setVolume(volume);
  state_.setPitch(pitch);
  state_.setLoop(loop);
  state_.setPlayOnAwake(playOnAwake);
  state_.setIgnoreListenerPause(ignoreListenerPause);
  // The group is looked up only when the mixer or the name has changed, so a wrong name is logged
  // once per change and not on every frame.
  if (mixer.shared() != routedMixer_ || mixerGroup != routedGroup_) {
    routedMixer_ = mixer.shared();
    routedGroup_ = mixerGroup;
    AudioMixerGroup g;
    if (routedMixer_) {
      g = AudioMixerGroup::find(routedMixer_, mixerGroup.empty() ? "Master" : mixerGroup);
      if (!g) logSceneProblem(*this, "mixerGroup", "the mixer has no group \"" + mixerGroup + "\"");
    }
    state_.setOutput(g);
  }
}

void AudioSource::awake() { sync(); }

void AudioSource::onEnable() {
  scene().system<AudioSystem>().add(*this);
  sync();
  state_.onShown();
  playing_ = state_.isPlaying();
}

void AudioSource::onDisable() {
  state_.onHidden();
  playing_ = false;
  // Uses the lookup that may return null, so disabling a source also works when the scene has no
  // audio system.
  if (auto* s = scene().findSystem<AudioSystem>()) s->remove(*this);
}

void AudioSource::play() {
  sync();
  state_.play();
  playing_ = state_.isPlaying();
}

void AudioSource::playOneShot(const Asset<AudioClip>& c, float volumeScale) {
  sync();
  state_.playOneShot(c.shared(), volumeScale);
  playing_ = state_.isPlaying();
}

void AudioSource::stop() {
  state_.stop();
  playing_ = false;
}

void AudioSource::setClip(const Asset<AudioClip>& c) {
  clip = c;
  sync();
}

void AudioSource::advance(double scaledDt, double unscaledDt, bool listenerPaused) {
  sync();
  state_.advance(scaledDt, unscaledDt, listenerPaused);
  playing_ = state_.isPlaying();
}

void AudioSystem::add(AudioSource& source) {
  // A source listed twice would be advanced twice per frame and run at double speed.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) { std::erase(sources_, &source); }

// All sources advance before the device update, so the device renders this frame's positions.
// Without a device the sources still advance, and isPlaying stays correct in a silent run.
void AudioSystem::lateFrame() {
  const Time& t = scene().time();
  std::vector<const AudioSourceState*> states;
  states.reserve(sources_.size());
  for (AudioSource* s : sources_) {
    s->advance(t.deltaTime(), t.unscaledDeltaTime(), AudioListener::paused);
    states.push_back(&s->state());
  }
  const RunDevices* devices = scene().devices();
  if (AudioDevice* device = devices ? devices->audio() : nullptr) device->update(states, AudioListener::paused);
}

}  // namespace vl
