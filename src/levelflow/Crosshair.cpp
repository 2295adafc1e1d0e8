/*
 * Keeps one stored choice and derives the mark's visibility from it, using the input device while
 * there is no choice. Loading, changing and the frame update all end in apply(), which brings mark
 * and toggle into line.
 */
#include "levelflow/Crosshair.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/Toggle.hpp"

namespace vl {

namespace {

constexpr int kOn = 1, kOff = 2;

}  // namespace

void Crosshair::start() {
  choice_ = engine().prefs().getInt(prefkey::crosshair);
  // Another stored number, such as 7, counts as never chosen.
  if (choice_ != kOn && choice_ != kOff) choice_ = 0;
  apply();
}

void Crosshair::update() { apply(); }

bool Crosshair::shown() const {
  if (choice_ == 0) return engine().input().device() != InputDevice::Touch;
  return choice_ == kOn;
}

void Crosshair::SetCrosshair(bool on) {
  choice_ = on ? kOn : kOff;
  storeInt(engine().prefs(), prefkey::crosshair, choice_);
  apply();
}

void Crosshair::apply() {
  const bool on = shown();
  setShown(mark, on);
  // Without notifying, or showing the automatic value could come back through SetCrosshair() and
  // be stored as a choice.
  if (Toggle* t = toggle.get(); t && t->isOn() != on) t->setIsOnWithoutNotify(on);
}

void Crosshair::reflect(TypeBuilder<Crosshair>& t) {
  t.field("mark", &Crosshair::mark)
      .field("toggle", &Crosshair::toggle)
      .state("choice", &Crosshair::choice_)
      .op("SetCrosshair", &Crosshair::SetCrosshair);
}

}  // namespace vl
