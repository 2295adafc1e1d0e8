/*
 * Checks that calls written in a scene file are parsed, resolved and invoked. Each test registers
 * the two component types, wraps call JSON in a small three-object scene, writes that to a
 * temporary asset folder and loads it. The good case then runs the loaded bindings in turn and
 * reads back what the receiver stored. The bad cases end at the load, which has to fail before a
 * binding can be invoked.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.hpp"

namespace vl::test {
namespace {

// A button-like control: calls made by an interface control or an animation event.
class TestButton : public Component {
 public:
  std::vector<CallBinding> onClick;
  static void reflect(TypeBuilder<TestButton>& t) { t.field("onClick", &TestButton::onClick); }
};

// Stores what its operations were given, so a test can read it back. Only operations are
// registered, no fields, so a changed value here comes from a call and not from the scene file.
class TestReceiver : public Component {
 public:
  std::string request;
  float volume = 0;
  Object* opened = nullptr;
  void SetRequest(const std::string& s) { request = s; }
  void SetVolume(float v) { volume = v; }
  void Open(Object* o) { opened = o; }
  void Close() {}
  static void reflect(TypeBuilder<TestReceiver>& t) {
    t.op("SetRequest", &TestReceiver::SetRequest)
        .op("SetVolume", &TestReceiver::SetVolume)
        .op("Open", &TestReceiver::Open)
        .op("Close", &TestReceiver::Close);
  }
};

void registerBindingTypes() {
  // A local static is initialised once per process, so the types are added a single time although
  // both tests call this.
  static const bool once = [] {
    TypeRegistry::instance().add<TestButton>("TestButton");
    TypeRegistry::instance().add<TestReceiver>("TestReceiver");
    return true;
  }();
  (void)once;
}

// Pastes the text unchanged between the brackets of onClick: one JSON object gives one binding,
// several separated by commas give several.
std::string sceneWith(const std::string& call) {
  return R"({"objects": [
    {"name": "Pause", "id": "pause", "components": {"TestReceiver": {}}},
    {"name": "Panel", "id": "panel"},
    {"name": "Button", "components": {"TestButton": {"onClick": [)" +
         call + R"(]}}}]})";
}

TEST(Bindings, CallsInSceneFilesReachTheirOperationWithTheirArgument) {
  registerBindingTypes();
  TempAssets dir;
  dir.write(
      "scenes/s.json",
      sceneWith(
          R"({"target": "#pause", "component": "TestReceiver", "operation": "SetRequest", "argument": "season1_HermesTrials"},
                         {"target": "/Pause", "component": "TestReceiver", "operation": "Open", "argument": "#panel"},
                         {"target": "#pause", "component": "TestReceiver", "operation": "SetVolume"})"));
  SceneWorld w(dir.root());
  SceneLoad load = loadSceneInto(w.scene, "scenes/s.json");
  ASSERT_TRUE(load) << load.errors.front();
  auto* button = w.scene.findPath("/Button")->getComponent<TestButton>();
  auto* receiver = w.scene.findPath("/Pause")->getComponent<TestReceiver>();
  ASSERT_EQ(button->onClick.size(), 3u);
  // The same 0.75 is offered to all three calls. The first two carry a fixed argument, which wins
  // over it, so only SetVolume receives it.
  for (const CallBinding& b : button->onClick) EXPECT_TRUE(invokeBinding(b, Value(0.75f)));
  EXPECT_EQ(receiver->request, "season1_HermesTrials");
  EXPECT_EQ(receiver->opened, w.scene.findPath("/Panel"));
  EXPECT_EQ(receiver->volume, 0.75f);  // no fixed argument: the control's own value
}

TEST(Bindings, BadCallsNameWhatIsWrong) {
  registerBindingTypes();
  struct Case {
    std::string call, message;
  };
  // Each case passes a single call, hence the fixed index [0].
  const std::string where = "assets/scenes/s.json: /Button TestButton.onClick[0]: ";
  const Case cases[] = {
      {R"({"target": "#pause", "component": "Nope", "operation": "SetRequest"})",
       "unknown component type \"Nope\" in the call"},
      {R"({"target": "#pause", "component": "TestReceiver", "operation": "Fly"})",
       "TestReceiver has no operation \"Fly\""},
      {R"({"target": "#pause", "component": "TestReceiver", "operation": "SetVolume", "argument": "loud"})",
       "TestReceiver.SetVolume takes a number, got \"loud\""},
      {R"({"target": "#pause", "component": "TestReceiver", "operation": "Close", "argument": 1})",
       "TestReceiver.Close takes no argument"},
      {R"({"target": "#nobody", "component": "TestReceiver", "operation": "Close"})", ""},
      {R"({"component": "TestReceiver", "operation": "Close"})", ""},
  };
  for (const Case& c : cases) {
    TempAssets dir;
    dir.write("scenes/s.json", sceneWith(c.call));
    SceneWorld w(dir.root());
    SceneLoad load = loadSceneInto(w.scene, "scenes/s.json");
    ASSERT_FALSE(load) << c.call;
    // An empty message means the case checks just that the load fails, not the wording.
    if (!c.message.empty()) {
      EXPECT_EQ(load.errors.front(), where + c.message);
    }
  }
}

}  // namespace
}  // namespace vl::test
