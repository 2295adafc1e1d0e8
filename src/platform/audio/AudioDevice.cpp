/*
 * Turns the voices held by the source states into sound. Opening creates a context and a fixed
 * pool of OpenAL sources, or leaves the device silent. An update visits the voices first: one that
 * holds a slot is synced, a new one is put on a pending list. Slots whose voice was not seen are
 * then released, and after that the pending voices start, with their clip decoded or uploaded if
 * needed. The frame counter tells seen slots from stale ones, and a buffer is deleted once its
 * clip has died.
 */
#include "platform/audio/AudioDevice.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/check.hpp"

namespace vl {

namespace {

// OpenAL plays on its own clock while the state model follows the frame clock;
// when the two drift further apart than this (in clip seconds), the OpenAL
// source is put back at the model's position.
constexpr double kMaxDrift = 0.1;

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

// Unset, empty and exactly "0" leave sound on; any other text, even "false", turns it off.
bool audioDisabledByEnvironment() {
  const char* value = std::getenv("VL_NO_AUDIO");
  return value && *value && std::string_view(value) != "0";
}

// 16-bit samples halve the memory of a float buffer and every OpenAL takes
// them; clips of more than two channels are folded to mono.
std::vector<std::int16_t> toPcm16(const AudioClip& clip, ALenum& format) {
  const std::vector<float>& in = clip.samples();
  const int channels = clip.channels();
  // Clamping comes first because a sample beyond ±1 would overflow 16 bits. 1.0 becomes 32767,
  // -1.0 becomes -32767 and 0.5 becomes 16384.
  auto convert = [](float s) { return std::int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); };
  std::vector<std::int16_t> out;
  if (channels <= 2) {
    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    out.reserve(in.size());
    for (float s : in) out.push_back(convert(s));
    return out;
  }
  format = AL_FORMAT_MONO16;
  // Rounds down, so an incomplete last frame is dropped. The channels are averaged, not summed,
  // which keeps the result within the range of the input: 0.6 on one of six channels and silence
  // on the rest gives 0.1.
  const std::size_t frames = in.size() / std::size_t(channels);
  out.reserve(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0.f;
    for (int c = 0; c < channels; ++c) sum += in[f * std::size_t(channels) + std::size_t(c)];
    out.push_back(convert(sum / float(channels)));
  }
  return out;
}

}  // namespace

struct AudioDevice::Impl {
  // One OpenAL source of the pool, with the settings last sent to it. sync() compares against
  // these copies and sends only what changed, so they must be updated together with the OpenAL
  // source.
  struct Slot {
    ALuint source = 0;
    std::uint64_t voice = 0;                  // 0 while free
    std::shared_ptr<const AudioClip> clip{};  // keeps the buffer's clip alive while attached
    std::uint64_t seenFrame = 0;
    float gain = -1.f;
    float pitch = -1.f;
    bool looping = false;
    bool held = false;
  };
  struct Buffer {
    ALuint id = 0;  // 0 when the upload failed; it is not tried again
    // Weak, so that the cache does not keep a clip alive; update() deletes the buffer after the
    // last owner has let go.
    std::weak_ptr<const AudioClip> clip;
  };
  // A voice seen in this update that has no slot yet. The pointer refers into the caller's source
  // states, so it may be used only until that update returns.
  struct Pending {
    const AudioVoice* voice;
    float gain;
    float pitch;
    bool looping;
    bool held;
  };

  AudioDeviceDef def;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string name;
  std::vector<Slot> slots;
  std::vector<int> freeSlots;
  // Maps a voice id to its index in slots. It holds exactly the voices that occupy a slot; start()
  // adds the entry and release() removes it.
  std::unordered_map<std::uint64_t, int> slotOfVoice;
  std::unordered_map<std::uint64_t, Buffer> buffers;
  std::vector<Pending> pending;
  // Long clips being decoded off the main thread, by clip id.
  std::unordered_map<std::uint64_t, std::future<void>> decoding;
  std::uint64_t frame = 0;
  AudioDeviceStats stats;
  bool reportedAlError = false;

  void info(const std::string& text) const {
    if (def.log) def.log->info(text);
  }
  void error(const std::string& text) const {
    if (def.log) def.log->error(text);
  }

  void goSilent(const std::string& why) { info("audio: no sound output (" + why + "); the game runs silently"); }

  void open() {
    if (def.headless) return goSilent("headless run");
    if (audioDisabledByEnvironment()) return goSilent("VL_NO_AUDIO is set");

    device = alcOpenDevice(def.deviceName.empty() ? nullptr : def.deviceName.c_str());
    if (!device) return goSilent("no output device could be opened");
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      close();
      return goSilent("the output device refused a context");
    }

    // Clears any earlier error, so that the check in the loop sees only what alGenSources reports.
    alGetError();
    for (int i = 0; i < def.voices; ++i) {
      ALuint source = 0;
      alGenSources(1, &source);
      // Running out of sources early is no failure: the pool is simply as large as what was
      // obtained, and only an empty pool makes the device silent.
      if (alGetError() != AL_NO_ERROR) break;
      // Sources are heard as they are, without distance or direction.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
      alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
      slots.push_back({.source = source});
    }
    if (slots.empty()) {
      close();
      return goSilent("the output device gave no voices");
    }
    // Filled from the highest index down because slots are taken from the back, so slot 0 is
    // handed out first.
    for (int i = int(slots.size()) - 1; i >= 0; --i) freeSlots.push_back(i);
    slotOfVoice.reserve(slots.size());
    pending.reserve(slots.size());

    const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
    name = specifier ? specifier : "default";
    info("audio: sound output on \"" + name + "\" with " + std::to_string(slots.size()) + " voices");
  }

  // Also cleans up a half-opened device, and a second call does nothing harmful because the
  // handles are nulled. Sources go before buffers, since OpenAL refuses to delete a buffer that is
  // still attached, and the context goes before its device.
  void close() {
    decoding.clear();  // waits for the decodes under way
    if (context) {
      ALCcontext* previous = alcGetCurrentContext();
      alcMakeContextCurrent(context);
      for (Slot& s : slots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
      }
      for (auto& [id, b] : buffers)
        if (b.id) alDeleteBuffers(1, &b.id);
      // A context must not be current when it is destroyed. Another context that was current
      // before is put back.
      alcMakeContextCurrent(previous != context ? previous : nullptr);
      alcDestroyContext(context);
    }
    slots.clear();
    freeSlots.clear();
    slotOfVoice.clear();
    buffers.clear();
    context = nullptr;
    if (device) alcCloseDevice(device);
    device = nullptr;
    name.clear();
  }

  // Returns the clip's OpenAL buffer, uploading it on first use. A failed upload is cached as 0
  // too, so the conversion and the error message happen once per clip and not on every frame.
  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.id;
    ALenum format = AL_FORMAT_MONO16;
    const std::vector<std::int16_t> pcm = toPcm16(*clip, format);
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    ALenum err = alGetError();
    if (err == AL_NO_ERROR) {
      alBufferData(id, format, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
      err = alGetError();
      if (err != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        id = 0;
      }
    } else {
      id = 0;
    }
    if (!id)
      error("audio: sound clip \"" + clip->name() + "\" could not be uploaded (OpenAL error " + hex(unsigned(err)) +
            "); it plays unheard");
    buffers.emplace(clip->id(), Buffer{id, clip});
    return id;
  }

  // Brings a playing slot in line with the model: changed settings are sent, then the position is
  // corrected if it has drifted too far.
  void sync(Slot& s, const AudioVoice& v, float gain, float pitch, bool looping, bool held) {
    if (gain != s.gain) alSourcef(s.source, AL_GAIN, s.gain = gain);
    // OpenAL takes only pitches above zero. A voice at pitch 0 is held by update() and keeps its
    // last valid pitch here.
    if (pitch != s.pitch && pitch > 0.f) alSourcef(s.source, AL_PITCH, s.pitch = pitch);
    if (looping != s.looping) alSourcei(s.source, AL_LOOPING, (s.looping = looping) ? AL_TRUE : AL_FALSE);
    if (held != s.held) {
      if (held)
        alSourcePause(s.source);
      else
        alSourcePlay(s.source);
      s.held = held;
    }
    // A paused source is not compared with the model; any difference is corrected on the first
    // sync after it resumes.
    if (held) return;

    ALint state = AL_STOPPED;
    ALfloat offset = 0.f;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    alGetSourcef(s.source, AL_SEC_OFFSET, &offset);
    const double length = v.clip->length();
    // A stopped source reports offset 0, so it is counted as being at the clip's end. In a 2 s
    // clip with the model at 1.95 the drift is 0.05 and the sound is left finished; with the model
    // at 1.0 it is 1.0 and the sound is started again.
    const double heard = state == AL_STOPPED ? length : double(offset);
    double drift = heard - v.position;
    // Measures the short way round the loop. In a 4 s loop, 0.02 heard against 3.98 in the model
    // is a raw drift of -3.96, which becomes 0.04 and needs no jump.
    if (looping && length > 0.0) drift = std::remainder(drift, length);
    if (std::abs(drift) > kMaxDrift) {
      alSourcef(s.source, AL_SEC_OFFSET, float(v.position));
      if (state != AL_PLAYING) alSourcePlay(s.source);
    }
  }

  // Starts decoding a long clip on a thread of its own, once.
  void decodeAhead(const std::shared_ptr<const AudioClip>& clip) {
    // The entry itself marks a decode as under way, so further voices or frames asking for the
    // same clip return at once.
    auto [it, fresh] = decoding.try_emplace(clip->id());
    if (!fresh) return;
    try {
      // The lambda holds its own reference, so the clip outlives the decode even if every source
      // drops it. Destroying a future made with std::launch::async blocks until the thread is
      // done, which close() relies on.
      it->second = std::async(std::launch::async, [clip] { (void)clip->samples(); });
    } catch (const std::system_error&) {
      decoding.erase(it);
      (void)clip->samples();  // no thread to be had: decode here
    }
  }

  // Moves a pending voice into a free slot. When it returns early the voice gets no slot, so it is
  // pending again on the next update and is retried for as long as it plays.
  void start(const Pending& p) {
    // A long clip's voice starts on the first frame its samples are in, at
    // the position the voice has reached by then; the frames meanwhile never
    // wait for the decode.
    if (!p.voice->clip->samplesReady()) return decodeAhead(p.voice->clip);
    // Comes before the check for a free slot, so a clip is uploaded even when the pool is full,
    // and a clip that failed to upload is not counted as unheard.
    const ALuint buffer = bufferFor(p.voice->clip);
    if (!buffer) return;
    if (freeSlots.empty()) {
      ++stats.unheard;
      return;
    }
    const int index = freeSlots.back();
    freeSlots.pop_back();
    Slot& s = slots[std::size_t(index)];
    s.voice = p.voice->id;
    s.clip = p.voice->clip;
    s.seenFrame = frame;
    s.gain = p.gain;
    // A voice that starts at pitch 0 is held, so 1 merely stands in until sync() sends a real
    // pitch.
    s.pitch = p.pitch > 0.f ? p.pitch : 1.f;
    s.looping = p.looping;
    s.held = p.held;
    alSourcei(s.source, AL_BUFFER, ALint(buffer));
    alSourcef(s.source, AL_GAIN, s.gain);
    alSourcef(s.source, AL_PITCH, s.pitch);
    alSourcei(s.source, AL_LOOPING, s.looping ? AL_TRUE : AL_FALSE);
    alSourcef(s.source, AL_SEC_OFFSET, float(p.voice->position));
    if (!s.held) alSourcePlay(s.source);
    slotOfVoice.emplace(s.voice, index);
  }

  // Stops the slot's source and returns it to the pool. Detaching the buffer and dropping the clip
  // reference are what allow update() to delete the buffer later.
  void release(int index) {
    Slot& s = slots[std::size_t(index)];
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    slotOfVoice.erase(s.voice);
    s.voice = 0;
    s.clip.reset();
    freeSlots.push_back(index);
  }

  void visit(const AudioVoice& v, float gain, float pitch, bool looping, bool held) {
    if (!v.clip->hasSamples()) return;
    if (auto it = slotOfVoice.find(v.id); it != slotOfVoice.end()) {
      Slot& s = slots[std::size_t(it->second)];
      s.seenFrame = frame;
      sync(s, v, gain, pitch, looping, held);
      return;
    }
    pending.push_back({&v, gain, pitch, looping, held});
  }

  void update(std::span<const AudioSourceState* const> sources, bool listenerPaused) {
    // OpenAL calls act on the current context, which other code may have switched since the last
    // update.
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    ++frame;
    pending.clear();
    stats = {};

    for (const AudioSourceState* src : sources) {
      if (!src) continue;
      const float gain = src->effectiveGain();
      const float pitch = src->effectivePitch();
      // Pitch 0 means standing still, which OpenAL cannot play, so it is rendered as a pause.
      const bool held = (listenerPaused && !src->ignoreListenerPause()) || pitch <= 0.f;
      if (const AudioVoice* main = src->mainVoice()) visit(*main, gain, pitch, src->loop(), held);
      for (const AudioVoice& shot : src->oneShots()) visit(shot, gain * shot.volumeScale, pitch, false, held);
    }
    // Free the sources of voices that are gone before handing any out, so a
    // restarted clip can take the source its old voice had.
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i].voice != 0 && slots[i].seenFrame != frame) release(int(i));
    for (const Pending& p : pending) start(p);
    // A wait of zero seconds only polls, so unfinished decodes stay in the map without holding up
    // the frame.
    std::erase_if(decoding, [](const auto& job) {
      return job.second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });

    // Runs after the releases above, so a clip whose last owner was a slot already counts as
    // expired here.
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        if (it->second.id) alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
      } else {
        if (it->second.id) ++stats.buffers;
        ++it;
      }
    }
    stats.rendered = int(slots.size() - freeSlots.size());

    const ALenum err = alGetError();
    if (err != AL_NO_ERROR && !reportedAlError) {
      reportedAlError = true;
      error("audio: OpenAL reported error " + hex(unsigned(err)) + " while rendering; later errors are not logged");
    }
  }
};

AudioDevice::AudioDevice(AudioDeviceDef def) : impl_(std::make_unique<Impl>()) {
  VL_CHECK(def.voices > 0, "AudioDeviceDef::voices must be at least 1");
  impl_->def = std::move(def);
  impl_->open();
}

AudioDevice::~AudioDevice() { impl_->close(); }

bool AudioDevice::isOpen() const { return impl_->context != nullptr; }

const std::string& AudioDevice::deviceName() const { return impl_->name; }

int AudioDevice::voiceCapacity() const { return int(impl_->slots.size()); }

void AudioDevice::update(std::span<const AudioSourceState* const> sources, bool listenerPaused) {
  if (!isOpen()) return;
  impl_->update(sources, listenerPaused);
}

AudioDeviceStats AudioDevice::stats() const { return impl_->stats; }

}  // namespace vl
