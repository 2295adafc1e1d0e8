/*
 * Loads a small level window from scene JSON and presses its button, going from file to components
 * to a recorded call. The JSON is written to a temporary assets directory, loaded into a `UiWorld`
 * scene, and then tapped at screen points. It covers a misspelt enum value and an overlay that
 * takes presses until it is hidden.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempAssets.hpp"
#include "UiTestSupport.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

// A level window with one level button, its lock overlay over it, and a
// label whose alignment is misspelt.
const char* kScene = R"({"objects": [
  {"name": "Pause", "id": "pause", "components": {"UiProbe": {}}},
  {"name": "LevelsCanvas",
   "components": {"Canvas": {"sortOrder": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}},
   "children": [
     {"name": "GetOut",
      "components": {
        "UiRect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 200]},
        "Image": {"color": "#3366ccff"},
        "Button": {"onClick": [{"target": "#pause", "component": "UiProbe", "operation": "Open",
                                "argument": "season1_HermesTrials"}]}},
      "children": [
        {"name": "Label",
         "components": {"UiRect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        "Text": {"text": "Выход", "alignment": "Centre"}}}]},
     {"name": "GetOut_CLOSED", "id": "lock",
      "components": {"UiRect": {"sizeDelta": [400, 200]}, "Image": {"color": [0, 0, 0, 0.6]}}}]}
]})";

TEST(UiSceneFile, ALevelWindowFromASceneFile) {
  const TempAssets dir;
  dir.write("scenes/levels.json", kScene);
  UiWorld w;
  w.assets.setRoot(dir.root());
  SceneLoad load = loadSceneInto(w.scene, "scenes/levels.json");
  // The misspelt alignment is only logged, with the object path and the value used instead; the
  // load still succeeds.
  ASSERT_TRUE(load) << load.errors.front();

  EXPECT_TRUE(w.log.contains(
      "/LevelsCanvas/GetOut/Label Text.alignment: expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
      "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight, got \"Centre\"; using MiddleCenter"));
  EXPECT_EQ(w.scene.findPath("/LevelsCanvas/GetOut/Label")->getComponent<UiText>()->alignment(),
            TextAlignment::MiddleCenter);

  w.frame();
  // The middle of the screen, where the lock lies over the button as the later sibling.
  w.tap({960, 540});
  EXPECT_TRUE(UiProbe::calls.empty()) << "the lock is shown";
  w.scene.findPath("/LevelsCanvas/GetOut_CLOSED")->setActive(false);
  // 140 right of and 60 off the centre, so inside the 400 × 200 button, whose half size is 200 ×
  // 100. The stretched label lies there too and doesn't keep the press from the button.
  w.tap({1100, 600});
  EXPECT_EQ(UiProbe::calls, std::vector<std::string>{"Pause.Open:season1_HermesTrials"});
}

}  // namespace
}  // namespace vl::test
