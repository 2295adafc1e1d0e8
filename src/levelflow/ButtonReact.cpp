/*
 * Plays one interface sound per operation: the public methods differ only in the clip they hand to
 * playOnce, and reflect registers each as an op under its own name.
 */
#include "levelflow/ButtonReact.hpp"

#include "platform/audio/AudioSource.hpp"

namespace vl {

void ButtonReact::playOnce(const Asset<AudioClip>& clip) {
  // A missing source or an unset clip makes the click silent, so a scene may leave them empty;
  // reflect marks none as required.
  if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip);
}

void ButtonReact::PlayUI_click() { playOnce(ui_click); }
void ButtonReact::PlayUI_click_echo() { playOnce(ui_click_echo); }
void ButtonReact::PlayUI_click_next() { playOnce(ui_click_next); }
void ButtonReact::PlayUI_click_select() { playOnce(ui_click_select); }
void ButtonReact::PlayUI_click_epicSelect() { playOnce(ui_click_epicSelect); }

void ButtonReact::reflect(TypeBuilder<ButtonReact>& t) {
  using C = ButtonReact;
  // A new sound needs its clip listed as a field and its method as an op here.
  t.field("audioSource", &C::audioSource)
      .field("ui_click", &C::ui_click)
      .field("ui_click_echo", &C::ui_click_echo)
      .field("ui_click_next", &C::ui_click_next)
      .field("ui_click_select", &C::ui_click_select)
      .field("ui_click_epicSelect", &C::ui_click_epicSelect)
      .op("PlayUI_click", &C::PlayUI_click)
      .op("PlayUI_click_echo", &C::PlayUI_click_echo)
      .op("PlayUI_click_next", &C::PlayUI_click_next)
      .op("PlayUI_click_select", &C::PlayUI_click_select)
      .op("PlayUI_click_epicSelect", &C::PlayUI_click_epicSelect);
}

}  // namespace vl
