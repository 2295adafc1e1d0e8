#pragma once
// The sound panel: four volume sliders (master, music, effects, interface
// sounds). Each slider value v becomes a mixer level of 20·log10(v) decibels
// (−80 dB at 0 or below) on the exposed parameters "MasterVolume",
// "MusicVolume", "SoundsVolume" and "UI_soundsVolume", and is stored at once.
// A channel's flag key, not its value, tells a stored 0 (silence) from a
// never-stored one.

#include "platform/core/Registry.hpp"

namespace vl {

class AudioMixer;
class Slider;

class SoundsSettings : public Component {
 public:
  /// The game's audio mixer, which receives the four levels; scene.
  Asset<AudioMixer> Mixer;
  /// The four volume sliders, 0…1; scene.
  Ref<Slider> sliderVolumeMaster;
  Ref<Slider> sliderVolumeMusic;
  Ref<Slider> sliderVolumeSounds;
  Ref<Slider> sliderVolumeUI_sounds;

  /// A slider's change: sets the channel's mixer level, then stores the slider's value.
  void ChangeVolumeMaster(float volume);
  void ChangeVolumeMusic(float volume);
  void ChangeVolumeSounds(float volume);
  void ChangeVolumeUI_sounds(float volume);
  /// All four channels back to 1.0 (0 dB), stored.
  void SetDefault_AllSounds();

  /// The mixer level of a slider value, in decibels.
  static float decibels(float volume);

  void start() override;
  static void reflect(TypeBuilder<SoundsSettings>& t);

 private:
  struct Channel;
  const Channel& channel(int i) const;
  void change(int i, float volume);
  void load(int i);
  void setDefault(int i);
  void save(int i);

  void LoadVolume_Master() { load(0); }
  void LoadVolume_Music() { load(1); }
  void LoadVolume_Sounds() { load(2); }
  void LoadVolume_UI_sounds() { load(3); }
  void SetDefaultVolume_Master() { setDefault(0); }
  void SetDefaultVolume_Music() { setDefault(1); }
  void SetDefaultVolume_Sounds() { setDefault(2); }
  void SetDefaultVolume_UI_sounds() { setDefault(3); }
  void SaveVolume_Master() { save(0); }
  void SaveVolume_Music() { save(1); }
  void SaveVolume_Sounds() { save(2); }
  void SaveVolume_UI_sounds() { save(3); }

  float SliderMasterDefault = 1.0f;
  float SliderMasterCurrent = 0;
  float SliderMusicDefault = 1.0f;
  float SliderMusicCurrent = 0;
  float SliderSoundsDefault = 1.0f;
  float SliderSoundsCurrent = 0;
  float SliderUI_soundsDefault = 1.0f;
  float SliderUI_soundsCurrent = 0;
};

}  // namespace vl
