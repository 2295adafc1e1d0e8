#pragma once
// A bare scene with an interface system fed by its own input layer, a probe
// component that records the calls controls make, and helpers to build
// elements and to press with a touch or the mouse.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl::test {

/// Records every call a binding makes on it, in one list for all probes.
class UiProbe : public Component {
 public:
  static inline std::vector<std::string> calls;
  void Open(const std::string& s) { calls.push_back(object().name() + ".Open:" + s); }
  void Volume(float v) { calls.push_back(object().name() + ".Volume:" + std::to_string(v)); }
  void Flag(bool b) { calls.push_back(object().name() + (b ? ".Flag:on" : ".Flag:off")); }
  static void reflect(TypeBuilder<UiProbe>& t) {
    t.op("Open", &UiProbe::Open).op("Volume", &UiProbe::Volume).op("Flag", &UiProbe::Flag);
  }
};

inline CallBinding call(Object* target, const char* operation, std::vector<Value> argument = {}) {
  return CallBinding{Ref<Object>(target), "UiProbe", operation, std::move(argument)};
}

/// Anchors at one point with a fixed size.
inline UiAnchors fixed(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  return {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .anchoredPosition = position, .sizeDelta = size};
}

struct UiWorld {
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "UiTest"};
  Input input;
  std::uint64_t frameNumber = 0;

  explicit UiWorld(Vec2 screen = {1920.f, 1080.f}) {
    log.setEcho(false);
    registerUiComponents();
    static const bool once = [] {
      TypeRegistry::instance().add<UiProbe>("UiProbe");
      return true;
    }();
    (void)once;
    UiProbe::calls.clear();
    ui().setInput(&input);
    ui().setScreen(screen.x, screen.y);
  }

  UiSystem& ui() { return scene.system<UiSystem>(); }

  /// A canvas with a 1920 × 1080 reference that follows the screen's height.
  Object* canvas(const char* name = "Canvas", int sortOrder = 0) {
    Object* o = scene.createObject(name);
    auto* c = o->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->matchWidthOrHeight = 1.f;
    return o;
  }

  Object* element(Object* parent, const char* name, const UiAnchors& a) {
    Object* o = scene.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = a.anchorMin;
    r->anchorMax = a.anchorMax;
    r->pivot = a.pivot;
    r->anchoredPosition = a.anchoredPosition;
    r->sizeDelta = a.sizeDelta;
    return o;
  }

  /// One frame: a new input frame, what happened in it, then the scene's frame.
  template <class F>
  void frame(F&& events) {
    input.beginFrame(++frameNumber);
    events(input);
    scene.runFrame(1.0 / 60);
  }
  void frame() {
    frame([](Input&) {});
  }

  /// A touch pressed in one frame and released in the next, at the same place.
  void tap(Vec2 p, PointerId id = 1) {
    frame([&](Input& in) { in.pointerDown(id, p); });
    frame([&](Input& in) { in.pointerUp(id, p); });
  }
};

}  // namespace vl::test
