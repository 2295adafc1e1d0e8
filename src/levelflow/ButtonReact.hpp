#pragma once
// The interface's short sounds. Every menu control and button clicks through
// one of these operations; each plays its clip once on the source as an
// overlapping one-shot, so quick clicks all sound in full and the source's
// own clip is left alone.

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class ButtonReact : public Component {
 public:
  /// The source the interface sounds play on (routed to "UI_sounds"); scene.
  Ref<AudioSource> audioSource;
  /// Plain click.
  Asset<AudioClip> ui_click;
  /// Click, echo variant.
  Asset<AudioClip> ui_click_echo;
  /// Click, next variant.
  Asset<AudioClip> ui_click_next;
  /// Click, select variant.
  Asset<AudioClip> ui_click_select;
  /// Click, epic-select variant.
  Asset<AudioClip> ui_click_epicSelect;

  void PlayUI_click();
  void PlayUI_click_echo();
  void PlayUI_click_next();
  void PlayUI_click_select();
  void PlayUI_click_epicSelect();

  static void reflect(TypeBuilder<ButtonReact>& t);

 private:
  void playOnce(const Asset<AudioClip>& clip);
};

}  // namespace vl
