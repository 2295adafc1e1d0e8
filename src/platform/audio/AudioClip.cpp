#include "platform/audio/AudioClip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/check.hpp"

namespace vl {

namespace {

std::uint64_t nextClipId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::string readError(const std::filesystem::path& file, std::string_view why) {
  return "cannot read sound clip \"" + file.string() + "\": " + std::string(why);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples) {
  VL_CHECK(channels > 0, "AudioClip::fromSamples: channels must be at least 1");
  VL_CHECK(sampleRate > 0, "AudioClip::fromSamples: sampleRate must be at least 1");
  VL_CHECK(samples.size() % std::size_t(channels) == 0,
           "AudioClip::fromSamples: the sample count must be a whole number of frames");
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  clip->samples_ = std::move(samples);
  clip->frames_ = std::int64_t(clip->samples_.size()) / channels;
  clip->length_ = double(clip->frames_) / double(sampleRate);
  clip->id_ = nextClipId();
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::withLength(std::string name, double seconds) {
  VL_CHECK(std::isfinite(seconds) && seconds >= 0.0, "AudioClip::withLength: the length must be 0 s or more");
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->length_ = seconds;
  clip->id_ = nextClipId();
  return clip;
}

namespace {

struct Decoded {
  int channels = 0, sampleRate = 0;
  sf_count_t headerFrames = 0;
  bool compressed = false;  // OGG or FLAC: the frame count comes from the stream itself
  bool deferred = false;    // only the header was read: the clip decodes when it is first played
  std::vector<float> samples;
  std::string error;  // empty on success
};

enum class Read { Whole, HeaderIfLong };

// A long compressed clip is decoded only when it is first played.
bool decodesOnDemand(const Decoded& d) {
  return d.compressed && d.headerFrames > 0 && double(d.headerFrames) / double(d.sampleRate) > kDecodeOnDemandSeconds;
}

// Opens the file once and decodes it whole, unless `read` lets a long clip
// stop after its header (opening an OGG file alone sets up all its codebooks).
Decoded decodeFile(const std::filesystem::path& file, Read read) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    d.error = readError(file, sf_strerror(nullptr));
    return d;
  }
  d.channels = info.channels;
  d.sampleRate = info.samplerate;
  d.headerFrames = info.frames;
  const int container = info.format & SF_FORMAT_TYPEMASK;
  d.compressed = container == SF_FORMAT_OGG || container == SF_FORMAT_FLAC;
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(sf);
    d.error = readError(file, "the file reports no channels or no sample rate");
    return d;
  }
  if (read == Read::HeaderIfLong && decodesOnDemand(d)) {
    d.deferred = true;
    sf_close(sf);
    return d;
  }

  // Read in blocks rather than trusting the frame count of the header, so a
  // damaged header can neither make us allocate wildly nor read past the data.
  constexpr sf_count_t kBlockFrames = 4096;
  const std::size_t channels = std::size_t(info.channels);
  std::vector<float> block(std::size_t(kBlockFrames) * channels);
  for (;;) {
    const sf_count_t got = sf_readf_float(sf, block.data(), kBlockFrames);
    if (got <= 0) break;
    d.samples.insert(d.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(std::size_t(got) * channels));
  }
  const int err = sf_error(sf);
  if (err != SF_ERR_NO_ERROR) d.error = readError(file, sf_strerror(sf));
  sf_close(sf);
  return d;
}

}  // namespace

const std::vector<float>& AudioClip::samples() const {
  if (!decoded_.load(std::memory_order_acquire))
    std::call_once(decodeOnce_, [this] {
      // The header was sound when the clip loaded; a file damaged or changed
      // since gives what could be read, and never more than the header said.
      Decoded d = decodeFile(deferredFile_, Read::Whole);
      if (d.channels == channels_ && d.sampleRate == sampleRate_) {
        d.samples.resize(std::min(d.samples.size(), std::size_t(frames_) * std::size_t(channels_)));
        samples_ = std::move(d.samples);
      }
      decoded_.store(true, std::memory_order_release);
    });
  return samples_;
}

AudioClipLoad loadAudioClip(const std::filesystem::path& file) {
  Decoded d = decodeFile(file, Read::HeaderIfLong);
  if (!d.error.empty()) return {nullptr, d.error};
  if (d.deferred) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = file.stem().string();
    clip->channels_ = d.channels;
    clip->sampleRate_ = d.sampleRate;
    clip->frames_ = std::int64_t(d.headerFrames);
    clip->length_ = double(clip->frames_) / double(clip->sampleRate_);
    clip->id_ = nextClipId();
    clip->deferredFile_ = file;
    clip->decoded_.store(false, std::memory_order_release);
    return {clip, {}};
  }
  return {AudioClip::fromSamples(file.stem().string(), d.channels, d.sampleRate, std::move(d.samples)), {}};
}

AudioClipLibrary::AudioClipLibrary(AudioClipLibraryDef def) : def_(std::move(def)) {}

AudioClipLoad AudioClipLibrary::load(std::string_view name) {
  std::string key(name);
  const std::filesystem::path relative(key);
  if (key.empty() || relative.is_absolute() || relative.has_root_name())
    return {nullptr, "sound clip name \"" + key + "\" must be a path under " + def_.root.string()};
  for (const auto& part : relative)
    if (part == "..")
      return {nullptr,
              "sound clip name \"" + key + "\" must not contain \"..\"; name a file under " + def_.root.string()};
  if (auto it = clips_.find(key); it != clips_.end()) return {it->second, {}};
  AudioClipLoad result = loadAudioClip(def_.root / key);
  if (result.clip) clips_.emplace(std::move(key), result.clip);
  return result;
}

}  // namespace vl
