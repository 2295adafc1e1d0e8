#pragma once
// A sound that plays through the pause: at start it marks the audio source
// on its object to ignore the listener pause, so it keeps sounding while the
// pause controller holds every other sound. Without a source on its object
// it logs one error line at start.

#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class ignoreAudioListenerSource : public Component {
 public:
  void start() override;

  static void reflect(TypeBuilder<ignoreAudioListenerSource>& t);

 private:
  /// The source that ignores the pause, found at start.
  Ref<AudioSource> asource;
};

}  // namespace vl
