#include "settings/RemapSettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

std::string remapKeyPref(GameAction action) { return "controlsKey_" + std::string(actionName(action)); }
std::string remapPadPref(GameAction action) { return "controlsPad_" + std::string(actionName(action)); }

void RemapSettings::start() {
  PrefStore& prefs = engine().prefs();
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
  if (std::string problem = engine().input().setActionBindings(stored); !problem.empty()) {
    log().error("preferences: the stored keys and buttons clash (" + problem + "); the game's own are used");
    engine().input().setActionBindings(ActionBindings{});
  }
  store();
}

std::string RemapSettings::answer(std::string problem) {
  message_ = std::move(problem);
  if (UiText* t = messageText.get()) t->text = message_;
  if (message_.empty()) store();
  return message_;
}

std::string RemapSettings::RebindKey(GameAction action, Key key) {
  return answer(engine().input().rebindKey(action, key));
}

std::string RemapSettings::RebindPadButton(GameAction action, PadButton button) {
  return answer(engine().input().rebindPadButton(action, button));
}

void RemapSettings::SetDefault_AllBindings() { answer(engine().input().setActionBindings(ActionBindings{})); }

// Every action's key and button, written and saved as one.
void RemapSettings::store() {
  PrefStore& prefs = engine().prefs();
  const ActionBindings& b = engine().input().actionBindings();
  for (std::size_t i = 0; i < kGameActions; ++i) {
    const auto a = GameAction(i);
    prefs.setString(remapKeyPref(a), keyName(b.keys[i]));
    prefs.setString(remapPadPref(a), b.pad[i] ? padButtonName(*b.pad[i]) : std::string_view());
  }
  prefs.save();
}

void RemapSettings::reflect(TypeBuilder<RemapSettings>& t) {
  t.field("messageText", &RemapSettings::messageText)
      .op("SetDefault_AllBindings", &RemapSettings::SetDefault_AllBindings);
}

}  // namespace vl
