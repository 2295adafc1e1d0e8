/*
 * Keeps the voices of one sound source and moves them through their clips. play() and
 * playOneShot() create voices at position 0, and advance() turns real frame time into clip time
 * through the effective pitch, then drops the voices that have ended. hasMain_ decides whether
 * main_ counts, so the two are reset together.
 */
#include "platform/audio/AudioSourceState.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/check.hpp"

namespace vl {

namespace {

// Frame times summed over a clip land a hair short of its length (sixty steps
// of 1/60 s make 0.9999999999999999 s); a voice that close to the end is done.
constexpr double kEndTolerance = 1e-6;

// Ids start at 1, so the default id 0 of an AudioVoice never names a started voice. Relaxed order
// is enough because only uniqueness matters.
std::uint64_t nextVoiceId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Moves a voice on by `step` seconds of clip time; false once it has ended.
bool advanceVoice(AudioVoice& voice, double step, bool loops) {
  const double length = voice.clip->length();
  voice.position += step;
  if (voice.position < length - kEndTolerance) return true;
  // A looping clip without length ends here too, which keeps a zero divisor out of the fmod below.
  if (!loops || length <= 0.0) return false;
  // The overshoot carries over: a 2 s clip at 2.3 s goes on at 0.3 s.
  voice.position = std::fmod(voice.position, length);
  // A voice at 1.9999995 s of 2 s counts as ended, yet fmod leaves it there; it restarts from 0.
  if (voice.position >= length - kEndTolerance) voice.position = 0.0;
  return true;
}

}  // namespace

AudioSourceState::AudioSourceState(AudioSourceDef def)
    : clip_(std::move(def.clip)),
      loop_(def.loop),
      playOnAwake_(def.playOnAwake),
      ignoreListenerPause_(def.ignoreListenerPause),
      output_(std::move(def.output)) {
  setVolume(def.volume);
  setPitch(def.pitch);
}

void AudioSourceState::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  hasMain_ = false;
  main_ = {};
}

// NaN fails the comparison and so becomes 0, like a negative volume.
void AudioSourceState::setVolume(float volume) { volume_ = volume >= 0.f ? std::min(volume, 1.f) : 0.f; }

void AudioSourceState::setPitch(float pitch) { pitch_ = pitch; }

void AudioSourceState::play() {
  if (!clip_) return;
  main_ = {nextVoiceId(), clip_, 0.0, 1.f};
  hasMain_ = true;
}

void AudioSourceState::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  oneShots_.push_back({nextVoiceId(), std::move(clip), 0.0, volumeScale >= 0.f ? volumeScale : 0.f});
}

void AudioSourceState::stop() {
  hasMain_ = false;
  main_ = {};
  oneShots_.clear();
}

void AudioSourceState::onShown() {
  if (playOnAwake_) play();
}

float AudioSourceState::effectivePitch() const { return std::max(0.f, pitch_ * output_.pitch()); }

void AudioSourceState::advance(double /*scaledDt*/, double unscaledDt, bool listenerPaused) {
  VL_CHECK(unscaledDt >= 0.0, "AudioSourceState::advance: unscaledDt must be 0 s or more");
  if (listenerPaused && !ignoreListenerPause_) return;
  const double step = unscaledDt * double(effectivePitch());
  // At pitch 0 the voices keep their place and isPlaying() stays true.
  if (step <= 0.0) return;

  if (hasMain_ && !advanceVoice(main_, step, loop_)) {
    hasMain_ = false;
    main_ = {};
  }
  // An ended one-shot is marked by a null clip and erased after the loop, which keeps the rest
  // oldest first.
  for (AudioVoice& v : oneShots_)
    if (!advanceVoice(v, step, false)) v.clip.reset();
  std::erase_if(oneShots_, [](const AudioVoice& v) { return v.clip == nullptr; });
}

}  // namespace vl
