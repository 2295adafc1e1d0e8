/*
 * Keeps the run assists and the ghost choice in the preferences and lets the panel mirror them. A
 * setter stores its value first and then calls show, which reads everything back, so the controls
 * display what was stored rather than what was asked for. The on/off choices are stored as 1 for
 * on and 2 for off.
 */
#include "replays/RunSettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiText.hpp"
#include "replays/RunRecords.hpp"

namespace vl {

namespace {

// Sets the switch silently: its change event is bound to the setters here, and they call show
// again. An unset reference is skipped.
void showToggle(const Ref<Toggle>& toggle, bool on) {
  if (Toggle* t = toggle.get()) t->setIsOnWithoutNotify(on);
}

}  // namespace

void RunSettings::start() { show(); }

void RunSettings::show() {
  const ReplayAssists a = assistsFromPrefs(engine().prefs());
  // The cast drops the fraction, so a half is added first; a product of 79.99 then still reads 80.
  if (UiText* t = speedText.get()) t->text = std::to_string(int(a.speed * 100.f + 0.5f)) + " %";
  showToggle(invincibleToggle, a.invincible);
  showToggle(extraAirJumpToggle, a.extraAirJump);
  // Only a stored 2 hides the ghost; any other value counts as shown.
  showToggle(ghostToggle, engine().prefs().getInt(prefkey::ghostShown) != 2);
}

void RunSettings::SetGameSpeed(int percent) {
  // A value such as 70 is stored as 100, not moved to the nearest step.
  storeInt(engine().prefs(), prefkey::assistGameSpeed, percent == 80 || percent == 60 ? percent : 100);
  show();
}

void RunSettings::NextGameSpeed() {
  const float speed = assistsFromPrefs(engine().prefs()).speed;
  // The limits lie between the steps, so float rounding can't miss one: 1.0 gives 80, 0.8 gives 60
  // and 0.6 goes back to 100.
  SetGameSpeed(speed > 0.9f ? 80 : speed > 0.7f ? 60 : 100);
}

void RunSettings::SetInvincible(bool on) {
  storeInt(engine().prefs(), prefkey::assistInvincible, on ? 1 : 2);
  show();
}

void RunSettings::SetExtraAirJump(bool on) {
  storeInt(engine().prefs(), prefkey::assistExtraAirJump, on ? 1 : 2);
  show();
}

void RunSettings::SetGhostShown(bool on) {
  storeInt(engine().prefs(), prefkey::ghostShown, on ? 1 : 2);
  show();
}

void RunSettings::SetDefault_RunSettings() {
  PrefStore& prefs = engine().prefs();
  // All four values are put in before the one save and the one redraw.
  prefs.setInt(prefkey::assistGameSpeed, 100);
  prefs.setInt(prefkey::assistInvincible, 2);
  prefs.setInt(prefkey::assistExtraAirJump, 2);
  prefs.setInt(prefkey::ghostShown, 1);
  prefs.save();
  show();
}

void RunSettings::OpenAssists() {
  showObject(page);
  show();
}

void RunSettings::CloseAssists() { hideObject(page); }

void RunSettings::reflect(TypeBuilder<RunSettings>& t) {
  using C = RunSettings;
  t.field("speedText", &C::speedText)
      .field("invincibleToggle", &C::invincibleToggle)
      .field("extraAirJumpToggle", &C::extraAirJumpToggle)
      .field("ghostToggle", &C::ghostToggle)
      .field("page", &C::page)
      .op("SetGameSpeed", &C::SetGameSpeed)
      .op("NextGameSpeed", &C::NextGameSpeed)
      .op("SetInvincible", &C::SetInvincible)
      .op("SetExtraAirJump", &C::SetExtraAirJump)
      .op("SetGhostShown", &C::SetGhostShown)
      .op("SetDefault_RunSettings", &C::SetDefault_RunSettings)
      .op("OpenAssists", &C::OpenAssists)
      .op("CloseAssists", &C::CloseAssists);
}

}  // namespace vl
