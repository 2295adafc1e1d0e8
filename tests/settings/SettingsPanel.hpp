/*
 * The constructor does all the work: it replaces the world's scene with an empty one, creates and
 * connects the objects inside one build, then runs a frame. Tests then move a slider, whose
 * binding calls the settings component, and read the result back through level() or prefs(). The
 * preferences belong to the engine, so they stay when a second panel replaces the scene.
 */
#pragma once
// A scene with the settings components wired as the panels wire them: the
// graphics toggles in their groups on a camera with its effects, the four
// volume sliders over the game's mixer, the two sensitivity sliders over the
// player's look, the consent indicators. The preference store outlives a
// panel, so building a second one is a restart.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "settings/ControlsSettings.hpp"
#include "settings/GraphycsSettings.hpp"
#include "settings/PrivacySettings.hpp"
#include "settings/SoundsSettings.hpp"

namespace vl::test {

// The raw pointers lead into the scene that this panel built. Building another panel on the same
// world replaces that scene, so use only the newest panel's pointers from then on.
struct SettingsPanel {
  // Held by reference, so the world must outlive the panel.
  GameWorld& w;
  GraphycsSettings* graphics = nullptr;
  SoundsSettings* sounds = nullptr;
  ControlsSettings* controls = nullptr;
  PrivacySettings* privacy = nullptr;
  DownsamplingEffect* downsampler = nullptr;
  PostProcessingEffect* post = nullptr;
  Pure_FPP_Camera* look = nullptr;
  // Resolution toggles in the order 1.0, 0.8, 0.7, 0.5, 0.4, 0.3.
  Toggle* res[6] = {};
  Toggle *postOff = nullptr, *postOn = nullptr, *shadowsOff = nullptr, *shadowsOn = nullptr;
  // In the order master, music, sounds, UI sounds; the tests index their key tables the same way.
  Slider* volume[4] = {};
  Slider *sensX = nullptr, *sensY = nullptr;
  Object *nonPersonal = nullptr, *personal = nullptr;
  Asset<AudioMixer> mixer;

  explicit SettingsPanel(GameWorld& world) : w(world) {
    Scene& s = w.engine.scenes().replaceWithEmpty("Settings");
    // GameWorld refreshes its scene pointer in step() and load(), so after a direct replacement it
    // has to be set by hand.
    w.scene = &s;
    std::string error;
    mixer = w.engine.assets().load<AudioMixer>("audio/Mixer.json", error);
    // gtest's fatal assertions cannot be used in a constructor, so a failed load is recorded and
    // the build goes on.
    EXPECT_TRUE(mixer) << error;
    s.beginBuild();
    Object* root = s.createObject("Panels");
    Object* camera = s.createObject("Camera", root);
    downsampler = camera->addComponent<DownsamplingEffect>();
    post = camera->addComponent<PostProcessingEffect>();
    look = s.createObject("Look", root)->addComponent<Pure_FPP_Camera>();
    auto group = [&](const char* name) {
      return Ref<ToggleGroup>(s.createObject(name, root)->addComponent<ToggleGroup>());
    };
    auto toggle = [&](const char* name, Ref<ToggleGroup> g) {
      Toggle* t = s.createObject(name, root)->addComponent<Toggle>();
      t->group = g;
      return t;
    };
    Ref<ToggleGroup> resGroup = group("ResGroup"), postGroup = group("PostGroup"), shadowGroup = group("ShadowGroup");
    const char* resNames[] = {"Ultra", "VeryGood", "Good", "Medium", "Low", "VeryLow"};
    // The names and the fields assigned below follow the index order of res, so all three must
    // change together.
    for (int i = 0; i < 6; ++i) res[i] = toggle(resNames[i], resGroup);
    postOff = toggle("PostOff", postGroup);
    postOn = toggle("PostOn", postGroup);
    shadowsOff = toggle("ShadowsOff", shadowGroup);
    shadowsOn = toggle("ShadowsOn", shadowGroup);
    graphics = root->addComponent<GraphycsSettings>();
    graphics->toggleResUltra = res[0];
    graphics->toggleResVeryGood = res[1];
    graphics->toggleResGood = res[2];
    graphics->toggleResMedium = res[3];
    graphics->toggleResLow = res[4];
    graphics->toggleResVeryLow = res[5];
    graphics->togglePostOFF = postOff;
    graphics->togglePostON = postOn;
    graphics->toggleDynamicShadowsOFF = shadowsOff;
    graphics->toggleDynamicShadowsON = shadowsOn;
    graphics->downsampler = downsampler;
    graphics->postEffect = post;

    sounds = root->addComponent<SoundsSettings>();
    sounds->Mixer = mixer;
    // Each string serves twice, as the object's name and as the method its binding calls, so it
    // has to match a method of SoundsSettings exactly.
    const char* ops[] = {"ChangeVolumeMaster", "ChangeVolumeMusic", "ChangeVolumeSounds", "ChangeVolumeUI_sounds"};
    for (int i = 0; i < 4; ++i) {
      volume[i] = s.createObject(ops[i], root)->addComponent<Slider>();
      // The target is root because the settings components sit there, not on the slider's own
      // object.
      volume[i]->onValueChanged.push_back(CallBinding{Ref<Object>(root), "SoundsSettings", ops[i], {}});
    }
    sounds->sliderVolumeMaster = volume[0];
    sounds->sliderVolumeMusic = volume[1];
    sounds->sliderVolumeSounds = volume[2];
    sounds->sliderVolumeUI_sounds = volume[3];

    controls = root->addComponent<ControlsSettings>();
    sensX = s.createObject("SensX", root)->addComponent<Slider>();
    sensY = s.createObject("SensY", root)->addComponent<Slider>();
    sensX->onValueChanged.push_back(CallBinding{Ref<Object>(root), "ControlsSettings", "ChangeSensX", {}});
    sensY->onValueChanged.push_back(CallBinding{Ref<Object>(root), "ControlsSettings", "ChangeSensY", {}});
    controls->sliderSensX = sensX;
    controls->sliderSensY = sensY;
    controls->CameraPlayer = look;

    privacy = root->addComponent<PrivacySettings>();
    nonPersonal = s.createObject("NonPersonal", root);
    personal = s.createObject("Personal", root);
    privacy->ifAd_NONpersonal = Ref<Object>(nonPersonal);
    privacy->ifAd_personal = Ref<Object>(personal);
    // Everything created above descends from root, so it is the only object to hand over.
    s.endBuild({root});
    w.frames(1);
  }

  PrefStore& prefs() { return w.engine.prefs(); }
  // A parameter the mixer does not know gives 1e9, which no expected level comes near. A fallback
  // of 0 would pass for full volume.
  float level(const char* parameter) const { return mixer->getFloat(parameter).value_or(1e9f); }
};

}  // namespace vl::test
