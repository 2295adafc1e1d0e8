/*
 * Carries the comfort choices between the preferences, the panel's controls, the player camera and
 * the render settings. Both the start of the scene and a change by the player go through the same
 * apply methods, which limit numeric values, update the control silently, put the value to use and
 * store it. The start must find the camera and measure its widening before the first apply,
 * because applying a field of view overwrites the numbers it is measured from.
 */
#include "settings/ComfortSettings.hpp"

#include <algorithm>
#include <cmath>

#include "levelflow/PrefKeys.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "player/Pure_FPP_Camera.hpp"

namespace vl {

namespace {

// A stored value out of its range (an edited or damaged file) is pulled in;
// 0 and anything not a number count as never stored.
float storedOr(float stored, float fallback, float lo, float hi) {
  // Tested before the clamp, because std::clamp hands NaN through unchanged, and an infinite value
  // should give the fallback rather than an end of the range.
  if (stored == 0.f || !std::isfinite(stored)) return fallback;
  return std::clamp(stored, lo, hi);
}

}  // namespace

void ComfortSettings::start() {
  // The tag search is only a fallback for a reference left unset. If it finds no camera either,
  // the choices are still shown and stored.
  if (!CameraPlayer)
    if (Object* camera = scene().findWithTag("fppCamera"))
      CameraPlayer = Ref<Pure_FPP_Camera>(camera->getComponent<Pure_FPP_Camera>());
  // How far the view widens beyond its starting angle, kept as a difference: 60 and 70 give 10, so
  // a chosen 90 later widens to 100.
  if (const Pure_FPP_Camera* look = CameraPlayer.get()) runWidening_ = look->maxFOV - look->startFOV;

  // Applying also stores, so a value pulled into range is written back and a default is written
  // for a choice never made.
  PrefStore& prefs = engine().prefs();
  applyFieldOfView(
      storedOr(prefs.getFloat(prefkey::comfortFieldOfView), kDefaultFieldOfView, kMinFieldOfView, kMaxFieldOfView));
  // Only a stored 1 inverts the look, so without a choice it stays normal; the shake below is the
  // other way round, on unless 2 is stored.
  applyInvertY(prefs.getInt(prefkey::controlsInvertLookY) == 1);
  applyPadSensitivity(storedOr(prefs.getFloat(prefkey::controlsPadLookSensitivity), kDefaultPadSensitivity,
                               kMinPadSensitivity, kMaxPadSensitivity));
  applyCameraShake(prefs.getInt(prefkey::comfortCameraShake) != 2);
  // No effects at all is a choice worth keeping, so here absence, not 0,
  // means never chosen.
  applyScreenEffects(prefs.hasKey(prefkey::comfortScreenEffects) ? prefs.getFloat(prefkey::comfortScreenEffects)
                                                                 : kDefaultScreenEffects);
}

void ComfortSettings::applyFieldOfView(float degrees) {
  // A value that isn't finite becomes the default before the clamp, which would let NaN through to
  // the camera and the preferences.
  degrees = std::clamp(std::isfinite(degrees) ? degrees : kDefaultFieldOfView, kMinFieldOfView, kMaxFieldOfView);
  if (Slider* s = sliderFieldOfView.get()) s->setValueWithoutNotify(degrees);
  if (Pure_FPP_Camera* look = CameraPlayer.get()) {
    look->startFOV = degrees;
    // Built from the new angle and the kept difference, so repeated changes don't add up. The cap
    // keeps the angle below 180 degrees, where a perspective view breaks down: a sum of 185
    // becomes 179.
    look->maxFOV = std::min(degrees + runWidening_, 179.f);
    // Seen in this frame, not eased in over the next ones.
    if (Camera* cam = look->getComponent<Camera>()) cam->fieldOfView = degrees;
  }
  storeFloat(engine().prefs(), prefkey::comfortFieldOfView, degrees);
}

void ComfortSettings::applyInvertY(bool on) {
  if (Toggle* t = toggleInvertY.get()) t->setIsOnWithoutNotify(on);
  if (Pure_FPP_Camera* look = CameraPlayer.get()) look->InvertVertical = on;
  // Off is stored as 2 rather than 0, which keeps a deliberate off apart from a stored 0.
  storeInt(engine().prefs(), prefkey::controlsInvertLookY, on ? 1 : 2);
}

void ComfortSettings::applyPadSensitivity(float factor) {
  factor = std::clamp(std::isfinite(factor) ? factor : kDefaultPadSensitivity, kMinPadSensitivity, kMaxPadSensitivity);
  if (Slider* s = sliderPadSensitivity.get()) s->setValueWithoutNotify(factor);
  if (Pure_FPP_Camera* look = CameraPlayer.get()) look->GamepadSensitivity = factor;
  storeFloat(engine().prefs(), prefkey::controlsPadLookSensitivity, factor);
}

void ComfortSettings::applyCameraShake(bool on) {
  if (Toggle* t = toggleCameraShake.get()) t->setIsOnWithoutNotify(on);
  // Set outside the camera component, so it takes hold even when no player camera was found.
  RenderSettings::shake = on;
  storeInt(engine().prefs(), prefkey::comfortCameraShake, on ? 1 : 2);
}

void ComfortSettings::applyScreenEffects(float strength) {
  // Here 0 is a valid strength and is kept, while 1.4 becomes 1 and NaN the default.
  strength = std::clamp(std::isfinite(strength) ? strength : kDefaultScreenEffects, 0.f, 1.f);
  if (Slider* s = sliderScreenEffects.get()) s->setValueWithoutNotify(strength);
  RenderSettings::screenEffects = strength;
  storeFloat(engine().prefs(), prefkey::comfortScreenEffects, strength);
}

void ComfortSettings::ChangeFieldOfView(float degrees) { applyFieldOfView(degrees); }
void ComfortSettings::ChangeInvertY(bool on) { applyInvertY(on); }
void ComfortSettings::ChangePadSensitivity(float factor) { applyPadSensitivity(factor); }
void ComfortSettings::ChangeCameraShake(bool on) { applyCameraShake(on); }
void ComfortSettings::ChangeScreenEffects(float strength) { applyScreenEffects(strength); }

// Runs through the apply methods instead of erasing the stored values, so the controls, the camera
// and the render settings follow at once.
void ComfortSettings::SetDefault_AllComfort() {
  applyFieldOfView(kDefaultFieldOfView);
  applyInvertY(false);
  applyPadSensitivity(kDefaultPadSensitivity);
  applyCameraShake(true);
  applyScreenEffects(kDefaultScreenEffects);
}

void ComfortSettings::reflect(TypeBuilder<ComfortSettings>& t) {
  using C = ComfortSettings;
  // The quoted names are given separately from the members, so renaming a member in C++ doesn't
  // change the name it is registered under.
  t.field("sliderFieldOfView", &C::sliderFieldOfView)
      .field("toggleInvertY", &C::toggleInvertY)
      .field("sliderPadSensitivity", &C::sliderPadSensitivity)
      .field("toggleCameraShake", &C::toggleCameraShake)
      .field("sliderScreenEffects", &C::sliderScreenEffects)
      .field("CameraPlayer", &C::CameraPlayer)
      .op("ChangeFieldOfView", &C::ChangeFieldOfView)
      .op("ChangeInvertY", &C::ChangeInvertY)
      .op("ChangePadSensitivity", &C::ChangePadSensitivity)
      .op("ChangeCameraShake", &C::ChangeCameraShake)
      .op("ChangeScreenEffects", &C::ChangeScreenEffects)
      .op("SetDefault_AllComfort", &C::SetDefault_AllComfort);
}

}  // namespace vl
