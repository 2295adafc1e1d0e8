/*
 * Applies and stores three independent graphics settings: render scale, post-processing and
 * dynamic shadows. Each follows the same path: a current value is taken from the preferences, the
 * default or the toggles, and then a Load method shows it on the toggles, applies it and stores
 * it. The Load methods therefore read no preferences; they expect the current value to be set
 * already. Render scale and post-processing act on components of the scene's camera, which awake
 * must find first, while shadows go to the shared RenderSettings.
 */
#include "settings/GraphycsSettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Toggle.hpp"

namespace vl {

namespace {

// A toggle the scene left empty counts as off, so a panel may lack some of them.
bool on(const Ref<Toggle>& t) { return t && t->isOn(); }

void setOn(const Ref<Toggle>& t, bool value) {
  // Without the toggles' calls: their change events lead back here.
  if (Toggle* toggle = t.get()) toggle->setIsOnWithoutNotify(value);
}

}  // namespace

void GraphycsSettings::awake() {
  // A panel placed from its template does not know the level's camera: it
  // takes the effects of the player's camera (or the main camera) unless the
  // scene gave it others.
  if (!downsampler || !postEffect) {
    // The second tag is tried only when no object carries the first. References the scene did set
    // are kept, and each of the two is filled in separately. This has to come before the Load
    // calls below, which skip an effect whose reference is empty.
    Object* camera = scene().findWithTag("fppCamera");
    if (!camera) camera = scene().findWithTag("MainCamera");
    if (camera && !downsampler) downsampler = Ref<DownsamplingEffect>(camera->getComponent<DownsamplingEffect>());
    if (camera && !postEffect) postEffect = Ref<PostProcessingEffect>(camera->getComponent<PostProcessingEffect>());
  }
  PrefStore& prefs = engine().prefs();
  // In all three settings 0 means never stored. That is why on and off are coded as 2 and 1: a
  // stored off (1) can be told from no choice (0), which takes the default.
  ResolutionCurrent = prefs.getFloat(prefkey::Resolution);
  ResolutionCurrent != 0 ? LoadResolution() : SetResolutionDefault();
  PostProcessCurrent = prefs.getInt(prefkey::PostProcessMode);
  PostProcessCurrent != 0 ? LoadPostProcessing() : SetPostprocessingDefault();
  DynamicShadowsCurrent = prefs.getInt(prefkey::DynamicShadows);
  DynamicShadowsCurrent != 0 ? LoadDynamicShadows() : SetDynamicShadowsDefault();
}

// Expects ResolutionCurrent to be set. The order of these steps is free, since each one only reads
// that value; storing it also records a default the first time the panel runs.
void GraphycsSettings::LoadResolution() {
  SetResolutionToggle();
  SetDownsamplingResolution();
  storeFloat(engine().prefs(), prefkey::Resolution, ResolutionCurrent);
}

void GraphycsSettings::LoadPostProcessing() {
  SetPostprocessingToggle();
  SetPostProcessingEffect();
  storeInt(engine().prefs(), prefkey::PostProcessMode, PostProcessCurrent);
}

void GraphycsSettings::LoadDynamicShadows() {
  SetDynamicShadowsToggle();
  SetDynamicShadows();
  storeInt(engine().prefs(), prefkey::DynamicShadows, DynamicShadowsCurrent);
}

// The default goes through the same path as a loaded value, so it is shown, applied and stored
// too; here that means a render scale of 0.4.
void GraphycsSettings::SetResolutionDefault() {
  ResolutionCurrent = ResolutionLow;
  LoadResolution();
}

void GraphycsSettings::SetPostprocessingDefault() {
  PostProcessCurrent = PostProcessON;
  LoadPostProcessing();
}

void GraphycsSettings::SetDynamicShadowsDefault() {
  DynamicShadowsCurrent = DynamicShadowsOFF;
  LoadDynamicShadows();
}

// The toggles must be read first: LoadResolution writes ResolutionCurrent back onto them, and with
// the old value it would undo the player's click.
void GraphycsSettings::SetResolution() {
  CheckChoisenResolution();
  LoadResolution();
}

void GraphycsSettings::SetPostProcessing() {
  CheckChoisenPostprocessing();
  LoadPostProcessing();
}

void GraphycsSettings::SetDynamicShadowsNow() {
  CheckChoisenDynamicShadows();
  LoadDynamicShadows();
}

// Each of the three saves its own preference, so a new setting added to the panel needs its
// default called here as well.
void GraphycsSettings::SetDefaultGraphycsSettings() {
  SetResolutionDefault();
  SetPostprocessingDefault();
  SetDynamicShadowsDefault();
}

// The first toggle found on wins. With none on, for instance while a group is between two choices,
// ResolutionCurrent stays and the same scale is applied again.
void GraphycsSettings::CheckChoisenResolution() {
  // Pointers to the references, so the table is cheap to build and copies no Ref.
  const std::pair<const Ref<Toggle>*, float> order[] = {
      {&toggleResLow, ResolutionLow},   {&toggleResVeryLow, ResolutionVeryLow},   {&toggleResMedium, ResolutionMedium},
      {&toggleResGood, ResolutionGood}, {&toggleResVeryGood, ResolutionVeryGood}, {&toggleResUltra, ResolutionUltra}};
  for (const auto& [toggle, step] : order) {
    if (on(*toggle)) {
      ResolutionCurrent = step;
      return;
    }
  }
}

// Off is looked at first, so it wins if both toggles are on; if neither is, the current value
// stays.
void GraphycsSettings::CheckChoisenPostprocessing() {
  if (on(togglePostOFF))
    PostProcessCurrent = PostProcessOFF;
  else if (on(togglePostON))
    PostProcessCurrent = PostProcessON;
}

// The same rule as for post-processing: off wins over on, and neither keeps the current value.
void GraphycsSettings::CheckChoisenDynamicShadows() {
  if (on(toggleDynamicShadowsOFF))
    DynamicShadowsCurrent = DynamicShadowsOFF;
  else if (on(toggleDynamicShadowsON))
    DynamicShadowsCurrent = DynamicShadowsON;
}

void GraphycsSettings::SetResolutionToggle() {
  // Exact matches only: a stored 0.6 selects no step.
  const std::pair<float, const Ref<Toggle>*> order[] = {
      {ResolutionLow, &toggleResLow},   {ResolutionVeryLow, &toggleResVeryLow},   {ResolutionMedium, &toggleResMedium},
      {ResolutionGood, &toggleResGood}, {ResolutionVeryGood, &toggleResVeryGood}, {ResolutionUltra, &toggleResUltra}};
  for (const auto& [step, toggle] : order) {
    // Comparing floats exactly works here because a chosen or default value is copied from one of
    // these same fields. A scale that matches none is still applied to the camera and stored; it
    // just turns no toggle on.
    if (ResolutionCurrent == step) {
      setOn(*toggle, true);
      return;
    }
  }
}

void GraphycsSettings::SetPostprocessingToggle() {
  // Any value but 2 shows as off, which agrees with SetPostProcessingEffect, where only 2 enables
  // the effect. The two tests must stay alike, or the panel would show a state the camera does not
  // have.
  const bool postOn = PostProcessCurrent == PostProcessON;
  setOn(togglePostON, postOn);
  setOn(togglePostOFF, !postOn);
}

// Both toggles are written, so the pair always shows opposite states, by the same test that
// SetDynamicShadows uses.
void GraphycsSettings::SetDynamicShadowsToggle() {
  const bool shadowsOn = DynamicShadowsCurrent == DynamicShadowsON;
  setOn(toggleDynamicShadowsON, shadowsOn);
  setOn(toggleDynamicShadowsOFF, !shadowsOn);
}

void GraphycsSettings::SetDownsamplingResolution() {
  if (DownsamplingEffect* d = downsampler.get()) {
    // The effect keeps one scale for a moving and one for a still camera; giving both the same
    // value keeps the resolution constant whether the view moves or not.
    d->setMovingRenderScale(ResolutionCurrent);
    d->setStillRenderScale(ResolutionCurrent);
  }
}

void GraphycsSettings::SetPostProcessingEffect() {
  if (PostProcessingEffect* p = postEffect.get()) p->setEnabled(PostProcessCurrent == PostProcessON);
}

void GraphycsSettings::SetDynamicShadows() {
  // Shadow quality belongs to the run rather than to a camera, so this takes effect even when no
  // camera was found. On means hard shadows; any value but 2 means none.
  RenderSettings::shadowQuality = DynamicShadowsCurrent == DynamicShadowsON ? ShadowQuality::Hard : ShadowQuality::None;
}

void GraphycsSettings::reflect(TypeBuilder<GraphycsSettings>& t) {
  t.state("ResolutionUltra", &GraphycsSettings::ResolutionUltra)
      .state("ResolutionVeryGood", &GraphycsSettings::ResolutionVeryGood)
      .state("ResolutionGood", &GraphycsSettings::ResolutionGood)
      .state("ResolutionMedium", &GraphycsSettings::ResolutionMedium)
      .state("ResolutionLow", &GraphycsSettings::ResolutionLow)
      .state("ResolutionVeryLow", &GraphycsSettings::ResolutionVeryLow)
      .state("ResolutionCurrent", &GraphycsSettings::ResolutionCurrent)
      .field("toggleResUltra", &GraphycsSettings::toggleResUltra)
      .field("toggleResVeryGood", &GraphycsSettings::toggleResVeryGood)
      .field("toggleResGood", &GraphycsSettings::toggleResGood)
      .field("toggleResMedium", &GraphycsSettings::toggleResMedium)
      .field("toggleResLow", &GraphycsSettings::toggleResLow)
      .field("toggleResVeryLow", &GraphycsSettings::toggleResVeryLow)
      .state("PostProcessON", &GraphycsSettings::PostProcessON)
      .state("PostProcessOFF", &GraphycsSettings::PostProcessOFF)
      .state("PostProcessCurrent", &GraphycsSettings::PostProcessCurrent)
      .field("togglePostOFF", &GraphycsSettings::togglePostOFF)
      .field("togglePostON", &GraphycsSettings::togglePostON)
      .state("DynamicShadowsON", &GraphycsSettings::DynamicShadowsON)
      .state("DynamicShadowsOFF", &GraphycsSettings::DynamicShadowsOFF)
      .state("DynamicShadowsCurrent", &GraphycsSettings::DynamicShadowsCurrent)
      .field("toggleDynamicShadowsOFF", &GraphycsSettings::toggleDynamicShadowsOFF)
      .field("toggleDynamicShadowsON", &GraphycsSettings::toggleDynamicShadowsON)
      .field("downsampler", &GraphycsSettings::downsampler)
      .field("postEffect", &GraphycsSettings::postEffect)
      .op("SetResolution", &GraphycsSettings::SetResolution)
      .op("SetPostProcessing", &GraphycsSettings::SetPostProcessing)
      .op("SetDynamicShadowsNow", &GraphycsSettings::SetDynamicShadowsNow)
      .op("SetDefaultGraphycsSettings", &GraphycsSettings::SetDefaultGraphycsSettings);
}

}  // namespace vl
