/*
 * Google Test cases that build small 2D scenes, run them one fixed step per frame and check what
 * components see: contact reports, placements written back to objects, the effect of forces, and
 * values read from a scene file. World2D owns the clock, log, assets and scene; a test creates its
 * objects inside build(), which wakes them, and then advances the simulation with frames().
 * ContactLog components sit on both sides of a touch and count what they are told, so a test can
 * compare the two views.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/physics2d/BoxCollider2D.hpp"
#include "platform/physics2d/CircleCollider2D.hpp"
#include "platform/physics2d/Physics2DComponents.hpp"
#include "platform/physics2d/Physics2DSystem.hpp"
#include "platform/physics2d/Rigidbody2D.hpp"
#include "platform/scenes/SceneFile.hpp"

namespace vl {
namespace {

constexpr double kStep = 0.02;  // one frame of this length is exactly one fixed step

// Counts the 2D reports its object gets, and can destroy an object from inside one.
class ContactLog : public Component {
 public:
  // Other means the object on the far side of the touch, so a log on the floor can destroy the box
  // that landed on it.
  enum class Destroy { Nothing, Self, Other };

  int enters = 0, stays = 0, exits = 0;
  // Kept apart from the collision counts so that a test can show a trigger gives no collision
  // reports.
  int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
  // Overwritten by a later enter, so arithmetic based on it holds only while enters is 1.
  std::uint64_t enterFrame = 0;
  // Gets one entry per report of either kind, in order of arrival: front() is the first report and
  // back() the latest.
  std::vector<std::string> otherTags;
  // The tests compare this by address with a BoxCollider2D, because a report passes the other
  // side's collider and not its body.
  Component* lastOther = nullptr;
  Destroy destroyOnEnter = Destroy::Nothing;
  // Reports that arrived after this component's object was marked for destruction.
  int reportsWhileDestroyed = 0;

  void onCollisionEnter(Component& other) override {
    // Must come before the destroy calls below: note() checks whether the object was already
    // marked when the report arrived, and after a Self destroy it would count this very report.
    note(other);
    ++enters;
    enterFrame = time().frameCount();
    if (destroyOnEnter == Destroy::Self) scene().destroy(&object());
    if (destroyOnEnter == Destroy::Other) scene().destroy(&other.object());
  }
  void onCollisionStay(Component& other) override {
    note(other);
    ++stays;
  }
  void onCollisionExit(Component& other) override {
    note(other);
    ++exits;
  }
  void onTriggerEnter(Component& other) override {
    note(other);
    ++triggerEnters;
  }
  void onTriggerStay(Component& other) override {
    note(other);
    ++triggerStays;
  }
  void onTriggerExit(Component& other) override {
    note(other);
    ++triggerExits;
  }

 private:
  void note(Component& other) {
    if (object().isDestroyed()) ++reportsWhileDestroyed;
    otherTags.push_back(other.object().tag());
    lastOther = &other;
  }
};

// Keeps its object's x within ±limit on every fixed step, by moving the object.
class ClampX : public Component {
 public:
  float limit = 8.5f;
  void fixedUpdate() override {
    Vec3 p = object().position();
    // Writes only when x is outside the range, so inside it the object is not moved by code at
    // all. With limit 8.5, an x of 8.7 becomes 8.5, while y and z keep their values. The body's
    // velocity is left as it was.
    if (p.x > limit || p.x < -limit) object().setPosition({glm::clamp(p.x, -limit, limit), p.y, p.z});
  }
};

// The constructor of the global below runs during static initialisation, so the component types
// are registered before a test creates or loads them.
struct Registered {
  Registered() {
    registerPhysics2DComponents();
    TypeRegistry::instance().add<ContactLog>("ContactLog");
    TypeRegistry::instance().add<ClampX>("ClampX");
  }
} registered;

// A bare scene over the test data folder; objects made in build() are woken together.
struct World2D {
  Time time;
  Log log;
  Assets assets{std::string(VL_TEST_DATA) + "/data"};
  // Declared last because it is built from the three members above. Members are destroyed in
  // reverse order, so the scene also goes before the clock, log and assets it uses.
  Scene scene{SceneContext{time, log, assets, nullptr}, "Prototype"};

  // Turning the echo off does not stop recording: the scene file test still finds its messages in
  // the log.
  World2D() { log.setEcho(false); }

  Physics2DSystem& physics() { return scene.system<Physics2DSystem>(); }
  PhysicsWorld2D& world() { return physics().world(); }

  // Fields that make() sets after addComponent, such as bodyType or size, are in place before
  // endBuild() wakes the objects. The roots are collected after make() has run, so they include
  // what it created, and they are copied into a local list for endBuild() to work on.
  void build(const std::function<void()>& make) {
    scene.beginBuild();
    make();
    const std::vector<Object*> roots = scene.roots();
    scene.endBuild(roots);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.runFrame(kStep);
  }

  Object* object(const std::string& name, Vec2 at, const std::string& tag = "Untagged") {
    Object* o = scene.createObject(name);
    o->setPosition({at.x, at.y, 0.f});
    o->setTag(tag);
    return o;
  }
  // A static 20 m floor tagged "floor" with its top at y = 0.
  Object* floor() {
    // The position is the centre of the box: -0.5 plus half the height of 1 puts the top at 0, and
    // the width of 20 spans x from -10 to 10.
    Object* o = object("Floor", {0.f, -0.5f}, "floor");
    o->addComponent<BoxCollider2D>()->size = {20.f, 1.f};
    return o;
  }
  // A 1 m dynamic box; the collider is added first, as a scene file may order them.
  Object* box(const std::string& name, Vec2 at) {
    Object* o = object(name, at, "badObject");
    o->addComponent<BoxCollider2D>();
    o->addComponent<Rigidbody2D>();
    return o;
  }
};

TEST(Physics2DComponents, FallingBoxEntersTheFloorOnceThenStaysEveryStep) {
  World2D w;
  Object *floor, *box;
  ContactLog *boxLog, *floorLog;
  w.build([&] {
    floor = w.floor();
    box = w.box("Box", {0.f, 3.f});
    boxLog = box->addComponent<ContactLog>();
    floorLog = floor->addComponent<ContactLog>();
  });
  w.frames(150);

  // An assertion that ends the test, since the stay count below is measured from enterFrame and
  // means nothing without exactly one enter.
  ASSERT_EQ(boxLog->enters, 1);
  EXPECT_EQ(boxLog->exits, 0);
  // A stay on every step after the one that entered.
  EXPECT_EQ(std::uint64_t(boxLog->stays), w.time.frameCount() - boxLog->enterFrame);
  // Comparing with a list of the same length filled with "floor" checks the tag of every report at
  // once.
  EXPECT_EQ(boxLog->otherTags, std::vector<std::string>(boxLog->otherTags.size(), "floor"));
  EXPECT_EQ(boxLog->lastOther, floor->getComponent<BoxCollider2D>());
  // The floor's components hear of it too, with the box's collider.
  EXPECT_EQ(floorLog->enters, 1);
  EXPECT_EQ(floorLog->stays, boxLog->stays);
  EXPECT_EQ(floorLog->otherTags.back(), "badObject");
  EXPECT_EQ(floorLog->lastOther, box->getComponent<BoxCollider2D>());
  // Counts are never negative, so a sum of 0 means that neither side had a trigger report.
  EXPECT_EQ(boxLog->triggerEnters + floorLog->triggerEnters, 0);

  // The body's placement is written back: resting on the floor, z untouched.
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  EXPECT_EQ(box->position().z, 0.f);
  EXPECT_NEAR(floor->position().y, -0.5f, 1e-6f);
}

TEST(Physics2DComponents, DestroyingAnObjectInsideItsEnterReportIsSafe) {
  // Both cases destroy the box. With Self its own log does it; with Other the floor's log does it,
  // the box being the other object in that report.
  for (ContactLog::Destroy who : {ContactLog::Destroy::Self, ContactLog::Destroy::Other}) {
    SCOPED_TRACE(who == ContactLog::Destroy::Self ? "the box destroys itself" : "the floor destroys the box");
    World2D w;
    ContactLog *boxLog, *floorLog;
    w.build([&] {
      Object* floor = w.floor();
      Object* box = w.box("Box", {0.f, 3.f});
      boxLog = box->addComponent<ContactLog>();
      floorLog = floor->addComponent<ContactLog>();
      (who == ContactLog::Destroy::Self ? boxLog : floorLog)->destroyOnEnter = who;
    });
    // The raw boxLog pointer outlives its component. The Ref turns false once the component is
    // gone, so boxLog is read only after testing the Ref.
    Ref<ContactLog> boxLogRef(boxLog);
    for (int i = 0; i < 200 && boxLogRef; ++i) {
      w.frames(1);
      if (boxLogRef) {
        EXPECT_EQ(boxLog->reportsWhileDestroyed, 0);
      }
    }
    ASSERT_FALSE(boxLogRef) << "the box was never destroyed";
    EXPECT_EQ(w.scene.findPath("/Box"), nullptr);
    // The one body left is the floor's, which has a collider but no Rigidbody2D.
    EXPECT_EQ(w.world().bodyCount(), 1u);
    // Taken after the box has gone. Ten more frames must not change them, and the single enter
    // shows that the floor heard of the landing even when the box destroyed itself in its own
    // report.
    const int floorEnters = floorLog->enters, floorStays = floorLog->stays;
    w.frames(10);
    EXPECT_EQ(floorEnters, 1);
    EXPECT_EQ(floorLog->enters, floorEnters);
    EXPECT_EQ(floorLog->stays, floorStays) << "no reports about a destroyed object";
  }
}

TEST(Physics2DComponents, HidingAnObjectReportsItsExitToTheOtherSideAndShowingItEntersAgain) {
  World2D w;
  Object* box;
  ContactLog *boxLog, *floorLog;
  w.build([&] {
    Object* floor = w.floor();
    box = w.box("Box", {0.f, 1.f});
    boxLog = box->addComponent<ContactLog>();
    floorLog = floor->addComponent<ContactLog>();
  });
  w.frames(30);
  ASSERT_EQ(floorLog->enters, 1);

  box->setActive(false);
  // The body is gone as soon as setActive(false) returns, before another frame runs.
  EXPECT_FALSE(w.physics().bodyOf(*box));
  const int boxStays = boxLog->stays;
  w.frames(5);
  EXPECT_EQ(floorLog->exits, 1);
  // The exit still names the hidden box's collider, so the floor's components can tell what left.
  EXPECT_EQ(floorLog->lastOther, box->getComponent<BoxCollider2D>());
  EXPECT_EQ(boxLog->exits, 0) << "a hidden object's components get no reports";
  EXPECT_EQ(boxLog->stays, boxStays);

  box->setActive(true);
  // The box was hidden while resting on the floor and reappears there, so a few frames are enough.
  // The touch counts as new on both sides, not as a continued stay.
  w.frames(5);
  EXPECT_EQ(floorLog->enters, 2);
  EXPECT_EQ(boxLog->enters, 2);
}

TEST(Physics2DComponents, TriggerCollidersReportTriggerEnterAndExitOnly) {
  World2D w;
  ContactLog *boxLog, *zoneLog;
  w.build([&] {
    Object* zone = w.object("Zone", {0.f, 0.f}, "zone");
    auto* volume = zone->addComponent<BoxCollider2D>();
    // Centred on y = 0, the volume reaches from -0.5 to 0.5. The 1 m box starts at y = 2, enters
    // when its centre nears 1 and leaves when it passes -1.
    volume->size = {4.f, 1.f};
    volume->isTrigger = true;
    zoneLog = zone->addComponent<ContactLog>();
    Object* box = w.box("Box", {0.f, 2.f});
    boxLog = box->addComponent<ContactLog>();
  });
  w.frames(100);  // falls through the volume and on, with no floor below
  EXPECT_EQ(boxLog->triggerEnters, 1);
  EXPECT_EQ(boxLog->triggerExits, 1);
  EXPECT_GT(boxLog->triggerStays, 0);
  EXPECT_EQ(zoneLog->triggerEnters, 1);
  EXPECT_EQ(zoneLog->triggerExits, 1);
  EXPECT_EQ(boxLog->otherTags.front(), "zone");
  EXPECT_EQ(boxLog->enters + boxLog->stays + boxLog->exits + zoneLog->enters, 0);
  EXPECT_LT(w.scene.findPath("/Box")->position().y, -5.f);
}

TEST(Physics2DComponents, KinematicBodyMovedByCodeCarriesItsCollider) {
  World2D w;
  Object *lift, *box;
  Rigidbody2D* liftBody;
  ContactLog* boxLog;
  w.build([&] {
    // Starts 15 m to the side of the box, so a landing is possible only if the later setPosition()
    // also moves the collider.
    lift = w.object("Lift", {-10.f, 0.f}, "platform");
    liftBody = lift->addComponent<Rigidbody2D>();
    liftBody->bodyType = "kinematic";
    lift->addComponent<BoxCollider2D>()->size = {4.f, 0.5f};
    box = w.box("Box", {5.f, 2.f});
    // Keeps the box level, so that its resting height is half the lift plus half the box: 0.25 +
    // 0.5 = 0.75.
    box->getComponent<Rigidbody2D>()->fixedRotation = true;
    boxLog = box->addComponent<ContactLog>();
  });
  w.frames(1);
  // Placed under the falling box by code: the box must land on it there.
  lift->setPosition({5.f, 0.f, 0.f});
  w.frames(100);
  EXPECT_EQ(boxLog->enters, 1);
  EXPECT_EQ(boxLog->otherTags.front(), "platform");
  EXPECT_NEAR(box->position().y, 0.75f, 0.02f);
  EXPECT_NEAR(lift->position().y, 0.f, 1e-6f) << "a kinematic body feels no gravity and no push";

  // movePosition travels within one step and leaves the body at rest again.
  liftBody->movePosition({6.f, 0.f});
  // One step covers the whole metre, and the velocity that takes must be gone when the frame ends:
  // it is compared with exactly 0.
  w.frames(1);
  EXPECT_NEAR(lift->position().x, 6.f, 1e-4f);
  EXPECT_NEAR(liftBody->position().x, 6.f, 1e-4f);
  EXPECT_EQ(liftBody->velocity(), Vec2(0.f));
  // Velocity left over from the move would carry the lift past x = 6 during these frames. The lift
  // now spans 4 to 8, so a box near x = 5 is still above it.
  w.frames(20);
  EXPECT_NEAR(lift->position().x, 6.f, 1e-4f);
  EXPECT_NEAR(box->position().y, 0.75f, 0.02f) << "the box still stands on the moved lift";
}

TEST(Physics2DComponents, MovePositionTakesEveryBodyTypeAndItsObjectThere) {
  for (const char* type : {"static", "kinematic", "dynamic"}) {
    SCOPED_TRACE(type);
    World2D w;
    Object* o;
    Rigidbody2D* rb;
    w.build([&] {
      o = w.object("Mover", {0.f, 0.f});
      // Gives the object a depth other than 0, to show that a 2D move writes x and y and keeps z.
      o->setPosition({0.f, 0.f, 2.f});
      rb = o->addComponent<Rigidbody2D>();
      rb->bodyType = type;
      // Without this the dynamic body would fall away from the target in the frames after the
      // move.
      rb->gravityScale = 0.f;
      o->addComponent<BoxCollider2D>();
    });
    rb->movePosition({3.f, 1.f});
    w.frames(1);
    EXPECT_NEAR(glm::distance(rb->position(), Vec2(3.f, 1.f)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(o->position(), Vec3(3.f, 1.f, 2.f)), 0.f, 1e-4f);
    w.frames(5);
    EXPECT_NEAR(glm::distance(o->position(), Vec3(3.f, 1.f, 2.f)), 0.f, 1e-4f) << "and it stays there";
  }
}

TEST(Physics2DComponents, DynamicBodyPlacedByCodeInAFixedCallIsTakenBeforeTheStep) {
  World2D w;
  Object* box;
  w.build([&] {
    box = w.box("Player", {0.f, 0.f});
    box->getComponent<Rigidbody2D>()->gravityScale = 0.f;
    box->addComponent<ClampX>();
  });
  // Set once and never renewed: the clamp moves only the object, so the body keeps pushing
  // outwards at 0.2 m per step.
  box->getComponent<Rigidbody2D>()->setVelocity({10.f, 0.f});
  float furthest = 0.f;
  for (int i = 0; i < 100; ++i) {
    w.frames(1);
    furthest = std::max(furthest, box->position().x);
  }
  // The clamp runs before each step, so the body never gets more than one
  // step (10 m/s × 0.02 s) past it.
  EXPECT_LE(furthest, 8.5f + 0.2f + 1e-4f);
  // Step 43 ends at 8.6. The next fixed call sees that, puts the object back at 8.5, and the step
  // then carries it to 8.7. Later frames repeat 8.5 to 8.7, so the run also ends there. Had the
  // step ignored the clamp, the box would be at 20 after 100 frames.
  EXPECT_NEAR(box->getComponent<Rigidbody2D>()->position().x, 8.7f, 1e-4f);
}

TEST(Physics2DComponents, ForcesImpulsesAndVelocityUseTheRigidbodysMass) {
  World2D w;
  Rigidbody2D *fixedMass, *autoMass;
  w.build([&] {
    for (bool automatic : {false, true}) {
      // At x = -3 and 3 the 2 m wide boxes are 4 m apart, so no contact disturbs their velocities.
      Object* o = w.object(automatic ? "Auto" : "Fixed", {automatic ? 3.f : -3.f, 0.f});
      o->addComponent<BoxCollider2D>()->size = {2.f, 2.f};  // 4 m² at 1 kg/m²
      auto* rb = o->addComponent<Rigidbody2D>();
      // Set on both bodies, but with useAutoMass the body takes area times density instead: 4 kg,
      // not 2.
      rb->mass = 2.f;
      rb->useAutoMass = automatic;
      rb->gravityScale = 0.f;
      (automatic ? autoMass : fixedMass) = rb;
    }
  });
  EXPECT_FLOAT_EQ(fixedMass->bodyMass(), 2.f);
  EXPECT_FLOAT_EQ(autoMass->bodyMass(), 4.f);

  fixedMass->addForce({20.f, 0.f});
  fixedMass->addForce({20.f, 0.f});  // forces added before one step add up
  autoMass->addImpulse({2.f, 0.f});
  w.frames(1);
  // 40 N on 2 kg for 0.02 s gives 0.4 m/s. The impulse does not depend on the step length: 2 / 4 =
  // 0.5 m/s.
  EXPECT_NEAR(fixedMass->velocity().x, 40.f / 2.f * float(kStep), 1e-5f);
  EXPECT_NEAR(autoMass->velocity().x, 2.f / 4.f, 1e-5f);
  // No force is added before this frame. One that was still acting would raise the velocity to
  // 0.8.
  w.frames(1);
  EXPECT_NEAR(fixedMass->velocity().x, 0.4f, 1e-5f) << "a force acts for one step only";
  EXPECT_EQ(fixedMass->velocity().y, 0.f);

  fixedMass->setVelocity({fixedMass->velocity().x, 7.f});
  // Reads the velocity by field name, as generic code would. The field is read-only, yet get()
  // returns the value just set on the body.
  const FieldInfo* velocity = fixedMass->type().field("velocity");
  ASSERT_NE(velocity, nullptr);
  EXPECT_TRUE(velocity->readOnly);
  const Value read = velocity->get(*fixedMass);
  // Checked before as<Vec2>() is used on the value below.
  ASSERT_TRUE(read.is<Vec2>());
  EXPECT_NEAR(read.as<Vec2>().x, 0.4f, 1e-5f);
  EXPECT_EQ(read.as<Vec2>().y, 7.f);
}

TEST(Physics2DComponents, SceneFileWith2DComponentsLoads) {
  World2D w;
  SceneLoad load = loadSceneInto(w.scene, "scenes/prototype2d.json");
  ASSERT_TRUE(load) << load.errors.front();
  Object* ball = w.scene.findPath("/Ball");
  Object* lift = w.scene.findPath("/Lift");
  Object* odd = w.scene.findPath("/Odd");
  ASSERT_TRUE(ball && lift && odd);

  auto* ballBody = ball->getComponent<Rigidbody2D>();
  EXPECT_EQ(ballBody->currentBodyType(), BodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(ballBody->bodyMass(), 2.f);
  EXPECT_FLOAT_EQ(ballBody->gravityScale, 0.5f);
  EXPECT_TRUE(ballBody->fixedRotation);
  EXPECT_FLOAT_EQ(ball->getComponent<CircleCollider2D>()->radius, 0.25f);
  EXPECT_FLOAT_EQ(ball->getComponent<CircleCollider2D>()->bounciness, 0.5f);
  EXPECT_EQ(lift->getComponent<Rigidbody2D>()->currentBodyType(), BodyType2D::Kinematic);
  // Both boxes on the lift are returned; the size is asserted before the second is indexed.
  std::vector<BoxCollider2D*> liftShapes = lift->getComponents<BoxCollider2D>();
  ASSERT_EQ(liftShapes.size(), 2u);
  EXPECT_TRUE(liftShapes[1]->isTrigger);
  EXPECT_EQ(w.world().bodyCount(), 4u);

  // Bad values are named and replaced, and the scene plays on: numbers out of
  // their range by the scene loader, the body type by the body.
  EXPECT_EQ(
      w.log.count(
          "data/scenes/prototype2d.json: /Odd Rigidbody2D.bodyType: unknown type \"floaty\"; expected \"dynamic\", "
          "\"kinematic\" or \"static\"; using \"dynamic\""),
      1);
  EXPECT_EQ(w.log.count("data/scenes/prototype2d.json: /Odd Rigidbody2D.mass: expected a number above 0, got -1 "
                        "(the game uses 1)"),
            1);
  EXPECT_TRUE(
      w.log.contains("data/scenes/prototype2d.json: /Odd BoxCollider2D.size: expected numbers above 0, got [0,1] "
                     "(the game uses [0.01,1])"));
  // The replacement values reach the body itself: the mass of -1 became 1 and the unknown type
  // became dynamic.
  EXPECT_FLOAT_EQ(odd->getComponent<Rigidbody2D>()->bodyMass(), 1.f);
  EXPECT_EQ(odd->getComponent<Rigidbody2D>()->currentBodyType(), BodyType2D::Dynamic);

  // Half gravity: 1.5 m of fall from y = 3 to rest on the floor at y = 0.25.
  w.frames(200);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace vl
