// A component that uses a reference its scene did not set, or fails a check,
// is switched off with one log line; the scene and its other components go on.

#include <gtest/gtest.h>

#include "TestWorld.hpp"

namespace vl {
namespace {

// Uses `target` (never set here) in the call named by `when`, and counts its frames.
class Careless : public Component {
 public:
  Ref<Object> target;
  std::string when;
  bool check = false;  // fail a check instead of using the reference
  int updates = 0;

  void awake() override { use("awake"); }
  void start() override {
    use("start");
    // Neither of these acts inside start: the routine waits for the next frame, and the invoked
    // call comes after 0.1 s. They show that faults in delayed calls are caught too.
    if (when == "routine") startRoutine(Later(), "Later");
    if (when == "Poke") invoke("Poke", 0.1);
  }
  void update() override {
    ++updates;
    use("update");
  }
  void Poke() { use("Poke"); }
  Routine Later() {
    co_await NextFrame{};
    use("routine");
  }
  static void reflect(TypeBuilder<Careless>& t) {
    // The fault line draws on what is declared here: it lists the unset field by name and says
    // that no shown object has the tag. Poke is registered under the name that invoke and
    // sendMessage use.
    t.needsTagged("Goal").field("target", &Careless::target).op("Poke", &Careless::Poke);
  }

 private:
  void use(const std::string& call) {
    if (call != when) return;
    // The check stands before the use of target, so a failed check is reported as itself and not
    // as an unset reference.
    VL_CHECK(!check, "the data is bad");
    target->setActive(false);
  }
};

class Counter : public Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

// The global object below is constructed during static initialization, so both types are
// registered before the tests run.
struct Registered {
  Registered() {
    TypeRegistry::instance().add<Careless>("Careless");
    TypeRegistry::instance().add<Counter>("Counter");
  }
} registered;

std::vector<std::string> errors(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

TEST(ComponentFault, TheComponentIsSwitchedOffWithOneLineAndTheSceneGoesOn) {
  struct Case {
    const char* when;
    const char* call;  // as the line names it
    int updatesBefore;
  };
  // The faulting update counts itself, hence 1 for "update". The routine starts in frame 1 and
  // resumes after the update of frame 2, hence 2. The message is sent between the first and second
  // frames, hence 1.
  for (Case c : {Case{"awake", "awake", 0}, Case{"start", "start", 0}, Case{"update", "update", 1},
                 Case{"routine", "routine Later", 2}, Case{"Poke", "Poke", 7}, Case{"message", "Poke", 1}}) {
    SCOPED_TRACE(c.when);
    test::TestWorld w;
    w.scene.setSource("assets/scenes/careless.json");
    w.scene.beginBuild();
    Object* obj = w.scene.createObject("Careless");
    Careless* careless = obj->addComponent<Careless>();
    // "message" names a way of calling, not a call. Here start() also schedules Poke, but the
    // message arrives first, which the count of 1 instead of 7 proves.
    careless->when = std::string(c.when) == "message" ? "Poke" : c.when;
    Object* other = w.scene.createObject("Other");
    Counter* counter = other->addComponent<Counter>();
    w.scene.endBuild({obj, other});
    w.frames(1);
    if (std::string(c.when) == "message") obj->sendMessage("Poke");
    w.frames(9);

    EXPECT_TRUE(careless->faulted());
    EXPECT_FALSE(careless->enabled());
    EXPECT_EQ(careless->updates, c.updatesBefore);
    EXPECT_EQ(
        errors(w.log),
        (std::vector<std::string>{std::string("assets/scenes/careless.json: /Careless Careless.") + c.call +
                                  ": a reference that is not set (or whose object is gone) was used; not set: target; "
                                  "no shown object is tagged \"Goal\"; Careless is switched off"}));
    // One frame plus nine: the component on the other object missed none.
    EXPECT_EQ(counter->updates, 10);
    // It stays off, and a second use reports nothing more.
    careless->setEnabled(true);
    obj->sendMessage("Poke");
    w.frames(2);
    EXPECT_FALSE(careless->enabled());
    EXPECT_EQ(errors(w.log).size(), 1u);
  }
}

TEST(ComponentFault, AFailedCheckInsideACallIsTheComponentsFaultToo) {
  test::TestWorld w;
  Careless* careless = w.scene.createObject("Checked")->addComponent<Careless>();
  // Set after addComponent without a build bracket, which is fine here because the value matters
  // only from the first update on.
  careless->when = "update";
  careless->check = true;
  w.scene.createObject("Goal")->setTag("Goal");
  w.frames(3);
  ASSERT_EQ(errors(w.log).size(), 1u);
  const std::string line = errors(w.log)[0];
  // No scene source was set, so the line starts with the object's path. The comparison stops
  // before the line number, which may change.
  EXPECT_EQ(line.rfind("/Checked Careless.update: check failed: the data is bad (ComponentFaultTest.cpp:", 0), 0u)
      << line;
  EXPECT_NE(line.find("); Careless is switched off"), std::string::npos) << line;
  EXPECT_EQ(line.find("not set"), std::string::npos) << line;
  EXPECT_EQ(careless->updates, 1);
}

}  // namespace
}  // namespace vl
