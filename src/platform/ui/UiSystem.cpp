#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

/// Maps an element's own layout units to window coordinates: origin + scale × p.
struct UiSystem::Frame2D {
  Vec2 origin;
  Vec2 scale;
  Vec2 apply(Vec2 p) const { return origin + scale * p; }
};

namespace {

bool insideEnabledCanvas(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (Canvas* c = p->getComponent<Canvas>(); c && c->enabled()) return true;
  return false;
}

// Sibling indices from the root down: the object's place in scene order.
std::vector<std::size_t> scenePlace(const Object& o) {
  std::vector<std::size_t> place;
  for (const Object* x = &o; x; x = x->parent()) {
    const std::vector<Object*>& siblings = x->parent() ? x->parent()->children() : x->scene().roots();
    place.push_back(std::size_t(std::find(siblings.begin(), siblings.end(), x) - siblings.begin()));
  }
  std::reverse(place.begin(), place.end());
  return place;
}

const ScreenRect kNoRect{};

}  // namespace

UiSystem::UiSystem(Scene& scene) : SceneSystem(scene) {}

void UiSystem::setScreen(float width, float height, float pixelRatio) {
  auto usable = [](float v) { return std::isfinite(v) && v > 0.f; };
  if (usable(width) && usable(height)) screen_ = Vec2(width, height);
  if (usable(pixelRatio)) pixelRatio_ = pixelRatio;
}

void UiSystem::setTextureLoader(UiTextureLoader loader) {
  textureLoader_ = std::move(loader);
  textures_.clear();
}

std::uintptr_t UiSystem::textureFor(const std::string& path) {
  if (path.empty() || !textureLoader_) return 0;
  auto it = textures_.find(path);
  if (it == textures_.end()) it = textures_.emplace(path, textureLoader_(path)).first;
  return it->second;
}

void UiSystem::addCanvas(Canvas& canvas) {
  Ref<Canvas> ref(&canvas);
  if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.get() == &canvas || !r; });
}

std::vector<Canvas*> UiSystem::sortedCanvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<std::size_t> place;
  };
  std::vector<Entry> entries;
  for (const Ref<Canvas>& r : canvases_) {
    Canvas* c = r.get();
    // A canvas inside another is laid out and drawn as part of the outer one.
    if (!c || !c->isActiveAndEnabled() || c->object().isDestroyed() || insideEnabledCanvas(c->object())) continue;
    entries.push_back({c, scenePlace(c->object())});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.place < b.place;
  });
  std::vector<Canvas*> out;
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::update() {
  layout();
  route();
}

void UiSystem::layout() {
  nodes_.clear();
  nodeOf_.clear();
  for (Canvas* canvas : sortedCanvases()) {
    Object& o = canvas->object();
    const float s = canvas->scaleFor(screen_, pixelRatio_);
    // Canvas units have y up from the bottom of the screen; window
    // coordinates have y down from the top.
    const Frame2D frame{{0.f, screen_.y}, {s, -s}};
    const ScreenRect rect{{0.f, 0.f}, screen_};
    if (UiRect* r = o.getComponent<UiRect>()) r->screenRect_ = rect;
    UiControl* control = addNode(o, rect, s, nullptr);
    layoutChildren(o, UiBox{{0.f, 0.f}, screen_ / s}, frame, control);
  }
}

void UiSystem::layoutChildren(Object& object, const UiBox& box, const Frame2D& frame, UiControl* control) {
  static const UiAnchors kFill{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};
  for (Object* child : object.children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    UiRect* r = child->getComponent<UiRect>();
    const UiAnchors a = r ? r->anchors() : kFill;
    const UiBox childBox = layoutBox(box, a);
    const Vec2 pivot = layoutPivot(box, a);
    const Vec2 scale(child->localScale().x, child->localScale().y);
    // The child's scale works about its pivot, and on everything under it.
    const Frame2D childFrame{frame.origin + frame.scale * (pivot - scale * pivot), frame.scale * scale};
    const Vec2 p0 = childFrame.apply(childBox.min), p1 = childFrame.apply(childBox.max);
    const ScreenRect rect{glm::min(p0, p1), glm::max(p0, p1)};
    if (r) r->screenRect_ = rect;
    UiControl* reach = addNode(*child, rect, std::fabs(childFrame.scale.y), control);
    layoutChildren(*child, childBox, childFrame, reach);
  }
}

UiControl* UiSystem::addNode(Object& object, const ScreenRect& rect, float scale, UiControl* above) {
  Node n{};
  n.object = &object;
  n.rect = rect;
  n.scale = scale;
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (!n.image) n.image = componentCast<UiImage>(c.get());
    if (!n.text) n.text = componentCast<UiText>(c.get());
    if (!n.ownControl) n.ownControl = componentCast<UiControl>(c.get());
  }
  n.control = n.ownControl ? n.ownControl : above;
  n.hittable = n.ownControl || (n.image && n.image->raycastTarget) || (n.text && n.text->raycastTarget);
  nodeOf_[&object] = nodes_.size();
  nodes_.push_back(n);
  if (n.ownControl) n.ownControl->placed(rect);
  return n.control;
}

UiHit UiSystem::hitTest(Vec2 point) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (!n.hittable || !n.rect.contains(point) || !n.object->activeInHierarchy()) continue;
    UiControl* c = n.control && n.control->isActiveAndEnabled() ? n.control : nullptr;
    return {n.object, c};
  }
  return {};
}

const ScreenRect& UiSystem::rectOf(const UiControl& control) const {
  auto it = nodeOf_.find(&control.object());
  return it == nodeOf_.end() ? kNoRect : nodes_[it->second].rect;
}

UiControl* UiSystem::liveTarget(const Press& p) const {
  UiControl* c = p.target.get();
  if (!c || !c->isActiveAndEnabled() || !nodeOf_.count(&c->object())) return nullptr;
  return c;
}

void UiSystem::beginPress(const UiPress& press, bool endsAtOnce) {
  Press p{press, hitTest(press.position).control};
  if (UiControl* c = liveTarget(p)) c->pressBegan(press, rectOf(*c));
  if (endsAtOnce) {
    p.ended = true;
    if (UiControl* c = liveTarget(p)) c->pressEnded(press, rectOf(*c), hitTest(press.position).control == c);
  }
  presses_.push_back(std::move(p));
}

void UiSystem::route() {
  if (!input_) return;
  const Input& in = *input_;
  const std::uint64_t frame = in.frame();
  if (routedOnce_ && frame == routedFrame_) return;
  // A touch that went down and up between two frames shows up only as ended:
  // a tap. That holds only when the previous frame was routed too; otherwise
  // the touch may have begun before this scene saw any input.
  const bool consecutive = routedOnce_ && frame == routedFrame_ + 1;
  routedOnce_ = true;
  routedFrame_ = frame;

  std::vector<Ref<UiControl>> controls;
  for (const Node& n : nodes_)
    if (n.ownControl) {
      n.ownControl->routeBegin();
      controls.emplace_back(n.ownControl);
    }

  for (Press& p : presses_) {
    bool ended = false;
    if (p.press.mouse) {
      p.press.position = in.mousePosition();
      ended = !in.mouseButtonHeld(Mouse::Left);
    } else if (int i = in.pointerIndex(p.press.id); i < 0) {
      ended = true;  // vanished without an up (focus lost)
    } else {
      const Pointer& ptr = in.pointers()[std::size_t(i)];
      // Down again: the touch ended and its id came back for a new one.
      if (ptr.phase != PointerPhase::Down) p.press.position = ptr.position;
      ended = ptr.phase != PointerPhase::Held;
    }
    UiControl* c = liveTarget(p);
    if (!c) p.target = nullptr;
    if (c) c->pressMoved(p.press, rectOf(*c));
    if (ended) {
      p.ended = true;
      if (c = liveTarget(p); c) c->pressEnded(p.press, rectOf(*c), hitTest(p.press.position).control == c);
    }
  }

  auto known = [&](PointerId id, bool liveOnly) {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return !p.press.mouse && p.press.id == id && !(liveOnly && p.ended); });
  };
  const std::vector<Pointer> pointers(in.pointers().begin(), in.pointers().end());
  for (const Pointer& ptr : pointers) {
    const UiPress press{ptr.id, false, ptr.position};
    switch (ptr.phase) {
      case PointerPhase::Down:
        if (!known(ptr.id, true)) beginPress(press, false);
        break;
      case PointerPhase::Up:
        if (!known(ptr.id, false) && consecutive) beginPress(press, true);
        break;
      case PointerPhase::Held:
        // Down before this scene routed anything: followed to its end, for no one.
        if (!known(ptr.id, false)) presses_.push_back({press, nullptr});
        break;
    }
  }

  // The mouse counts only when no touch is on the screen: a window that
  // reports the mouse as a touch too would otherwise press twice.
  const bool mouseFollowed =
      std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.press.mouse && !p.ended; });
  if (!mouseFollowed && in.mouseButtonDown(Mouse::Left) && pointers.empty())
    beginPress({0, true, in.mousePosition()}, !in.mouseButtonHeld(Mouse::Left));

  std::erase_if(presses_, [](const Press& p) { return p.ended; });

  for (const Ref<UiControl>& r : controls)
    if (UiControl* c = r.get(); c && c->isActiveAndEnabled()) c->routeEnd();
}

}  // namespace vl
