/*
 * Tells the type registry about the source component and gives the asset store one loader for
 * clips and one for mixers. Either loader answers a failed load with a null pointer and its reason
 * in the error string.
 */
#include "platform/audio/AudioComponents.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerAudioComponents() { TypeRegistry::instance().add<AudioSource>("AudioSource"); }

void registerAudioAssets(Assets& assets) {
  assets.registerKind(AudioClip::kAssetKind, [](const std::filesystem::path& file, Assets&, std::string& error) {
    AudioClipLoad load = loadAudioClip(file);
    if (!load) {
      error = load.error;
      return std::shared_ptr<void>();
    }
    // The return type is a non-const void pointer, so the clip's const has to be cast away first.
    return std::shared_ptr<void>(std::const_pointer_cast<AudioClip>(load.clip));
  });
  assets.registerKind(AudioMixer::kAssetKind, [](const std::filesystem::path& file, Assets& owner, std::string& error) {
    AudioMixerLoad load = AudioMixer::load(file, owner.displayName(file));
    if (!load) {
      error = load.error;
      return std::shared_ptr<void>();
    }
    return std::shared_ptr<void>(load.mixer);
  });
}

}  // namespace vl
