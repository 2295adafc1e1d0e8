/*
 * Carries a volume from a slider or the preferences to the mixer and into the preferences, with
 * one set of code for the four channels. A table row says which members, mixer parameter and keys
 * a channel uses, and the private methods take the row's index. At the start each channel goes
 * through load() or setDefault(), and both pass through change(), which sets the mixer and then
 * calls save().
 */
#include "settings/SoundsSettings.hpp"

#include <cmath>

#include "levelflow/PrefKeys.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/Slider.hpp"

namespace vl {

// One volume channel: its slider, mixer parameter, keys and fields.
struct SoundsSettings::Channel {
  // A pointer to a member, not to a slider, so one static table serves every instance; it is read
  // as this->*c.slider.
  Ref<Slider> SoundsSettings::*slider;
  const char* parameter;
  std::string_view valueKey;
  std::string_view flagKey;
  float SoundsSettings::*defaultValue;
  // Filled by start() from the stored value and read by load(); a later slider change leaves it as
  // it is.
  float SoundsSettings::*current;
};

namespace {

constexpr float kSilence = -80.f;

}  // namespace

const SoundsSettings::Channel& SoundsSettings::channel(int i) const {
  // The row order is the index that the ChangeVolume methods and the header's wrappers pass: 0
  // master, 1 music, 2 sounds, 3 interface. i must be 0 to 3, and the loop in start() has to match
  // the number of rows.
  static const Channel channels[] = {
      {&SoundsSettings::sliderVolumeMaster, "MasterVolume", prefkey::SliderVolumeMaster, prefkey::master_IsChanged,
       &SoundsSettings::SliderMasterDefault, &SoundsSettings::SliderMasterCurrent},
      {&SoundsSettings::sliderVolumeMusic, "MusicVolume", prefkey::SliderVolumeMusic, prefkey::music_IsChanged,
       &SoundsSettings::SliderMusicDefault, &SoundsSettings::SliderMusicCurrent},
      {&SoundsSettings::sliderVolumeSounds, "SoundsVolume", prefkey::SliderVolumeSounds, prefkey::sounds_IsChanged,
       &SoundsSettings::SliderSoundsDefault, &SoundsSettings::SliderSoundsCurrent},
      {&SoundsSettings::sliderVolumeUI_sounds, "UI_soundsVolume", prefkey::SliderVolumeUI_sounds,
       prefkey::uiSounds_IsChanged, &SoundsSettings::SliderUI_soundsDefault, &SoundsSettings::SliderUI_soundsCurrent},
  };
  return channels[i];
}

// log10(0) is minus infinity, so 0 and below take the fixed floor instead. 1 gives 0 dB, 0.5 about
// −6 dB and 0.1 gives −20 dB.
float SoundsSettings::decibels(float volume) { return volume > 0 ? 20.f * std::log10(volume) : kSilence; }

void SoundsSettings::start() {
  PrefStore& prefs = engine().prefs();
  for (int i = 0; i < 4; ++i) {
    const Channel& c = channel(i);
    // While the flag is 0 the default is applied, and save() sets the flag on the way, so the next
    // start loads. A stored 0 with its flag at 1 goes to load() and stays silent.
    if (prefs.getFloat(c.flagKey) != 0.f) {
      this->*c.current = prefs.getFloat(c.valueKey);
      load(i);
    } else {
      setDefault(i);
    }
  }
}

void SoundsSettings::change(int i, float volume) {
  if (AudioMixer* mixer = Mixer.get()) mixer->setFloat(channel(i).parameter, decibels(volume));
  save(i);
}

void SoundsSettings::load(int i) {
  const Channel& c = channel(i);
  const float current = this->*c.current;
  // Has to come before change(): save() inside it stores what the slider shows, which would
  // otherwise still be the old position.
  if (Slider* s = (this->*c.slider).get()) s->setValue(current);
  change(i, current);
  storeFloat(engine().prefs(), c.valueKey, current);
}

void SoundsSettings::setDefault(int i) {
  const Channel& c = channel(i);
  const float value = this->*c.defaultValue;
  if (Slider* s = (this->*c.slider).get()) s->setValue(value);
  change(i, value);
  // Stores the value directly as well, since save() writes none for a channel without a slider.
  storeFloat(engine().prefs(), c.valueKey, value);
}

void SoundsSettings::save(int i) {
  const Channel& c = channel(i);
  PrefStore& prefs = engine().prefs();
  // The slider's value is stored, not the change's argument. Without a
  // slider in the scene there is no value to store.
  if (Slider* s = (this->*c.slider).get()) prefs.setFloat(c.valueKey, s->value());
  prefs.setFloat(c.flagKey, 1.f);
  prefs.save();
}

void SoundsSettings::ChangeVolumeMaster(float volume) { change(0, volume); }
void SoundsSettings::ChangeVolumeMusic(float volume) { change(1, volume); }
void SoundsSettings::ChangeVolumeSounds(float volume) { change(2, volume); }
void SoundsSettings::ChangeVolumeUI_sounds(float volume) { change(3, volume); }

// Each of these calls saves by itself, so the preferences are saved channel by channel.
void SoundsSettings::SetDefault_AllSounds() {
  SetDefaultVolume_Master();
  SetDefaultVolume_Music();
  SetDefaultVolume_Sounds();
  SetDefaultVolume_UI_sounds();
}

void SoundsSettings::reflect(TypeBuilder<SoundsSettings>& t) {
  t.field("Mixer", &SoundsSettings::Mixer)
      .field("sliderVolumeMaster", &SoundsSettings::sliderVolumeMaster)
      .field("sliderVolumeMusic", &SoundsSettings::sliderVolumeMusic)
      .field("sliderVolumeSounds", &SoundsSettings::sliderVolumeSounds)
      .field("sliderVolumeUI_sounds", &SoundsSettings::sliderVolumeUI_sounds)
      .state("SliderMasterDefault", &SoundsSettings::SliderMasterDefault)
      .state("SliderMasterCurrent", &SoundsSettings::SliderMasterCurrent)
      .state("SliderMusicDefault", &SoundsSettings::SliderMusicDefault)
      .state("SliderMusicCurrent", &SoundsSettings::SliderMusicCurrent)
      .state("SliderSoundsDefault", &SoundsSettings::SliderSoundsDefault)
      .state("SliderSoundsCurrent", &SoundsSettings::SliderSoundsCurrent)
      .state("SliderUI_soundsDefault", &SoundsSettings::SliderUI_soundsDefault)
      .state("SliderUI_soundsCurrent", &SoundsSettings::SliderUI_soundsCurrent)
      .op("ChangeVolumeMaster", &SoundsSettings::ChangeVolumeMaster)
      .op("ChangeVolumeMusic", &SoundsSettings::ChangeVolumeMusic)
      .op("ChangeVolumeSounds", &SoundsSettings::ChangeVolumeSounds)
      .op("ChangeVolumeUI_sounds", &SoundsSettings::ChangeVolumeUI_sounds)
      .op("SetDefault_AllSounds", &SoundsSettings::SetDefault_AllSounds);
}

}  // namespace vl
