#include "platform/audio/AudioClip.hpp"

#include <sndfile.h>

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
  clip->length_ = double(clip->frames()) / double(sampleRate);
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

AudioClipLoad loadAudioClip(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return {nullptr, readError(file, sf_strerror(nullptr))};
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(sf);
    return {nullptr, readError(file, "the file reports no channels or no sample rate")};
  }

  // Read in blocks rather than trusting the frame count of the header, so a
  // damaged header can neither make us allocate wildly nor read past the data.
  constexpr sf_count_t kBlockFrames = 4096;
  const std::size_t channels = std::size_t(info.channels);
  std::vector<float> samples;
  std::vector<float> block(std::size_t(kBlockFrames) * channels);
  for (;;) {
    const sf_count_t got = sf_readf_float(sf, block.data(), kBlockFrames);
    if (got <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + std::ptrdiff_t(std::size_t(got) * channels));
  }
  const int err = sf_error(sf);
  std::string why = err != SF_ERR_NO_ERROR ? sf_strerror(sf) : "";
  sf_close(sf);
  if (err != SF_ERR_NO_ERROR) return {nullptr, readError(file, why)};

  return {AudioClip::fromSamples(file.stem().string(), info.channels, info.samplerate, std::move(samples)), {}};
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
