#pragma once
// Every key the game keeps in the preference store, in one place. Components
// read and write their keys through these names; docs/preferences.md has the
// table with the meaning of each value and who writes and reads it.
//
// Absent keys read as 0, 0.0 or "". A component that needs another default
// tests for 0 itself; nothing passes a default of its own to the store.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/prefs/PrefStore.hpp"

namespace vl {

/// One level of season 1 and the key that records it as finished.
struct SeasonLevel {
  /// The level's name ("TrainingBegin").
  std::string_view name;
  /// Its progress key ("season1_TrainingBegin"): 1 = finished at least once, anything else = not.
  std::string_view progressKey;
  /// True for the two challenge levels, which are always open.
  bool challenge;
};

namespace prefkey {

/// The nine normal levels in the order they open, then the two challenge levels.
inline constexpr std::array<SeasonLevel, 11> season1Levels{{
    {"TrainingBegin", "season1_TrainingBegin", false},
    {"LavaTown", "season1_LavaTown", false},
    {"Ruins", "season1_Ruins", false},
    {"FantasyDino", "season1_FantasyDino", false},
    {"NightTown", "season1_NightTown", false},
    {"SawChill", "season1_SawChill", false},
    {"LavaTownTwo", "season1_LavaTownTwo", false},
    {"DinoTerror", "season1_DinoTerror", false},
    {"FinalFantasy", "season1_FinalFantasy", false},
    {"GetOut", "season1_GetOut", true},
    {"TrashRock", "season1_TrashRock", true},
}};
/// Number of normal levels at the front of season1Levels.
inline constexpr std::size_t season1NormalLevels = 9;

/// The group of the normal levels; also a value of RequestLevelWindow.
inline constexpr std::string_view groupWorldApocalypse = "season1_WorldApocalypse";
/// The group of the challenge levels; also a value of RequestLevelWindow.
inline constexpr std::string_view groupHermesTrials = "season1_HermesTrials";

/// string: the level window the main menu opens when it starts ("" = none).
inline constexpr std::string_view RequestLevelWindow = "RequestLevelWindow";
/// int: non-zero once the first-launch flow has opened the intro.
inline constexpr std::string_view isFirstLaunch = "isFirstLaunch";
/// int: 1 = only non-personalised adverts, 0 = personalised allowed.
inline constexpr std::string_view isNonPesonalAds = "isNonPesonalAds";
/// int: respawns left before the next player-dead event.
inline constexpr std::string_view freeLiveAdvertising = "freeLiveAdvertising";
/// float: render-resolution factor (0.0 = not set, default 0.4).
inline constexpr std::string_view Resolution = "Resolution";
/// int: 1 = post-processing off, 2 = on (0 = not set, default 2).
inline constexpr std::string_view PostProcessMode = "PostProcessMode";
/// int: 1 = shadows off, 2 = hard shadows (0 = not set, default 1).
inline constexpr std::string_view DynamicShadows = "DynamicShadows";
/// float: the four volume sliders, 0…1 (default 1.0, loaded only when their flag is 1.0).
inline constexpr std::string_view SliderVolumeMaster = "SliderVolumeMaster";
inline constexpr std::string_view SliderVolumeMusic = "SliderVolumeMusic";
inline constexpr std::string_view SliderVolumeSounds = "SliderVolumeSounds";
inline constexpr std::string_view SliderVolumeUI_sounds = "SliderVolumeUI_sounds";
/// float: 1.0 once the matching volume has been stored.
inline constexpr std::string_view master_IsChanged = "master_IsChanged";
inline constexpr std::string_view music_IsChanged = "music_IsChanged";
inline constexpr std::string_view sounds_IsChanged = "sounds_IsChanged";
inline constexpr std::string_view uiSounds_IsChanged = "uiSounds_IsChanged";
/// float: horizontal and vertical look sensitivity (0.0 = not set, default 0.2).
inline constexpr std::string_view SliderSensX = "SliderSensX";
inline constexpr std::string_view SliderSensY = "SliderSensY";
/// string: the language chosen in the language carousel ("" = not chosen yet).
inline constexpr std::string_view chosenLanguage = "chosenLanguage";
/// int: the crosshair setting (0 = never chosen: shown except for touch play, 1 = on, 2 = off).
inline constexpr std::string_view crosshair = "crosshair";

// Our own settings, beside the game's: never one of the keys above.

/// float: field of view standing still, degrees 30…120 (0.0 = not set, default 60).
inline constexpr std::string_view comfortFieldOfView = "comfortFieldOfView";
/// int: vertical look inverted, 1 = on, 2 = off (0 = not set: off).
inline constexpr std::string_view controlsInvertLookY = "controlsInvertLookY";
/// float: factor on the look while the gamepad is in use, 0.1…5 (0.0 = not set, default 1).
inline constexpr std::string_view controlsPadLookSensitivity = "controlsPadLookSensitivity";
/// int: a death shakes the camera and shaking objects move, 1 = on, 2 = off (0 = not set: on).
inline constexpr std::string_view comfortCameraShake = "comfortCameraShake";
/// float: strength of slow motion's tint and of the vignette, 0…1 (absent = not set, 1; a stored 0 is kept).
inline constexpr std::string_view comfortScreenEffects = "comfortScreenEffects";
/// int: the window, 1 = windowed, 2 = fullscreen, 3 = borderless (0 = not set: windowed).
inline constexpr std::string_view displayWindowMode = "displayWindowMode";
/// int: vsync, 1 = on, 2 = off (0 = not set: on).
inline constexpr std::string_view displayVsync = "displayVsync";
/// int: most frames a second, 30, 60 or 120, −1 = no cap (0 = not set: no cap).
inline constexpr std::string_view displayFrameCap = "displayFrameCap";

/// One key of the table with the type it is stored as.
struct KeyType {
  std::string_view key;
  PrefType type;
};

/// Every key besides the progress keys, with its type.
inline constexpr std::array<KeyType, 27> settingsAndFlags{{
    {RequestLevelWindow, PrefType::String},
    {isFirstLaunch, PrefType::Int},
    {isNonPesonalAds, PrefType::Int},
    {freeLiveAdvertising, PrefType::Int},
    {Resolution, PrefType::Float},
    {PostProcessMode, PrefType::Int},
    {DynamicShadows, PrefType::Int},
    {SliderVolumeMaster, PrefType::Float},
    {SliderVolumeMusic, PrefType::Float},
    {SliderVolumeSounds, PrefType::Float},
    {SliderVolumeUI_sounds, PrefType::Float},
    {master_IsChanged, PrefType::Float},
    {music_IsChanged, PrefType::Float},
    {sounds_IsChanged, PrefType::Float},
    {uiSounds_IsChanged, PrefType::Float},
    {SliderSensX, PrefType::Float},
    {SliderSensY, PrefType::Float},
    {chosenLanguage, PrefType::String},
    {crosshair, PrefType::Int},
    {comfortFieldOfView, PrefType::Float},
    {controlsInvertLookY, PrefType::Int},
    {controlsPadLookSensitivity, PrefType::Float},
    {comfortCameraShake, PrefType::Int},
    {comfortScreenEffects, PrefType::Float},
    {displayWindowMode, PrefType::Int},
    {displayVsync, PrefType::Int},
    {displayFrameCap, PrefType::Int},
}};

}  // namespace prefkey

/// The progress entry of a level by its name ("LavaTown"), or null.
const SeasonLevel* findSeasonLevel(std::string_view name);
/// True when the key is one of the eleven progress keys.
bool isProgressKey(std::string_view key);
/// True when the level of that progress key counts as finished: it reads exactly 1.
bool isLevelFinished(const PrefStore& prefs, std::string_view progressKey);

/// Writes a value and saves at once, as every writer of the store does.
void storeInt(PrefStore& prefs, std::string_view key, std::int32_t value);
void storeFloat(PrefStore& prefs, std::string_view key, float value);
void storeString(PrefStore& prefs, std::string_view key, std::string_view value);

}  // namespace vl
