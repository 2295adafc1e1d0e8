#pragma once
// The game's menu scenes loaded whole, driven as a player would: controls
// clicked by their paths (their every call, the click sound first), frames
// run, what is shown and what the texts say read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {

struct MenuScenes {
  GameWorld w;

  explicit MenuScenes(const std::string& first) { EXPECT_TRUE(w.load(first)) << first; }

  Object* at(const std::string& path) {
    Object* o = w.scene->findPath(path);
    EXPECT_NE(o, nullptr) << "no " << path << " in " << w.scene->name();
    return o;
  }
  /// Clicks the button at path (it must be shown) and runs a frame.
  void click(const std::string& path) {
    Object* o = at(path);
    if (!o) return;
    EXPECT_TRUE(o->activeInHierarchy()) << path << " is not shown";
    if (auto* b = o->getComponent<Button>()) b->Click();
    w.frames(1);
  }
  /// Runs frames until the scene named is the one running (the transition's
  /// closing animation and the load take some); false after 200 frames without.
  bool reach(const std::string& sceneName) {
    for (int frame = 0; frame < 200 && w.scene->name() != sceneName; ++frame) w.frames(1);
    return w.scene->name() == sceneName;
  }
  bool shown(const std::string& path) {
    Object* o = at(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) {
    Object* o = at(path);
    UiText* t = o ? o->getComponent<UiText>() : nullptr;
    return t ? t->text : "(no text at " + path + ")";
  }
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const LogLine& l : w.log().lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

}  // namespace vl::test
