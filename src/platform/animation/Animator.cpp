/*
 * Plays a controller from lateUpdate: evaluate finishes or starts a transition, then advanceState
 * moves the clock, writes the clip through binding_ and sends the events passed. Parameter calls
 * only change values_, which evaluate reads later through holds. Calls that change playback go
 * through ensureReady, which starts over when controller holds another asset, because values_,
 * state_ and next_ are indices and values for bound_ alone. The const getters cannot rebind and
 * work with what is there. Mistakes are logged once per key through warnOnce.
 */
#include "platform/animation/Animator.hpp"

#include <cmath>
#include <sstream>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace vl {

namespace {

const std::string kNone;

std::string formatValue(AnimatorParameterType type, double v) {
  switch (type) {
    case AnimatorParameterType::Bool: return v != 0 ? "true" : "false";
    case AnimatorParameterType::Trigger: return v != 0 ? "set" : "unset";
    case AnimatorParameterType::Int: return std::to_string((long long)v);
    case AnimatorParameterType::Float: break;
  }
  std::ostringstream out;
  out << float(v);
  return out.str();
}

}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .range(Range::atLeast(0))
      .field("unscaledTime", &Animator::unscaledTime)
      .property("currentState", &Animator::currentStateName)
      .property("nextState", &Animator::nextStateName)
      .property("stateTime", &Animator::normalizedTime)
      .property("parameterValues", &Animator::parameterValues)
      .op("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::setTrigger))
      .op("ResetTrigger", &Animator::resetTrigger)
      .op("Play", &Animator::play);
}

void Animator::warnOnce(const std::string& key, const std::string& text) const {
  // insert reports whether the key is new, so a repeated key stays silent for the life of this
  // component, even after a change of controller. The leading character of a key (?, !, #, @)
  // keeps the kinds of warning apart.
  if (warned_.insert(key).second) logSceneProblem(*this, "", text);
}

bool Animator::ensureReady() {
  // Nothing to do while the bound controller is still the one assigned; the result is then false
  // only if both are null.
  if (bound_ == controller.shared()) return bool(bound_);
  bound_ = controller.shared();
  values_.clear();
  // The old indices must go before anything else runs, since they could point past the end of the
  // new controller's states.
  state_ = next_ = -1;
  binding_.clear();
  if (!bound_) return false;
  for (const AnimatorParameter& p : bound_->parameters())
    values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0 : p.defaultValue);
  // Comes after values_ is filled, so the machine is complete once a state has been entered.
  enterState(bound_->defaultState());
  return true;
}

void Animator::awake() { ensureReady(); }

void Animator::onEnable() {
  // Showing the object again plays the default state from its start, the way
  // a panel's animation plays each time the panel is shown; parameters keep their values.
  if (ensureReady()) enterState(bound_->defaultState());
}

void Animator::lateUpdate() { evaluate(unscaledTime ? time().unscaledDeltaTime() : time().deltaTime()); }

int Animator::resolve(const std::string& name, AnimatorParameterType want, const char* call) const {
  const AnimatorController* c = controller.get();
  return check(name, c ? c->findParameter(name) : -1, want, call);
}

int Animator::resolve(Name name, AnimatorParameterType want, const char* call) const {
  const AnimatorController* c = controller.get();
  return check(name.str(), c ? c->findParameter(name) : -1, want, call);
}

// The warnings of a parameter call, the same whether it came by text or by Name.
int Animator::check(const std::string& name, int index, AnimatorParameterType want, const char* call) const {
  const AnimatorController* c = controller.get();
  if (!c) {
    // play uses the same key, so an animator without a controller logs one line whichever call
    // came first.
    warnOnce("no controller",
             std::string(call) + "(\"" + name + "\"): there is no controller; parameter calls are ignored");
    return -1;
  }
  if (index < 0) {
    std::string list;
    for (const AnimatorParameter& p : c->parameters()) list += (list.empty() ? "" : ", ") + p.name;
    // The key leaves out the call: setBool and getFloat with the same unknown name log once
    // between them. The type warning below includes the call and logs once for each.
    warnOnce("?" + name, "no parameter \"" + name + "\" in " + c->name() + " (" +
                             (list.empty() ? std::string("it has none") : "it has " + list) + "); the call is ignored");
    return -1;
  }
  const AnimatorParameterType type = c->parameters()[std::size_t(index)].type;
  // getBool may also read a trigger, to ask whether it is set. setBool on a trigger is still
  // refused, so triggers change only through setTrigger, resetTrigger and a taken transition.
  const bool ok = type == want || (want == AnimatorParameterType::Bool && type == AnimatorParameterType::Trigger &&
                                   std::string_view(call) == "getBool");
  if (!ok) {
    warnOnce(std::string(call) + "?" + name, std::string(call) + "(\"" + name + "\"): \"" + name + "\" is a " +
                                                 parameterTypeName(type) + " parameter, not a " +
                                                 parameterTypeName(want) + "; the call is ignored");
    return -1;
  }
  return index;
}

// Expects an index that resolve has accepted. When controller was just swapped and nothing has
// rebound yet, values_ still belongs to the old one, so the new controller's starting value is
// returned instead: the declared default, or 0 for a trigger.
double Animator::valueAt(int index) const {
  if (bound_ == controller.shared() && std::size_t(index) < values_.size()) return values_[std::size_t(index)];
  const auto& p = controller->parameters()[std::size_t(index)];
  return p.type == AnimatorParameterType::Trigger ? 0.0 : p.defaultValue;
}

template <class Key>
void Animator::setValue(const Key& name, AnimatorParameterType want, const char* call, double v) {
  const int index = resolve(name, want, call);
  // The index was looked up in controller, so values_ must be rebuilt for that same controller
  // before it is written. Without ensureReady, a set right after a swap would land in the old
  // list.
  if (index < 0 || !ensureReady()) return;
  values_[std::size_t(index)] = v;
}

void Animator::setBool(Name name, bool value) { setValue(name, AnimatorParameterType::Bool, "setBool", value ? 1 : 0); }
void Animator::setTrigger(Name name) { setValue(name, AnimatorParameterType::Trigger, "setTrigger", 1); }
void Animator::setFloat(Name name, float value) { setValue(name, AnimatorParameterType::Float, "setFloat", value); }
void Animator::setInteger(Name name, int value) { setValue(name, AnimatorParameterType::Int, "setInteger", value); }

void Animator::setBool(const std::string& name, bool value) {
  setValue(name, AnimatorParameterType::Bool, "setBool", value ? 1 : 0);
}
void Animator::setTrigger(const std::string& name) { setValue(name, AnimatorParameterType::Trigger, "setTrigger", 1); }
void Animator::resetTrigger(const std::string& name) {
  setValue(name, AnimatorParameterType::Trigger, "resetTrigger", 0);
}
void Animator::setFloat(const std::string& name, float value) {
  setValue(name, AnimatorParameterType::Float, "setFloat", value);
}
void Animator::setInteger(const std::string& name, int value) {
  setValue(name, AnimatorParameterType::Int, "setInteger", value);
}

bool Animator::getBool(const std::string& name) const {
  const int index = resolve(name, AnimatorParameterType::Bool, "getBool");
  return index >= 0 && valueAt(index) != 0;
}
float Animator::getFloat(const std::string& name) const {
  const int index = resolve(name, AnimatorParameterType::Float, "getFloat");
  return index >= 0 ? float(valueAt(index)) : 0.f;
}
int Animator::getInteger(const std::string& name) const {
  const int index = resolve(name, AnimatorParameterType::Int, "getInteger");
  // Keeping ints in a double loses nothing, since a double holds every 32-bit whole number
  // exactly.
  return index >= 0 ? int(valueAt(index)) : 0;
}

void Animator::play(const std::string& state) {
  if (!ensureReady()) {
    warnOnce("no controller", "play(\"" + state + "\"): there is no controller; the call is ignored");
    return;
  }
  const int index = bound_->findState(state);
  if (index < 0) {
    warnOnce("!" + state, "play(\"" + state + "\"): " + bound_->name() + " has no state \"" + state + "\"");
    return;
  }
  // Jumps without a fade and drops any transition under way, because enterState clears next_.
  // Naming the current state restarts it.
  enterState(index);
}

const std::string& Animator::currentStateName() const {
  if (!bound_ || state_ < 0) return kNone;
  return bound_->states()[std::size_t(state_)].name;
}

const std::string& Animator::nextStateName() const {
  if (!bound_ || next_ < 0) return kNone;
  return bound_->states()[std::size_t(next_)].name;
}

float Animator::normalizedTime() const {
  if (!bound_ || state_ < 0) return 0.f;
  const AnimatorState& s = bound_->states()[std::size_t(state_)];
  // With a clip of 2 seconds, 3 seconds played gives 1.5: one full pass and half of the next. An
  // exitTime is compared with this same number.
  return float(s.clip ? stateTime_ / s.clip->length() : stateTime_);
}

std::vector<std::string> Animator::parameterValues() const {
  std::vector<std::string> out;
  const AnimatorController* c = controller.get();
  if (!c) return out;
  for (std::size_t i = 0; i < c->parameters().size(); ++i)
    out.push_back(c->parameters()[i].name + "=" + formatValue(c->parameters()[i].type, valueAt(int(i))));
  return out;
}

// Starts a state at time 0 and points binding_ at its clip. It writes no pose and sends no event;
// both wait for the next advanceState. Raising entries_ tells an event loop further up the call
// stack that its play has ended.
void Animator::enterState(int index) {
  state_ = index;
  next_ = -1;
  stateTime_ = 0;
  fresh_ = true;
  ++entries_;
  const AnimatorState& s = bound_->states()[std::size_t(index)];
  if (!s.clip) {
    // Without this the previous state's clip would stay bound while a state with no clip plays.
    binding_.clear();
    return;
  }
  binding_.bind(*s.clip, object(), [&](std::size_t track, const std::string& why) {
    // The key is built from state and track, such as "#2/0", so entering the state again does not
    // repeat the warning.
    warnOnce("#" + std::to_string(index) + "/" + std::to_string(track),
             s.clip->name() + ": the curve for " + s.clip->tracks()[track].describe() + " has no target: " + why);
  });
}

bool Animator::holds(const AnimatorTransition& t) const {
  // An exit time is a lower bound, not a moment: with 0.75 on a 2 second clip it passes from 1.5
  // seconds on and keeps passing, so conditions that come true later can still take the
  // transition.
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const double v = values_[std::size_t(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::IsTrue:
      case AnimatorConditionMode::IsSet: ok = v != 0; break;
      case AnimatorConditionMode::IsFalse: ok = v == 0; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
    }
    // All conditions must hold together; alternatives are written as separate transitions.
    if (!ok) return false;
  }
  return true;
}

// The order decides: any-state transitions come before the state's own, and within each list the
// first that holds wins. An any-state transition to the current state is skipped unless it allows
// that, as a bool left true would otherwise restart the state again and again.
const AnimatorTransition* Animator::pickTransition() const {
  for (const AnimatorTransition& t : bound_->anyStateTransitions())
    if ((t.to != state_ || t.canTransitionToSelf) && holds(t)) return &t;
  for (const AnimatorTransition& t : bound_->states()[std::size_t(state_)].transitions)
    if (holds(t)) return &t;
  return nullptr;
}

void Animator::evaluate(float dt) {
  if (!ensureReady() || state_ < 0) return;
  // A speed that is negative, infinite or not a number gives a step of 0, which keeps bad values
  // out of stateTime_.
  const double step = double(dt) * (std::isfinite(speed) && speed > 0 ? speed : 0.f);
  if (next_ >= 0) {
    fadeElapsed_ += float(step);
    // No other transition is tested during a fade, and the source state plays on. With a duration
    // of 0.25 and steps of 0.1, the elapsed time goes 0.1, 0.2, 0.3, so the third step enters the
    // destination. The extra 0.05 is dropped, and the new state then advances by the full 0.1.
    if (fadeElapsed_ >= fadeLength_) enterState(next_);
  } else if (const AnimatorTransition* t = pickTransition()) {
    // Triggers are used up when the transition is picked, not when its fade ends, so one set again
    // during the fade survives for the next choice. Only the triggers this transition tests are
    // cleared.
    for (const AnimatorCondition& c : t->conditions)
      if (c.mode == AnimatorConditionMode::IsSet) values_[std::size_t(c.parameter)] = 0;
    if (t->duration > 0) {
      next_ = t->to;
      fadeLength_ = t->duration;
      fadeElapsed_ = 0;
    } else {
      enterState(t->to);
    }
  }
  // Runs even when the step is 0, so a state just entered still gets its first pose and its events
  // at 0.
  advanceState(step);
}

void Animator::advanceState(double step) {
  const AnimatorState& s = bound_->states()[std::size_t(state_)];
  const double from = stateTime_;
  // The state's speed comes on top of the animator's, which is already in step: 0.1 seconds at
  // animator speed 2 and state speed 0.5 moves the clip by 0.1. Fades use step alone.
  stateTime_ += step * s.speed;
  // Only the first advance after an entry includes its starting point. Later stretches begin where
  // the last one ended, and including that point again would fire an event on the border twice.
  const bool includeFrom = fresh_;
  fresh_ = false;
  if (!s.clip) return;
  // Held for the events below: one of them might swap the controller.
  const std::shared_ptr<AnimationClip> clip = s.clip.shared();
  // The pose is written before the events are sent, so their receivers see the object as it is at
  // the new time.
  binding_.apply(clip->clipTime(stateTime_));

  std::vector<AnimationEventHit> hits;
  clip->eventsBetween(from, stateTime_, includeFrom, hits);
  // Compared in the loop by count and not by state index, because an event may restart the very
  // same state.
  const std::uint64_t entry = entries_;
  for (const AnimationEventHit& h : hits) {
    // An event may hide this object or switch the state; the rest of this
    // stretch's events then belong to a play that has ended.
    if (entries_ != entry || !isActiveAndEnabled()) break;
    if (object().sendMessage(h.event->operation, h.event->argument) == 0)
      warnOnce(
          "@" + clip->name() + "/" + h.event->operation,
          "the event \"" + h.event->operation + "\" of " + clip->name() + " found no component with that operation");
  }
}

}  // namespace vl
