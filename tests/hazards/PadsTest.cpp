// The demo pads of the level objects, each copied on its own into an empty
// scene: every one builds without an error line and does what it is there
// for (the player-facing parts are checked by the demo level's replay).

#include <gtest/gtest.h>

#include <functional>

#include "HazardWorld.hpp"
#include "hazards/ObjectShake.hpp"
#include "hazards/PathFollowPlayer.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scenes/Template.hpp"
#include "platform/ui/UiImage.hpp"

namespace vl::test {
namespace {

// Holds a world of its own with one pad instantiated at the origin. The root stays null when the
// template fails to load, so it must be checked before at() is used, which searches from the root
// by paths such as "Chaser/Model".
struct Pad {
  HazardWorld w;
  Object* root = nullptr;

  explicit Pad(const std::string& name) {
    // Registered before the load below asks for a Template; the hasKind test keeps the kind from
    // being registered twice.
    if (!w.engine.assets().hasKind(Template::kAssetKind)) registerTemplateKind(w.engine.assets());
    std::string error;
    Asset<Template> t = w.engine.assets().load<Template>("templates/pads/" + name + ".json", error);
    // A constructor cannot use gtest's fatal ASSERT macros, so a failed load is only recorded here
    // and the test itself stops on the null root.
    EXPECT_TRUE(t) << error;
    if (t) root = instantiate(*w.scene, *t, {0, 0, 0}, identityQuat());
  }
  Object& at(const std::string& path) const {
    Object* o = root->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

TEST(PadsTest, EveryPadBuildsCleanlyAndWorks) {
  struct Case {
    const char* pad;
    std::function<void(Pad&)> before;  // before the first frame
    int frames;
    std::function<void(Pad&)> check;
  };
  // The riding platforms look for the player's container when they start.
  auto withRig = [](Pad& p) { p.w.point("PlayerContainer", {0, 20, 0})->setTag("PlayerContainer"); };
  // A frame is 0.02 s, so each frame count is a duration: RotatorsPad runs 50 frames, 1 s, and
  // must have turned 90 degrees, while TurntablePad runs 100 frames, 2 s, and must reach 144
  // degrees, which is 72 a second.
  const Case cases[] = {
      {"RotatorsPad", nullptr, 50, [](Pad& p) { EXPECT_NEAR(p.at("SpinnerY").eulerAngles().y, 90, 0.5f); }},
      {"PatrolPad", nullptr, 100, [](Pad& p) { EXPECT_NEAR(p.at("Guard").position().x, -1.5f, 0.1f); }},
      {"PendulumPad", nullptr, 25, [](Pad& p) { EXPECT_GT(p.at("Pivot").eulerAngles().z, 10); }},
      {"TruckPad", nullptr, 50, [](Pad& p) { EXPECT_NEAR(p.at("Truck").position().z, 2, 0.01f); }},
      {"GlidePad", nullptr, 200, [](Pad& p) { EXPECT_GT(p.at("Glider").position().y, 2.5f); }},
      {"LiftPad", withRig, 125, [](Pad& p) { EXPECT_GT(p.at("Shuttle").position().z, 1.3f); }},
      {"TurntablePad", withRig, 100, [](Pad& p) { EXPECT_NEAR(p.at("Turntable").eulerAngles().y, 144, 0.5f); }},
      {"MagnetPad", nullptr, 60,
       [](Pad& p) {
         const Vec3 magnet = p.at("Magnet").position();
         for (const char* c : {"Crate1", "Crate2", "Crate3"})
           EXPECT_LT(glm::length(p.at(c).position() - magnet), 2.5f) << c << " pulled in";
       }},
      {"WaterPad", nullptr, 100,
       [](Pad& p) {
         for (const char* c : {"Float1", "Float2", "Float3"}) EXPECT_GT(p.at(c).position().y, 1.5f) << c << " floats";
       }},
      {"ChaserPad",
       [](Pad& p) {
         Object* quarry = p.w.point("Quarry", {3, 0, -3});
         // The quarry is not part of the template, so the reference has to be set by hand before
         // the chaser's first frame.
         p.at("Chaser").getComponent<PathFollowPlayer>()->player = quarry;
       },
       300,
       [](Pad& p) {
         EXPECT_LT(glm::length(p.at("Chaser").position() - Vec3(3, 0, -3)), 0.5f);
         EXPECT_TRUE(p.at("Chaser/Model").getComponent<Animator>()->getBool("isRun"));
       }},
      {"TrampolinePad", nullptr, 5, [](Pad& p) { EXPECT_EQ(p.at("Trampoline").tag(), "JumpPad"); }},
      {"ScrollingImage", nullptr, 30,
       [](Pad& p) { EXPECT_NEAR(p.at("Strip").getComponent<UiImage>()->mainTextureOffset().y, 0.3f, 1e-4f); }},
      {"EffectsPad", nullptr, 110,
       [](Pad& p) {
         EXPECT_FALSE(p.at("Sign").activeSelf()) << "hid itself after 2 s";
         // The 110 frames last 2.2 s: long enough for the sign to hide at 2 s, yet only about 60
         // frames after the shake began at 1 s, so some strength must be left.
         EXPECT_GT(stateOf<float>(*p.at("Rock").getComponent<ObjectShake>(), "temp_shake_intensity"), 0)
             << "the clip's event shook it at 1 s";
         EXPECT_TRUE(p.at("MusicBox").getComponent<AudioSource>()->ignoreListenerPause);
       }},
  };
  for (const Case& c : cases) {
    Pad p(c.pad);
    // Fatal, because the steps below go through the root; it also ends the loop, so the pads later
    // in the table are not tried.
    ASSERT_NE(p.root, nullptr) << c.pad;
    if (c.before) c.before(p);
    p.w.frames(c.frames);
    c.check(p);
    EXPECT_EQ(p.w.errors(), 0) << c.pad << ": " << p.w.log().lines().back().text;
  }
}

}  // namespace
}  // namespace vl::test
