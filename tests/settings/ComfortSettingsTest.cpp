// The comfort rows: field of view with its run widening, inverted vertical
// look and the gamepad's own look sensitivity; each reaches the look at once
// and comes back after a restart.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "platform/packages/CameraShake.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ScreenTintEffect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "settings/ComfortSettings.hpp"

namespace vl::test {
namespace {

// A player's look (yaw on the player, pitch on its camera) and the comfort
// rows; the store outlives it, so a second one is a restart.
struct ComfortRig {
  GameWorld& w;
  // These pointers lead into the scene this rig built. A second rig on the same world replaces
  // that scene, so the tests keep each rig in a block of its own.
  Pure_FPP_Camera* look = nullptr;
  Camera* camera = nullptr;
  ComfortSettings* comfort = nullptr;
  CameraShake* shake = nullptr;
  Slider *fov = nullptr, *padSens = nullptr, *effects = nullptr;
  Toggle *invert = nullptr, *shakeOn = nullptr;

  // Builds the player, the camera and the panel in one go, then runs a frame so that the
  // components have started before a test looks at them. The look and its camera come before
  // ComfortSettings, which has to find them. The bindings give component and method by name, so
  // they can be made before ComfortSettings is on the panel.
  explicit ComfortRig(GameWorld& world) : w(world) {
    Scene& s = w.engine.scenes().replaceWithEmpty("Comfort");
    w.scene = &s;
    s.beginBuild();
    Object* player = s.createObject("Player");
    Object* cam = s.createObject("Camera", player);
    cam->setTag("fppCamera");
    camera = cam->addComponent<Camera>();
    look = cam->addComponent<Pure_FPP_Camera>();
    look->HorizontalRotatingTransform = player;
    look->VerticalRotatingTransform = cam;
    look->HorizontalSensitivity = look->VerticalSensitivity = 1;
    shake = cam->addComponent<CameraShake>();
    // The vignette of 0.4 and the tint of 0.6 are the full strengths; the tests expect them scaled
    // by the effects slider.
    cam->addComponent<PostProcessingEffect>()->vignette = 0.4f;
    s.createObject("SlowMotionEffect", player)->addComponent<ScreenTintEffect>()->strength = 0.6f;
    Object* panel = s.createObject("Panel");
    fov = s.createObject("Fov", panel)->addComponent<Slider>();
    fov->minValue = ComfortSettings::kMinFieldOfView;
    fov->maxValue = ComfortSettings::kMaxFieldOfView;
    fov->onValueChanged.push_back(CallBinding{Ref<Object>(panel), "ComfortSettings", "ChangeFieldOfView", {}});
    padSens = s.createObject("PadSens", panel)->addComponent<Slider>();
    padSens->minValue = ComfortSettings::kMinPadSensitivity;
    padSens->maxValue = ComfortSettings::kMaxPadSensitivity;
    padSens->onValueChanged.push_back(CallBinding{Ref<Object>(panel), "ComfortSettings", "ChangePadSensitivity", {}});
    invert = s.createObject("Invert", panel)->addComponent<Toggle>();
    invert->onValueChanged.push_back(CallBinding{Ref<Object>(panel), "ComfortSettings", "ChangeInvertY", {}});
    shakeOn = s.createObject("Shake", panel)->addComponent<Toggle>();
    shakeOn->onValueChanged.push_back(CallBinding{Ref<Object>(panel), "ComfortSettings", "ChangeCameraShake", {}});
    effects = s.createObject("Effects", panel)->addComponent<Slider>();
    effects->onValueChanged.push_back(CallBinding{Ref<Object>(panel), "ComfortSettings", "ChangeScreenEffects", {}});
    comfort = panel->addComponent<ComfortSettings>();  // finds the look by its tag
    comfort->sliderFieldOfView = fov;
    comfort->sliderPadSensitivity = padSens;
    comfort->toggleInvertY = invert;
    comfort->toggleCameraShake = shakeOn;
    comfort->sliderScreenEffects = effects;
    s.endBuild({player, panel});
    w.frames(1);
  }

  PrefStore& prefs() { return w.engine.prefs(); }
  // Asks the render system anew on each call, so a check right after a slider change sees the new
  // strengths without a frame in between.
  SceneView view() { return w.scene->system<RenderSystem>().view(); }

  // One frame of mouse movement (pixels, y down) or of the right stick.
  void mouse(float dx, float dy) {
    // The input goes in between beginInput and step, so that the movement belongs to the very
    // frame the look then handles.
    w.beginInput();
    w.input().addMouseDelta(dx, dy);
    w.step();
  }
  void stick(float x) {
    // A stick position is a state, not a movement, so the test sends 0 before it measures the
    // mouse alone.
    w.beginInput();
    w.input().setGamepadAxis(PadAxis::RightX, x);
    w.step();
  }
};

TEST(ComfortSettings, FreshStoreChangesAndARestart) {
  GameWorld w;
  {
    // The world is declared outside the blocks and keeps the store; only the scene with its
    // components is new for the second rig.
    ComfortRig r(w);
    EXPECT_EQ(r.look->startFOV, 60.f);
    EXPECT_EQ(r.look->maxFOV, 80.f);
    EXPECT_FALSE(r.look->InvertVertical);
    EXPECT_EQ(r.look->GamepadSensitivity, 1.f);
    // The defaults are written to the store on the first run, so the keys exist before the player
    // touches a row.
    EXPECT_EQ(r.prefs().getFloat("comfortFieldOfView"), 60.f);
    // In these on/off keys 1 means on and 2 means off.
    EXPECT_EQ(r.prefs().getInt("controlsInvertLookY"), 2);
    EXPECT_EQ(r.prefs().getFloat("controlsPadLookSensitivity"), 1.f);

    r.fov->setValue(90.f);
    EXPECT_EQ(r.camera->fieldOfView, 90.f) << "seen at once, not eased in";
    EXPECT_EQ(r.look->startFOV, 90.f);
    // The widening stays at 20 degrees: 60 to 80 by default, so 90 gives 110.
    EXPECT_EQ(r.look->maxFOV, 110.f) << "the run widening moves with the base";

    r.mouse(0, -10);  // the mouse moved up
    const float up = r.look->TheVerticalVector.x;
    EXPECT_LT(up, 0.f) << "looks up";
    r.invert->setIsOn(true);
    r.mouse(0, -10);
    // The first movement took the pitch from 0 to a negative value; the same movement inverted
    // adds the opposite amount and ends at 0 again.
    EXPECT_NEAR(r.look->TheVerticalVector.x, 0.f, 1e-4) << "inverted: the same movement looks down again";

    r.stick(1.f);
    // The mouse movements before had no sideways part, so the yaw started at 0 and this is the
    // turn of a single frame at sensitivity 1.
    const float baseTurn = r.look->TheHorizontalVector.y;
    ASSERT_GT(baseTurn, 0.f);
    r.padSens->setValue(2.5f);
    r.stick(1.f);
    // The yaw adds up over frames: one turn from before plus 2.5 turns now makes 3.5 times the
    // base.
    EXPECT_NEAR(r.look->TheHorizontalVector.y, baseTurn * 3.5f, 1e-3) << "the stick turns 2.5 times as far";
    r.stick(0.f);
    const float beforeMouse = r.look->TheHorizontalVector.y;
    r.mouse(10, 0);
    // The expected turn is 3.5 for 10 pixels. If the pad's 2.5 leaked into the mouse it would be
    // 8.75.
    EXPECT_NEAR(r.look->TheHorizontalVector.y - beforeMouse, 10 * 0.35f, 1e-3) << "the mouse keeps its own";
  }
  {
    // The look, the sliders and the toggles are new objects here, so the changed values can only
    // have come from the store.
    ComfortRig again(w);
    EXPECT_EQ(again.look->startFOV, 90.f);
    EXPECT_EQ(again.camera->fieldOfView, 90.f);
    EXPECT_EQ(again.fov->value(), 90.f);
    EXPECT_TRUE(again.look->InvertVertical);
    EXPECT_TRUE(again.invert->isOn());
    EXPECT_EQ(again.look->GamepadSensitivity, 2.5f);
    EXPECT_EQ(again.padSens->value(), 2.5f);

    // One call has to reset three places: the look, the widgets and the store.
    again.comfort->SetDefault_AllComfort();
    EXPECT_EQ(again.look->startFOV, 60.f);
    EXPECT_FALSE(again.invert->isOn());
    EXPECT_EQ(again.prefs().getFloat("controlsPadLookSensitivity"), 1.f);
  }
}

TEST(ComfortSettings, ShakeOffHoldsTheCameraStillAndTheEffectsFollowTheirStrength) {
  GameWorld w;
  {
    ComfortRig r(w);
    EXPECT_TRUE(r.shakeOn->isOn());
    EXPECT_EQ(r.effects->value(), 1.f);
    EXPECT_FLOAT_EQ(r.view().tintStrength, 0.6f);
    EXPECT_FLOAT_EQ(r.view().post.vignette, 0.4f);

    r.shakeOn->setIsOn(false);
    // The resting position is taken after the shake is switched off and before it is triggered, so
    // any offset from the shake would show.
    const Vec3 rest = r.shake->object().localPosition();
    r.shake->shakeDuration = 1.2f;  // a death
    r.w.frames(30);
    EXPECT_EQ(r.shake->object().localPosition(), rest);
    // The time has to run down even while the camera is held still, so that a shake begun with the
    // setting off also comes to its end.
    EXPECT_LT(r.shake->shakeDuration, 1.2f - 0.4f) << "the shake keeps its time";

    r.effects->setValue(0.5f);
    // Half strength halves each effect's own value: 0.6 becomes 0.3 and 0.4 becomes 0.2.
    EXPECT_FLOAT_EQ(r.view().tintStrength, 0.3f);
    EXPECT_FLOAT_EQ(r.view().post.vignette, 0.2f);
    // Zero has to count as a real choice here and not as a missing value, or the next rig would
    // come back at full strength.
    r.effects->setValue(0.f);
  }
  {
    ComfortRig again(w);
    EXPECT_FALSE(again.shakeOn->isOn());
    EXPECT_FALSE(RenderSettings::shake);
    EXPECT_EQ(again.view().tintStrength, 0.f) << "no effects at all survives a restart";
    EXPECT_EQ(again.view().post.vignette, 0.f);
    // RenderSettings is static and outlives the world, so this reset also leaves shake on and the
    // effects at full strength for tests that run later in the same process.
    again.comfort->SetDefault_AllComfort();
    EXPECT_TRUE(RenderSettings::shake);
    EXPECT_EQ(again.prefs().getInt("comfortCameraShake"), 1);
    EXPECT_EQ(again.prefs().getFloat("comfortScreenEffects"), 1.f);
  }
}

TEST(ComfortSettings, StoredValuesOutOfRangeArePulledIn) {
  GameWorld w;
  // The odd values must be stored before the rig is built, since the panel reads them as it
  // starts. 500 is pulled down to 120, -3 up to 0.1 and 3 down to 1.
  w.engine.prefs().setFloat("comfortFieldOfView", 500.f);
  w.engine.prefs().setFloat("controlsPadLookSensitivity", -3.f);
  w.engine.prefs().setInt("controlsInvertLookY", 7);  // neither on nor off: off
  w.engine.prefs().setFloat("comfortScreenEffects", 3.f);
  ComfortRig r(w);
  EXPECT_EQ(RenderSettings::screenEffects, 1.f);
  EXPECT_EQ(r.look->startFOV, 120.f);
  EXPECT_EQ(r.look->GamepadSensitivity, 0.1f);
  EXPECT_FALSE(r.look->InvertVertical);
  // The corrected value is written back, so the store no longer holds 500 after the first start.
  EXPECT_EQ(r.prefs().getFloat("comfortFieldOfView"), 120.f);
  EXPECT_EQ(r.prefs().getInt("controlsInvertLookY"), 2);
}

}  // namespace
}  // namespace vl::test
