/*
 * Turns raw device events into named axes and buttons. Each frame starts with beginFrame(), which
 * ends the previous frame's presses and mouse movement; the set and pointer calls then record what
 * happened, and axis(), buttonHeld() and buttonDown() combine the bound devices with values set by
 * script or on-screen controls. A name is resolved once to a handle that indexes entries_. The
 * player's choices live in actions_, and bindActions() writes them into those entries. While a
 * capture waits, the next key or gamepad press is kept for takeCapturedPress() instead of being
 * recorded.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/check.hpp"

namespace vl {

template <std::size_t N>
void Input::Switches<N>::set(std::size_t i, bool down) {
  // Edges come only from a change of state, so a repeated down does not press again. Down and up
  // within one frame leave both edges set and held false, so a quick tap is still seen.
  if (down && !held[i]) pressed.set(i);
  if (!down && held[i]) released.set(i);
  held[i] = down;
}

Input::Input(InputDef def) : def_(def) {
  // Without default bindings the layer starts with no names at all, and the caller makes and binds
  // its own.
  if (!def_.defaultBindings) return;
  const float look = def_.mouseSensitivity;
  const float rate = def_.stickLookRate;

  // The moves keep the first two handles, as they always had.
  name("Horizontal");
  name("Vertical");
  // Mouse and right stick feed the same look axis; platformAxis() takes the stronger of the two,
  // not their sum.
  InputName mx = name("Mouse X");
  bindAxis(mx, AxisSource::mouseX(look));
  bindAxis(mx, AxisSource::gamepadRate(PadAxis::RightX, rate));
  InputName my = name("Mouse Y");
  bindAxis(my, AxisSource::mouseY(look));
  bindAxis(my, AxisSource::gamepadRate(PadAxis::RightY, rate));
  bindActions();
}

namespace {

// Indexed by the value of GameAction, so the order here must follow the enum.
constexpr std::array<std::string_view, kGameActions> kActionNames = {"MoveForward", "MoveBack", "MoveLeft", "MoveRight",
                                                                     "Jump",        "Crouch",   "Pause",    "Restart"};

// Keys that keep their action whatever the player chooses.
struct FixedKey {
  Key key;
  GameAction action;
};
// conflict() uses this table only to refuse these keys for other actions. The bindings themselves
// are written out in bindActions(), so a change here needs one there too.
constexpr FixedKey kFixedKeys[] = {{Key::UpArrow, GameAction::MoveForward},
                                   {Key::DownArrow, GameAction::MoveBack},
                                   {Key::LeftArrow, GameAction::MoveLeft},
                                   {Key::RightArrow, GameAction::MoveRight},
                                   {Key::LeftCtrl, GameAction::Crouch}};

// Relies on the four moves being the first values of the enum.
bool isMove(GameAction a) { return a <= GameAction::MoveRight; }

std::string clash(std::string_view what, GameAction a) {
  return "\"" + std::string(what) + "\" is already bound to " + std::string(actionName(a));
}

}  // namespace

// A value out of range gives "?", so a message can still be put together.
std::string_view actionName(GameAction action) {
  auto i = std::size_t(action);
  return i < kActionNames.size() ? kActionNames[i] : std::string_view("?");
}

// Returns the first problem found, or an empty string. Each action is compared with those before
// it, and a clash names the action that was not just changed. If Jump (4) is given the key of
// Crouch (5), the clash shows at i = 5, j = 4; j is the changed one, so Crouch is named. Had
// Crouch been changed instead, Jump would be named.
std::string ActionBindings::conflict(GameAction changed) const {
  for (std::size_t i = 0; i < kGameActions; ++i) {
    const auto a = GameAction(i);
    if (keys[i] >= Key::Count) return "action " + std::string(actionName(a)) + " has no valid key";
    for (std::size_t j = 0; j < i; ++j)
      if (keys[j] == keys[i]) return clash(keyName(keys[i]), GameAction(std::size_t(changed) == j ? i : j));
    // A fixed key is still allowed for its own action, such as the up arrow for MoveForward.
    for (const FixedKey& f : kFixedKeys)
      if (f.key == keys[i] && f.action != a) return clash(keyName(f.key), f.action);
    // A gamepad button is optional. Past this point pad[i] is set, so an empty pad[j] cannot equal
    // it below.
    if (!pad[i]) continue;
    if (isMove(a)) return std::string(actionName(a)) + " takes no gamepad button: the left stick moves";
    if (*pad[i] >= PadButton::Count) return "action " + std::string(actionName(a)) + " has no valid gamepad button";
    for (std::size_t j = 0; j < i; ++j)
      if (pad[j] == pad[i]) return clash(padButtonName(*pad[i]), GameAction(std::size_t(changed) == j ? i : j));
  }
  return {};
}

// All or nothing: on a conflict the old bindings stay and the message is returned; an empty string
// means the new ones are in force.
std::string Input::setActionBindings(const ActionBindings& bindings, GameAction changed) {
  std::string problem = bindings.conflict(changed);
  if (!problem.empty()) return problem;
  actions_ = bindings;
  bindActions();
  return {};
}

std::string Input::rebindKey(GameAction action, Key key) {
  if (action >= GameAction::Count) return "not an action";
  // The change is tried on a copy, so a refused key leaves actions_ as it was.
  ActionBindings b = actions_;
  b.keys[std::size_t(action)] = key;
  return setActionBindings(b, action);
}

// Works as rebindKey() does. A move action gets past the check here and is refused by conflict().
std::string Input::rebindPadButton(GameAction action, PadButton button) {
  if (action >= GameAction::Count) return "not an action";
  ActionBindings b = actions_;
  b.pad[std::size_t(action)] = button;
  return setActionBindings(b, action);
}

// Rebuilds the sources of the action names from actions_. Each name is cleared first, or the
// previous key would go on working after a rebind; bindings added to these names from elsewhere
// are lost as well.
void Input::bindActions() {
  const ActionBindings& b = actions_;
  auto buttons = [&](InputName n, GameAction a) {
    bindButton(n, b.key(a));
    if (auto p = b.padButton(a)) bindButton(n, *p);
  };

  InputName h = name("Horizontal");
  clearBindings(h);
  bindAxis(h, AxisSource::keys(b.key(GameAction::MoveLeft), b.key(GameAction::MoveRight)));
  bindAxis(h, AxisSource::keys(Key::LeftArrow, Key::RightArrow));
  bindAxis(h, AxisSource::gamepad(PadAxis::LeftX));
  // The move keys also count as buttons of the axis name; the stick does not. A player who picks
  // the left arrow for MoveLeft binds it twice, which changes nothing, as axes take the strongest
  // source and buttons need just one.
  for (Key k : {b.key(GameAction::MoveLeft), b.key(GameAction::MoveRight), Key::LeftArrow, Key::RightArrow})
    bindButton(h, k);

  InputName v = name("Vertical");
  clearBindings(v);
  bindAxis(v, AxisSource::keys(b.key(GameAction::MoveBack), b.key(GameAction::MoveForward)));
  bindAxis(v, AxisSource::keys(Key::DownArrow, Key::UpArrow));
  bindAxis(v, AxisSource::gamepad(PadAxis::LeftY));
  for (Key k : {b.key(GameAction::MoveForward), b.key(GameAction::MoveBack), Key::UpArrow, Key::DownArrow})
    bindButton(v, k);

  InputName jump = name("Jump");
  clearBindings(jump);
  buttons(jump, GameAction::Jump);

  InputName crouch = name("Crouch");
  clearBindings(crouch);
  buttons(crouch, GameAction::Crouch);
  // The fixed crouch key, which works beside the one the player chose.
  bindButton(crouch, Key::LeftCtrl);

  // Two names for one action: both follow the key and gamepad button of Pause.
  for (const char* text : {"Cancel", "Pause"}) {
    InputName n = name(text);
    clearBindings(n);
    buttons(n, GameAction::Pause);
  }

  InputName restart = name("Restart");
  clearBindings(restart);
  buttons(restart, GameAction::Restart);
}

// Returns the existing handle for a known text, otherwise adds an entry. The id is the entry's
// index, so entries must not be removed or reordered while handles are in use.
InputName Input::name(std::string_view text) {
  if (auto it = byText_.find(text); it != byText_.end()) return {it->second};
  // Keeps kNone from being given out as a real id.
  VL_CHECK(entries_.size() < InputName::kNone, "Input::name: too many input names");
  auto id = std::uint16_t(entries_.size());
  entries_.push_back({.text = std::string(text)});
  byText_.emplace(std::string(text), id);
  return {id};
}

std::string_view Input::nameText(InputName name) const { return entry(name).text; }

// The check behind the calls that take a handle. Those that change an entry call it for the check
// alone and then index entries_ themselves, because this returns a const reference.
const Input::Entry& Input::entry(InputName name) const {
  VL_CHECK(name.id < entries_.size(),
           "Input: the name handle was not made by this input layer (resolve it with Input::name)");
  return entries_[name.id];
}

void Input::bindAxis(InputName name, AxisSource source) {
  entry(name);
  // An infinite or NaN scale would spread into every value read from this axis.
  VL_CHECK(std::isfinite(source.scale), "Input::bindAxis: the scale must be finite");
  entries_[name.id].axisSources.push_back(source);
}

void Input::bindButton(InputName name, Key key) {
  entry(name);
  VL_CHECK(key < Key::Count, "Input::bindButton: not a key");
  entries_[name.id].buttonSources.push_back({ButtonSource::Kind::Key, std::uint8_t(key)});
}

void Input::bindButton(InputName name, Mouse button) {
  entry(name);
  VL_CHECK(button < Mouse::Count, "Input::bindButton: not a mouse button");
  entries_[name.id].buttonSources.push_back({ButtonSource::Kind::Mouse, std::uint8_t(button)});
}

void Input::bindButton(InputName name, PadButton button) {
  entry(name);
  VL_CHECK(button < PadButton::Count, "Input::bindButton: not a gamepad button");
  entries_[name.id].buttonSources.push_back({ButtonSource::Kind::Gamepad, std::uint8_t(button)});
}

void Input::clearBindings(InputName name) {
  entry(name);
  entries_[name.id].axisSources.clear();
  entries_[name.id].buttonSources.clear();
}

// Must come before the frame's events, since it wipes the mouse movement and press edges gathered
// so far. The first frame may have any number; later ones must grow, because on-screen reports are
// told apart by frame number. A length of zero is accepted.
void Input::beginFrame(std::uint64_t frame, float frameSeconds) {
  VL_CHECK(!begun_ || frame > frame_, "Input::beginFrame: frame numbers must grow from one frame to the next");
  VL_CHECK(std::isfinite(frameSeconds) && frameSeconds >= 0.f,
           "Input::beginFrame: the frame length must be a finite number of seconds");
  begun_ = true;
  frame_ = frame;
  frameSeconds_ = frameSeconds;
  keys_.newFrame();
  mouse_.newFrame();
  pad_.newFrame();
  // Only the press edge ends here; scriptHeld, the platform axis and the screen axis last until
  // they are changed.
  for (Entry& e : entries_) e.scriptPressed = false;
  mouseDelta_ = Vec2(0.f);
  // A lifted pointer stays in the list for the frame it ended in and is removed at the next one.
  // Those left then turn from Down to Held.
  std::erase_if(pointers_, [](const Pointer& p) { return p.phase == PointerPhase::Up; });
  for (Pointer& p : pointers_) p.phase = PointerPhase::Held;
}

// Starting a new wait throws away an earlier result that was not taken.
void Input::captureNextPress() {
  capture_ = Capture::Waiting;
  captured_ = {};
}

// Hands out the result once and then goes idle. A result with neither key nor button means that a
// mouse or pointer press ended the wait.
std::optional<CapturedPress> Input::takeCapturedPress() {
  if (capture_ != Capture::Ended) return std::nullopt;
  capture_ = Capture::Idle;
  return captured_;
}

// True only for the press that ends the wait, which tells setKey() and setGamepadButton() to
// swallow it.
bool Input::captured(std::optional<Key> key, std::optional<PadButton> button) {
  if (capture_ != Capture::Waiting) return false;
  capture_ = Capture::Ended;
  captured_ = {key, button};
  return true;
}

void Input::setKey(Key key, bool down) {
  VL_CHECK(key < Key::Count, "Input::setKey: not a key");
  // A key already down when the wait began does not count. The captured press is not recorded, so
  // it triggers no action, and letting go of the key gives no release edge.
  if (down && !keys_.held[index(key)] && captured(key, std::nullopt)) {
    device_ = InputDevice::KeyboardMouse;
    return;
  }
  keys_.set(index(key), down);
  if (down) device_ = InputDevice::KeyboardMouse;
}

void Input::setMouseButton(Mouse button, bool down) {
  VL_CHECK(button < Mouse::Count, "Input::setMouseButton: not a mouse button");
  mouse_.set(index(button), down);
  if (down) {
    device_ = InputDevice::KeyboardMouse;
    // Ends a waiting capture with an empty result. Unlike a captured key, the click has been
    // recorded and still acts.
    captured(std::nullopt, std::nullopt);
  }
}

void Input::addMouseDelta(float dx, float dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  // Several movements within one frame add up until beginFrame() resets them.
  mouseDelta_ += Vec2(dx, dy);
  if (dx != 0.f || dy != 0.f) device_ = InputDevice::KeyboardMouse;
}

void Input::setMousePosition(Vec2 position) {
  if (std::isfinite(position.x) && std::isfinite(position.y)) mousePosition_ = position;
}

void Input::setGamepadAxis(PadAxis axis, float value) {
  VL_CHECK(axis < PadAxis::Count, "Input::setGamepadAxis: not a gamepad axis");
  // A value that is not finite reads as a centred stick.
  padAxes_[index(axis)] = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
  // Only a push beyond the dead zone makes the gamepad the active device, so a slightly drifting
  // stick does not take over from the mouse.
  if (deadZoned(axis) != 0.f) device_ = InputDevice::Gamepad;
}

void Input::setGamepadButton(PadButton button, bool down) {
  VL_CHECK(button < PadButton::Count, "Input::setGamepadButton: not a gamepad button");
  // Same rule as in setKey(): the captured press is swallowed and makes no edge.
  if (down && !pad_.held[index(button)] && captured(std::nullopt, button)) {
    device_ = InputDevice::Gamepad;
    return;
  }
  pad_.set(index(button), down);
  if (down) device_ = InputDevice::Gamepad;
}

void Input::pointerDown(PointerId id, Vec2 position, bool madeByMouse) {
  // A pointer that the mouse made leaves the active device alone, so clicking does not look like
  // touching.
  if (!madeByMouse) device_ = InputDevice::Touch;
  captured(std::nullopt, std::nullopt);
  // A touch id may come back within one frame after its touch ended; the new
  // touch takes over the old entry.
  if (int i = pointerIndex(id); i >= 0) {
    pointers_[i] = {id, position, PointerPhase::Down};
    return;
  }
  pointers_.push_back({id, position, PointerPhase::Down});
}

void Input::pointerMove(PointerId id, Vec2 position) {
  if (int i = pointerIndex(id); i >= 0) pointers_[i].position = position;
}

void Input::pointerUp(PointerId id, Vec2 position) {
  // The entry is marked, not erased, so that readers can see the release during this frame. An
  // unknown id is ignored.
  if (int i = pointerIndex(id); i >= 0) pointers_[i] = {id, position, PointerPhase::Up};
}

int Input::pointerIndex(PointerId id) const {
  for (std::size_t i = 0; i < pointers_.size(); ++i)
    if (pointers_[i].id == id) return int(i);
  return -1;
}

// While set, this value replaces the bound sources of the name, even when it is 0;
// clearPlatformAxis() brings them back.
void Input::setPlatformAxis(InputName name, float value) {
  entry(name);
  VL_CHECK(std::isfinite(value), "Input::setPlatformAxis: the value must be finite");
  entries_[name.id].platformAxis = value;
}

void Input::clearPlatformAxis(InputName name) {
  entry(name);
  entries_[name.id].platformAxis.reset();
}

void Input::setPlatformButton(InputName name, bool down) {
  entry(name);
  Entry& e = entries_[name.id];
  // The edge comes only on the change from up to down, and it stays for the frame even if the
  // button is let go at once.
  if (down && !e.scriptHeld) e.scriptPressed = true;
  e.scriptHeld = down;
}

void Input::reportButtonDown(InputName name) {
  entry(name);
  // Old reports must go before the frame is stamped, or they would pass for reports of this frame.
  dropStaleReports();
  reportFrame_ = frame_;
  for (Report& r : reports_)
    if (r.id == name.id) {
      // A held report made earlier in the frame is raised to a press.
      r.pressed = true;
      return;
    }
  reports_.push_back({name.id, true});
}

void Input::reportButtonHeld(InputName name) {
  entry(name);
  dropStaleReports();
  reportFrame_ = frame_;
  for (const Report& r : reports_)
    if (r.id == name.id) return;
  reports_.push_back({name.id, false});
}

// The value lasts until it is set again, so a control that is let go has to set it back to 0.
void Input::setAxis(InputName name, float value) {
  entry(name);
  VL_CHECK(std::isfinite(value), "Input::setAxis: the value must be finite");
  entries_[name.id].screenAxis = value;
}

// Clears lazily, on the next report or button read, instead of in beginFrame(). On-screen buttons
// must therefore report in each frame they are held.
void Input::dropStaleReports() const {
  if (reportFrame_ != frame_) reports_.clear();
}

bool Input::reported(InputName name, bool needPress) const {
  dropStaleReports();
  // Any report answers for held, but only one marked as a press answers for down.
  return std::any_of(reports_.begin(), reports_.end(),
                     [&](const Report& r) { return r.id == name.id && (r.pressed || !needPress); });
}

float Input::axis(InputName name) const {
  const Entry& e = entry(name);
  // On-screen input is added to the device value and not clamped here: 1 from a key and 0.5 from
  // the screen give 1.5.
  return platformAxis(e) + e.screenAxis;
}

float Input::platformAxis(const Entry& e) const {
  if (e.platformAxis) return *e.platformAxis;
  float best = 0.f;
  for (const AxisSource& s : e.axisSources) {
    float v = sourceValue(s);
    // The strongest source wins, whatever its sign: a stick at -0.8 loses to a key at 1. On equal
    // strength the source bound first stays.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

float Input::sourceValue(const AxisSource& s) const {
  switch (s.kind) {
    // Both keys held cancel out to 0.
    case AxisSource::Kind::Keys: return float(keys_.held[index(s.positive)]) - float(keys_.held[index(s.negative)]);
    case AxisSource::Kind::Stick: return deadZoned(s.stick) * s.scale;
    // A held stick gives a speed, so it is multiplied by the frame length to turn equally far per
    // second at any frame rate. The mouse cases below are already distances and are not.
    case AxisSource::Kind::StickRate: return deadZoned(s.stick, def_.stickLookCurve) * s.scale * frameSeconds_;
    case AxisSource::Kind::MouseX: return mouseDelta_.x * s.scale;
    case AxisSource::Kind::MouseY:
      // Window y grows downward; the look axis is positive upward.
      return -mouseDelta_.y * s.scale;
  }
  return 0.f;
}

float Input::deadZoned(PadAxis axis, float curve) const {
  const float v = padAxes_[index(axis)];
  // The other axis of the same stick; a trigger stands alone.
  float other = 0.f;
  switch (axis) {
    case PadAxis::LeftX: other = padAxes_[index(PadAxis::LeftY)]; break;
    case PadAxis::LeftY: other = padAxes_[index(PadAxis::LeftX)]; break;
    case PadAxis::RightX: other = padAxes_[index(PadAxis::RightY)]; break;
    case PadAxis::RightY: other = padAxes_[index(PadAxis::RightX)]; break;
    default: break;
  }
  // The upper limit keeps the divisor 1 - dz above zero.
  const float dz = std::clamp(def_.stickDeadZone, 0.f, 0.99f);
  const float length = std::hypot(v, other);
  // Also catches a centred stick, whose zero length would be divided by below.
  if (length <= dz) return 0.f;
  // Corners of the stick's range can be longer than 1; the cap keeps them at full push.
  float push = std::min((length - dz) / (1.f - dz), 1.f);
  // A curve that is not a positive finite number is ignored, which leaves the response linear.
  if (curve != 1.f && std::isfinite(curve) && curve > 0.f) push = std::pow(push, curve);
  return v / length * push;
}

// One active source is enough. The code of a source means something only together with its kind,
// which picks the set to look in.
bool Input::boundSwitch(const Entry& e, bool pressedEdge) const {
  for (const ButtonSource& b : e.buttonSources) {
    bool on = false;
    switch (b.kind) {
      case ButtonSource::Kind::Key: on = pressedEdge ? keys_.pressed[b.code] : keys_.held[b.code]; break;
      case ButtonSource::Kind::Mouse: on = pressedEdge ? mouse_.pressed[b.code] : mouse_.held[b.code]; break;
      case ButtonSource::Kind::Gamepad: on = pressedEdge ? pad_.pressed[b.code] : pad_.held[b.code]; break;
    }
    if (on) return true;
  }
  return false;
}

bool Input::buttonHeld(InputName name) const {
  const Entry& e = entry(name);
  // The report is looked at first so that a stale one is cleared whatever the
  // platform answers.
  bool onScreen = reported(name, false);
  return onScreen || e.scriptHeld || boundSwitch(e, false);
}

// A fresh press on one source counts even while another already holds the same name, so a key held
// down does not hide a press of the gamepad button.
bool Input::buttonDown(InputName name) const {
  const Entry& e = entry(name);
  bool onScreen = reported(name, true);
  return onScreen || e.scriptPressed || boundSwitch(e, true);
}

}  // namespace vl
