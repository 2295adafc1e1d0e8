#pragma once
// Sound output through OpenAL Soft. The device renders the state of the
// sources once per frame and never changes it: each playing voice gets an
// OpenAL source from a fixed pool, its clip is uploaded on first use, and gain,
// pitch, looping and the listener pause are copied over. When no output can be
// opened (or none is wanted) the device stays silent and the game plays on.

#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioSourceState.hpp"
#include "platform/core/log.hpp"

namespace vl {

/// Settings of the output device.
struct AudioDeviceDef {
  /// Open nothing at all; the sources keep their full state model (headless runs, tests).
  bool headless = false;
  /// Where the one start-up line and any output trouble are written; may be null.
  Log* log = nullptr;
  /// OpenAL sources reserved for voices. Voices beyond them play on in the
  /// state model without being heard.
  int voices = 64;
  /// Output device to open; empty for the system's default.
  std::string deviceName{};
};

/// What the last update did.
struct AudioDeviceStats {
  /// Voices being rendered by an OpenAL source.
  int rendered = 0;
  /// Audible voices that found no free OpenAL source and stay unheard.
  int unheard = 0;
  /// Clips uploaded to OpenAL buffers and still in use.
  int buffers = 0;
};

/// The sound output. One per program; the environment variable VL_NO_AUDIO
/// (any value but empty or "0") keeps it silent like the headless flag.
class AudioDevice {
 public:
  explicit AudioDevice(AudioDeviceDef def = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// True when an output device is open and sounds are heard.
  bool isOpen() const;
  /// Name of the open output device; empty when silent.
  const std::string& deviceName() const;
  /// Number of OpenAL sources in the pool (0 when silent).
  int voiceCapacity() const;

  /// Renders these sources as they stand after this frame's advance. Voices
  /// that no longer appear (ended, stopped, or their source gone) fall silent.
  /// Null entries are skipped. Does nothing when silent.
  void update(std::span<const AudioSourceState* const> sources, bool listenerPaused);

  /// What the last update did.
  AudioDeviceStats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
