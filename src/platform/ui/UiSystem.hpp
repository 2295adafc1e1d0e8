#pragma once
// The interface of a scene: lays out every shown canvas for the screen,
// routes presses to the topmost control under them, and draws the widgets.
//
// Layout and press routing need no ImGui and run headless. Drawing happens in
// draw(), which the app calls inside the renderer's overlay, while an ImGui
// frame is open.
//
// Draw order, which is also the order in which presses look for a target
// (from the top down): canvases by sort order, then by their place in the
// scene; inside a canvas, parents before children and earlier siblings before
// later ones, so later siblings are on top. A press goes to the topmost shown
// element under it that is a control or a raycast target; that element's
// control, or the nearest control above it in the hierarchy, takes the press.
// A raycast target with no control above it takes the press and does nothing:
// it blocks.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiControl.hpp"
#include "platform/ui/UiRect.hpp"

namespace vl {

class Canvas;
class UiImage;
class UiText;

/// What a press at a point would reach.
struct UiHit {
  /// The topmost element under the point that takes presses; null: nothing does.
  Object* element = nullptr;
  /// The control that gets the press; null when the element only blocks.
  UiControl* control = nullptr;
};

/// Turns a texture path of an image (relative to the asset folder) into the
/// texture handle ImGui draws with (for the GL backend, the texture's name);
/// 0 when it has none.
using UiTextureLoader = std::function<std::uintptr_t(const std::string& path)>;

/// The interface system of one scene.
class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene);

  /// The input layer whose touches and mouse reach the controls; null: none.
  void setInput(Input* input) { input_ = input; }
  /// That input layer (null when none was given); on-screen buttons report
  /// through it and the device switches read the device in use from it.
  Input* input() const { return input_; }
  /// Screen size in window coordinates (those of pointer positions and of
  /// ImGui's display), and device pixels per window coordinate.
  /// Default 1920 × 1080 at 1.
  void setScreen(float width, float height, float pixelRatio = 1.f);
  Vec2 screenSize() const { return screen_; }
  float pixelRatio() const { return pixelRatio_; }
  /// Where image textures come from; without it images draw as plain colour.
  void setTextureLoader(UiTextureLoader loader);

  /// Lays out the shown canvases and, once per input frame, routes that
  /// frame's presses. lateFrame() calls it; the app may call it earlier in
  /// the frame, after the input is in, so the controls' values are fresh for
  /// the frame's components. A second call in the same input frame only lays
  /// out again.
  void update();
  void lateFrame() override { update(); }

  /// Lays out again and draws every shown canvas into ImGui's background
  /// draw list. Needs a current ImGui context inside a frame; does nothing
  /// without a context.
  void draw();

  /// What a press at this point (window coordinates) would reach, as last laid out.
  UiHit hitTest(Vec2 point) const;
  /// Number of presses being followed (ended ones are dropped each pass).
  std::size_t pressCount() const { return presses_.size(); }

  /// Canvases register while they are shown and enabled.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  /// One shown element of the layout, in draw order.
  struct Node {
    Object* object;
    ScreenRect rect;
    /// Window coordinates per canvas unit, vertically (for text size).
    float scale;
    UiImage* image;
    UiText* text;
    /// The control on this object, if any.
    UiControl* ownControl;
    /// The control a press here reaches: ownControl, or the nearest above.
    UiControl* control;
    /// Takes presses: a control or a raycast target.
    bool hittable;
  };
  struct Frame2D;
  struct Press {
    UiPress press;
    Ref<UiControl> target;
    bool ended = false;
  };

  void layout();
  void layoutChildren(Object& object, const UiBox& box, const Frame2D& frame, UiControl* control);
  /// Adds the object's node; returns the control a press on it reaches
  /// (its own, else `above`, the one its parent reaches).
  UiControl* addNode(Object& object, const ScreenRect& rect, float scale, UiControl* above);
  void route();
  void beginPress(const UiPress& press, bool endsAtOnce);
  bool tracking(PointerId id) const;
  /// The press's target while it is still shown and enabled, else null.
  UiControl* liveTarget(const Press& p) const;
  const ScreenRect& rectOf(const UiControl& control) const;
  std::uintptr_t textureFor(const std::string& path);
  std::vector<Canvas*> sortedCanvases() const;

  Input* input_ = nullptr;
  Vec2 screen_{1920.f, 1080.f};
  float pixelRatio_ = 1.f;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Node> nodes_;
  std::unordered_map<const Object*, std::size_t> nodeOf_;
  std::vector<Press> presses_;
  bool routedOnce_ = false;
  std::uint64_t routedFrame_ = 0;
  UiTextureLoader textureLoader_;
  std::unordered_map<std::string, std::uintptr_t> textures_;
};

}  // namespace vl
