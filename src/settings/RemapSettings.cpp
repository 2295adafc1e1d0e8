/*
 * Lets the player rebind the game's actions to other keys and gamepad buttons, with the input
 * system holding the bindings in force. At start the stored names are decoded, handed to the input
 * system as one set and written back. A capture then runs over several frames: a row's request
 * arms it, update polls for the press, and the matching Rebind method tries it. Results end in
 * answer, which shows the message, stores the bindings only on success and redraws the rows. The
 * optional waiting_ says whether a capture is running and for which action.
 */
#include "settings/RemapSettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

// The action's name is part of the preference key, as in "controlsKey_Jump", so renaming an action
// would lose the choices stored for it.
std::string remapKeyPref(GameAction action) { return "controlsKey_" + std::string(actionName(action)); }
std::string remapPadPref(GameAction action) { return "controlsPad_" + std::string(actionName(action)); }

namespace {

// An unknown name gives an empty result, which callers must check: capture logs it and showRows
// skips the row.
std::optional<GameAction> actionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kGameActions; ++i)
    if (actionName(GameAction(i)) == name) return GameAction(i);
  return std::nullopt;
}

// Relies on the enum's order, with the four movement actions before Jump. An action inserted ahead
// of Jump would count as movement and be refused a gamepad button.
bool isMove(GameAction a) { return a < GameAction::Jump; }

// A key or button as its row shows it: in capitals, as on a keycap, so it
// reads the same in every language.
std::string capitals(std::string_view name) {
  std::string s(name);
  // Only a to z are changed, so digits, signs and other bytes pass through: "Space" becomes
  // "SPACE".
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The action that already has the key: another action's own, or the arrows'
// and LeftCtrl's, which always move and crouch.
std::optional<GameAction> holderOf(const ActionBindings& b, Key key, GameAction except) {
  // The fixed keys are answered before the table is searched, and without regard to the action
  // being rebound, since they are not found in its bindings.
  switch (key) {
    case Key::UpArrow: return GameAction::MoveForward;
    case Key::DownArrow: return GameAction::MoveBack;
    case Key::LeftArrow: return GameAction::MoveLeft;
    case Key::RightArrow: return GameAction::MoveRight;
    case Key::LeftCtrl: return GameAction::Crouch;
    default: break;
  }
  for (std::size_t i = 0; i < kGameActions; ++i)
    if (GameAction(i) != except && b.keys[i] == key) return GameAction(i);
  return std::nullopt;
}

// Buttons have no fixed holders, so the table alone decides. An action without a button holds an
// empty optional, which equals no button.
std::optional<GameAction> holderOf(const ActionBindings& b, PadButton button, GameAction except) {
  for (std::size_t i = 0; i < kGameActions; ++i)
    if (GameAction(i) != except && b.pad[i] == button) return GameAction(i);
  return std::nullopt;
}

void replace(std::string& s, std::string_view what, std::string_view with) {
  // Replaces the first occurrence only, and leaves the text alone when the placeholder is not in
  // it.
  if (std::size_t at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
}

}  // namespace

void RemapRow::reflect(TypeBuilder<RemapRow>& t) {
  t.field("action", &RemapRow::action).field("keyLabel", &RemapRow::keyLabel).field("padLabel", &RemapRow::padLabel);
}

void RemapSettings::start() {
  PrefStore& prefs = engine().prefs();
  // Starts from the game's own bindings, so an action with no stored name, or one that cannot be
  // read, keeps its default while the others are still taken.
  ActionBindings stored;
  for (std::size_t i = 0; i < kGameActions; ++i) {
    const auto a = GameAction(i);
    const std::string key = remapKeyPref(a), pad = remapPadPref(a);
    if (std::string name = prefs.getString(key); !name.empty()) {
      if (auto k = keyFromName(name))
        stored.keys[i] = *k;
      else
        log().error("preferences: \"" + key + "\" holds \"" + name + "\", which is no key name (such as \"Space\"); " +
                    std::string(actionName(a)) + " keeps \"" + std::string(keyName(stored.keys[i])) + "\"");
    }
    if (std::string name = prefs.getString(pad); !name.empty()) {
      if (auto b = padButtonFromName(name))
        stored.pad[i] = *b;
      else
        log().error("preferences: \"" + pad + "\" holds \"" + name +
                    "\", which is no gamepad button name (such as \"South\"); " + std::string(actionName(a)) +
                    " keeps its own");
    }
  }
  // Each name may be valid and the set still clash, for example two actions stored with the same
  // key. The set is then dropped as a whole, because keeping part of it would mean picking which
  // action loses.
  if (std::string problem = engine().input().setActionBindings(stored); !problem.empty()) {
    log().error("preferences: the stored keys and buttons clash (" + problem + "); the game's own are used");
    engine().input().setActionBindings(ActionBindings{});
  }
  // Written back after the check, so the preferences hold what is really in force and the same
  // errors are not logged at the next start.
  store();
  showRows();
}

void RemapSettings::update() {
  if (!waiting_) return;
  Input& input = engine().input();
  // The page was closed (the pause menu's back, or the level resumed).
  if (Object* page = keysPanel.get(); page && !page->activeInHierarchy()) {
    // Without this the capture would stay armed and the next press in the game would be taken as a
    // binding.
    endCapture();
    return;
  }
  const std::optional<CapturedPress> press = input.takeCapturedPress();
  // No press yet, but still listening: look again next frame. If the capture ended with no press,
  // the code goes on and only redraws the rows, with the old binding.
  if (!press && input.capturing()) return;
  const GameAction action = *waiting_;
  const bool pad = waitingPad_;
  // Cleared before rebinding, because the Rebind methods redraw the rows and would otherwise still
  // show the prompt. The action and device were copied above for that reason.
  waiting_.reset();
  // A press counts only from the device that was asked for. One from the other device changes no
  // binding and ends the capture with a message.
  if (press && pad && press->button)
    RebindPadButton(action, *press->button);
  else if (press && !pad && press->key)
    RebindKey(action, *press->key);
  else if (press && (press->key || press->button))
    answer(pad ? "Press a gamepad button for " + std::string(actionName(action)) + ", not a key"
               : "Press a key for " + std::string(actionName(action)) + ", not a gamepad button",
           say(pad ? "keys.wantButton" : "keys.wantKey", action));
  showRows();
}

void RemapSettings::CaptureKey(const std::string& action) { capture(action, false); }
void RemapSettings::CapturePadButton(const std::string& action) { capture(action, true); }

void RemapSettings::capture(const std::string& action, bool pad) {
  const std::optional<GameAction> a = actionFromName(action);
  if (!a) {
    log().error(
        "RemapSettings: \"" + action +
        "\" is no action; the rows name MoveForward, MoveBack, MoveLeft, MoveRight, Jump, Crouch, Pause or Restart");
    return;
  }
  // Refused before anything is armed, so no press is awaited for a binding that could not be made.
  if (pad && isMove(*a)) {
    answer(std::string(actionName(*a)) + " takes no gamepad button: the left stick moves", say("keys.stickMoves", *a));
    return;
  }
  // The wait is recorded before showRows, which uses these two fields to put the prompt on the
  // right label. The old message is cleared so it does not seem to belong to the new capture.
  waiting_ = a;
  waitingPad_ = pad;
  message_.clear();
  if (UiText* t = messageText.get()) t->text.clear();
  engine().input().captureNextPress();
  showRows();
}

void RemapSettings::endCapture() {
  // Does nothing when no capture runs, so CloseKeys can call it every time.
  if (!waiting_) return;
  waiting_.reset();
  engine().input().cancelCapture();
  showRows();
}

void RemapSettings::OpenKeys() {
  showObject(keysPanel);
  showRows();  // in the language in force now
}

void RemapSettings::CloseKeys() {
  // The capture is ended before the page is hidden, so no press is awaited behind a closed page.
  endCapture();
  hideObject(keysPanel);
}

void RemapSettings::showRows() {
  const ActionBindings& b = engine().input().actionBindings();
  // The argument true is there to take in rows on inactive objects, so they are right when the
  // page opens.
  for (RemapRow* row : object().getComponentsInChildren<RemapRow>(true)) {
    const std::optional<GameAction> a = actionFromName(row->action);
    if (!a) continue;
    // Here a holds an action, so an empty waiting_ matches no row.
    const bool waitingHere = waiting_ == a;
    if (UiText* t = row->keyLabel.get())
      t->text =
          waitingHere && !waitingPad_ ? localization(scene()).text("keys.pressKey") : capitals(keyName(b.key(*a)));
    if (UiText* t = row->padLabel.get()) {
      // An action without a button shows the left stick text, which fits the movement actions, the
      // ones that take no button.
      const std::optional<PadButton> button = b.padButton(*a);
      t->text = waitingHere && waitingPad_ ? localization(scene()).text("keys.pressButton")
                : button                   ? capitals(padButtonName(*button))
                                           : localization(scene()).text("keys.leftStick");
    }
  }
}

// Fills a translated text: {action} becomes the action's translated name and {key} the given key,
// such as SPACE. A text without one of the placeholders is simply left without it.
std::string RemapSettings::say(std::string_view id, GameAction action, std::string_view key) {
  std::string s = localization(scene()).text(id);
  replace(s, "{action}", localization(scene()).text("keys." + std::string(actionName(action))));
  replace(s, "{key}", key);
  return s;
}

// An empty problem means success: the message is cleared and the bindings are stored. Otherwise
// the player sees shown, the translated text, while the untranslated problem is kept and returned
// to the caller.
std::string RemapSettings::answer(std::string problem, std::string shown) {
  message_ = std::move(problem);
  if (UiText* t = messageText.get()) t->text = message_.empty() ? std::string() : std::move(shown);
  if (message_.empty()) store();
  showRows();
  return message_;
}

std::string RemapSettings::RebindKey(GameAction action, Key key) {
  Input& input = engine().input();
  // Looked up before the rebind, while the bindings are still the old ones. It only words the
  // message for a refusal; whether the key is accepted is up to rebindKey.
  const std::optional<GameAction> holder = holderOf(input.actionBindings(), key, action);
  std::string problem = input.rebindKey(action, key);
  return answer(problem, holder ? say("keys.taken", *holder, capitals(keyName(key))) : problem);
}

std::string RemapSettings::RebindPadButton(GameAction action, PadButton button) {
  Input& input = engine().input();
  const std::optional<GameAction> holder = holderOf(input.actionBindings(), button, action);
  std::string problem = input.rebindPadButton(action, button);
  // Movement comes first because it is refused whatever the button, so naming a holder would give
  // the wrong reason. On success this text is dropped by answer.
  std::string shown = isMove(action) ? say("keys.stickMoves", action)
                      : holder       ? say("keys.taken", *holder, capitals(padButtonName(button)))
                                     : problem;
  return answer(problem, std::move(shown));
}

void RemapSettings::SetDefault_AllBindings() {
  // Replaces the whole set at once, so no half-reset state can clash, as could happen when
  // resetting action by action.
  std::string problem = engine().input().setActionBindings(ActionBindings{});
  answer(problem, problem);
}

// Every action's key and button, written and saved as one.
void RemapSettings::store() {
  PrefStore& prefs = engine().prefs();
  const ActionBindings& b = engine().input().actionBindings();
  for (std::size_t i = 0; i < kGameActions; ++i) {
    const auto a = GameAction(i);
    prefs.setString(remapKeyPref(a), keyName(b.keys[i]));
    // An action without a button is stored as an empty name, which start reads as nothing stored.
    prefs.setString(remapPadPref(a), b.pad[i] ? padButtonName(*b.pad[i]) : std::string_view());
  }
  prefs.save();
}

void RemapSettings::reflect(TypeBuilder<RemapSettings>& t) {
  t.field("messageText", &RemapSettings::messageText)
      .field("keysPanel", &RemapSettings::keysPanel)
      .op("SetDefault_AllBindings", &RemapSettings::SetDefault_AllBindings)
      .op("CaptureKey", &RemapSettings::CaptureKey)
      .op("CapturePadButton", &RemapSettings::CapturePadButton)
      .op("OpenKeys", &RemapSettings::OpenKeys)
      .op("CloseKeys", &RemapSettings::CloseKeys);
}

}  // namespace vl
