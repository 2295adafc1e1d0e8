/*
 * Offers the kept best run through the scene's shared RunLink: enabling the object sets whether
 * the button can be pressed, and a press only raises a request flag there.
 */
#include "replays/WatchBestRun.hpp"

#include "platform/ui/Button.hpp"
#include "replays/RunLink.hpp"

namespace vl {

void WatchBestRun::onEnable() {
  Button* b = button ? button.get() : getComponent<Button>();
  if (b) b->interactable = scene().system<RunLink>().bestKept;
}

void WatchBestRun::WatchBest() {
  RunLink& link = scene().system<RunLink>();
  // Checked again here, since the button's state dates from the last onEnable.
  if (link.bestKept) link.watchAsked = true;
}

void WatchBestRun::reflect(TypeBuilder<WatchBestRun>& t) {
  t.field("button", &WatchBestRun::button).op("WatchBest", &WatchBestRun::WatchBest);
}

}  // namespace vl
