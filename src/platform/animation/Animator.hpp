#pragma once
// The Animator component plays a state machine on its object: it keeps the
// machine's parameter values and current state, and once a frame, in its late
// call (after the frame calls, routines and delayed calls, so parameters set
// there count in the same frame), takes at most one transition, advances the
// state's clip, writes the clip's values and fires the events passed.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/ClipBinding.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

/// Plays a state machine asset on its object and the children its clips name.
class Animator : public Component {
 public:
  /// The state machine played. Without one the animator does nothing and parameter calls are ignored.
  Asset<AnimatorController> controller;
  /// Playback speed factor for every state and transition; default 1; negative counts as 0.
  float speed = 1;
  /// Advance in real time (unaffected by pause and slow motion) instead of
  /// scaled game time; default false.
  bool unscaledTime = false;

  /// Sets a bool parameter. Unknown names and names of another type are
  /// logged once per name and ignored, as for every parameter call.
  void setBool(const std::string& name, bool value);
  /// A bool parameter's value, or whether a trigger is set; false for unknown names.
  bool getBool(const std::string& name) const;
  /// Sets a trigger; it stays set until a transition that tests it is taken.
  void setTrigger(const std::string& name);
  /// Clears a trigger without taking a transition.
  void resetTrigger(const std::string& name);
  void setFloat(const std::string& name, float value);
  /// 0 for unknown names.
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  /// 0 for unknown names.
  int getInteger(const std::string& name) const;
  /// The same calls by Name, for game code that sets parameters every step:
  /// make the Name once (`Name("inputRun")`) and keep it; no strings are
  /// compared then. Unknown names are logged once, as above.
  void setBool(Name name, bool value);
  void setTrigger(Name name);
  void setFloat(Name name, float value);
  void setInteger(Name name, int value);
  /// Jumps to the named state and plays it from its start (an unknown name is logged once and ignored).
  void play(const std::string& state);

  /// Name of the state playing (the source while a transition runs); "" without a controller.
  const std::string& currentStateName() const;
  /// Destination of the transition under way, or "".
  const std::string& nextStateName() const;
  /// Playback of the current state: the fraction of its clip played (1 at the
  /// end, counting on past it and across loops); seconds in the state when it has no clip.
  float normalizedTime() const;
  bool isInTransition() const { return next_ >= 0; }
  /// Every parameter as "name=value" ("isDie=true", "sceneClosing=set", "speed=0.5"), for the dump.
  std::vector<std::string> parameterValues() const;

  void awake() override;
  void onEnable() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<Animator>& t);

 private:
  bool ensureReady();
  int resolve(const std::string& name, AnimatorParameterType want, const char* call) const;
  int resolve(Name name, AnimatorParameterType want, const char* call) const;
  int check(const std::string& name, int index, AnimatorParameterType want, const char* call) const;
  double valueAt(int index) const;
  template <class Key>  // a parameter's name as text or as a Name
  void setValue(const Key& name, AnimatorParameterType want, const char* call, double v);
  void evaluate(float dt);
  const AnimatorTransition* pickTransition() const;
  bool holds(const AnimatorTransition& t) const;
  void enterState(int index);
  void advanceState(double dt);
  void warnOnce(const std::string& key, const std::string& text) const;

  // The controller the values and state below belong to; a new one resets them.
  std::shared_ptr<AnimatorController> bound_;
  std::vector<double> values_;
  int state_ = -1;
  int next_ = -1;
  double stateTime_ = 0;  // seconds of the state's clip played (speeds applied)
  bool fresh_ = false;    // entered and not yet advanced: events at 0 still to fire
  float fadeLength_ = 0, fadeElapsed_ = 0;
  std::uint64_t entries_ = 0;  // counts state entries, so an event that switches state stops the rest
  ClipBinding binding_;
  mutable std::set<std::string> warned_;
};

}  // namespace vl
