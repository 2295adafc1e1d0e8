/*
 * Turns a state-machine file into an AnimatorController. ControllerReader fills the machine in a
 * fixed order: parameters, state names, state contents, default state, any-state transitions. Each
 * step looks names up in what came before and stores the index, so playback needs no text. A fault
 * leaves through fail, and load then drops the half-built machine and returns only the message.
 * Code after a fail relies on it not returning.
 */
#include "platform/animation/AnimatorController.hpp"

#include "platform/animation/AnimationJson.hpp"

namespace vl {

using anim_detail::fail;
using anim_detail::Json;

// These are the spellings readParameter accepts, so messages name a type the way the file does.
const char* parameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
  }
  return "?";
}

// Gives the position in parameters_, or -1. The Name version returns the same index, as
// readParameter fills the map and both lists together.
int AnimatorController::findParameter(std::string_view n) const {
  auto it = parameterIndex_.find(std::string(n));
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::findParameter(Name n) const {
  // A plain walk comparing Names; it costs one comparison per parameter and builds no string,
  // unlike the text lookup above.
  for (std::size_t i = 0; i < parameterNames_.size(); ++i)
    if (parameterNames_[i] == n) return int(i);
  return -1;
}

int AnimatorController::findState(std::string_view n) const {
  auto it = stateIndex_.find(std::string(n));
  return it == stateIndex_.end() ? -1 : it->second;
}

// Reads one state-machine file; throws json::DataError at the first mistake.
struct ControllerReader {
  AnimatorController& machine;
  Assets& assets;

  static AnimatorControllerLoad load(const json::Document& doc, const std::string& source, Assets& assets) {
    auto machine = std::make_shared<AnimatorController>();
    machine->name_ = source;
    std::string error = anim_detail::readDocument(doc, source, [&](const Json& top) {
      ControllerReader{*machine, assets}.read(top);
    });
    // The error text decides: on any fault the partly filled machine is released here and callers
    // get a null controller.
    if (!error.empty()) return {nullptr, error};
    return {machine, {}};
  }

  void read(const Json& doc) {
    if (!doc.isObject()) fail(doc, "the file must hold one object with \"parameters\", \"states\" and \"anyState\"");
    anim_detail::requireKnownKeys(doc, {"parameters", "defaultState", "states", "anyState"});
    // Parameters are read first because conditions look them up by name. The list may be missing;
    // conditions then fail as unknown parameters.
    if (const Json* params = doc.find("parameters")) {
      if (!params->isArray()) fail(*params, "expected an array of parameters");
      for (const Json& p : params->items()) readParameter(p);
    }

    // Names first, so that transitions may lead to states further down.
    const Json* states = doc.find("states");
    if (!states || !states->isArray() || states->empty())
      fail(doc.pathOf("states"), "expected a non-empty array of states");
    for (std::size_t i = 0; i < states->size(); ++i) {
      const Json& s = (*states)[i];
      if (!s.isObject()) fail(s, "a state must be an object with a \"name\"");
      const Json* n = s.find("name");
      if (!n) fail(s, "missing \"name\"");
      AnimatorState state;
      state.name = anim_detail::name(*n);
      // Checked before the insert, as assigning to an existing key would silently lead transitions
      // to the later state.
      if (machine.stateIndex_.count(state.name))
        fail(*n, "a second state is named \"" + state.name + "\"; state names must be unique");
      machine.stateIndex_[state.name] = int(i);
      machine.states_.push_back(std::move(state));
    }
    // The second pass hands out references into states_. That works because the list has its final
    // size by now; adding a state here could move the elements.
    for (std::size_t i = 0; i < states->size(); ++i) readState((*states)[i], machine.states_[i]);

    if (const Json* def = doc.find("defaultState")) {
      const std::string n = anim_detail::name(*def);
      machine.defaultState_ = machine.findState(n);
      // Also stops the -1 of a failed lookup from being kept as an index, which enterState would
      // use unchecked.
      if (machine.defaultState_ < 0) fail(*def, "there is no state \"" + n + "\" (" + stateList() + ")");
    }
    if (const Json* any = doc.find("anyState")) {
      if (!any->isArray()) fail(*any, "expected an array of transitions");
      // The flag lets these transitions use "canTransitionToSelf", a key that a state's own
      // transitions refuse.
      for (const Json& t : any->items()) machine.anyState_.push_back(readTransition(t, true));
    }
  }

  std::string stateList() const {
    std::string list = "the states are ";
    for (std::size_t i = 0; i < machine.states_.size(); ++i) list += (i ? ", " : "") + machine.states_[i].name;
    return list;
  }

  std::string parameterList() const {
    if (machine.parameters_.empty()) return "the file declares no parameters";
    std::string list = "the parameters are ";
    for (std::size_t i = 0; i < machine.parameters_.size(); ++i) list += (i ? ", " : "") + machine.parameters_[i].name;
    return list;
  }

  void readParameter(const Json& j) {
    if (!j.isObject()) fail(j, "a parameter must be an object with \"name\" and \"type\"");
    anim_detail::requireKnownKeys(j, {"name", "type", "default"});
    AnimatorParameter p;
    const Json* n = j.find("name");
    if (!n) fail(j, "missing \"name\"");
    p.name = anim_detail::name(*n);
    if (machine.parameterIndex_.count(p.name))
      fail(*n, "a second parameter is named \"" + p.name + "\"; parameter names must be unique");
    const Json* type = j.find("type");
    // A missing type or one that is not text becomes an empty string, matches no branch and ends
    // in the message below, which quotes what was found.
    const std::string t = type && type->isString() ? type->text() : "";
    if (t == "bool")
      p.type = AnimatorParameterType::Bool;
    else if (t == "trigger")
      p.type = AnimatorParameterType::Trigger;
    else if (t == "float")
      p.type = AnimatorParameterType::Float;
    else if (t == "int")
      p.type = AnimatorParameterType::Int;
    else
      fail(j.pathOf("type"), "expected \"bool\", \"trigger\", \"float\" or \"int\", got " +
                                 (type ? type->quote() : std::string("nothing")));
    if (const Json* def = j.find("default")) {
      switch (p.type) {
        case AnimatorParameterType::Trigger: fail(*def, "a trigger starts unset; it takes no default");
        case AnimatorParameterType::Bool:
          if (!def->isBool()) fail(*def, json::expected("true or false", *def));
          // Bools share the numeric default field as 1 or 0, the form in which the animator keeps
          // them and tests them against 0.
          p.defaultValue = def->boolean() ? 1 : 0;
          break;
        case AnimatorParameterType::Float: p.defaultValue = anim_detail::number(*def, "a number"); break;
        case AnimatorParameterType::Int: p.defaultValue = anim_detail::wholeNumber(*def); break;
      }
    }
    // The index is the list's size before the new entry: the third parameter gets 2. The two name
    // entries must be made before p is moved from, and all three containers have to grow together
    // or the lookups would disagree.
    machine.parameterIndex_[p.name] = int(machine.parameters_.size());
    machine.parameterNames_.emplace_back(p.name);
    machine.parameters_.push_back(std::move(p));
  }

  void readState(const Json& j, AnimatorState& state) {
    anim_detail::requireKnownKeys(j, {"name", "clip", "speed", "transitions"});
    // A null clip counts as no clip. Such a state animates nothing, and its exit times are in
    // seconds.
    if (const Json* clip = j.find("clip"); clip && !clip->isNull()) {
      const std::string path = anim_detail::name(*clip);
      std::string why;
      state.clip = assets.load<AnimationClip>(path, why);
      // A clip that cannot be loaded fails the whole controller, with the loader's reason placed
      // at the "clip" entry.
      if (!state.clip) fail(*clip, why);
    }
    if (const Json* speed = j.find("speed")) {
      const float s = anim_detail::number(*speed, "a speed factor of 0 or more");
      // 0 is allowed and freezes the state at its start. Its played fraction then stays 0, so a
      // transition with an exitTime above 0 cannot leave it.
      if (s < 0) fail(*speed, "is " + speed->quote() + ", expected a speed factor of 0 or more");
      state.speed = s;
    }
    if (const Json* list = j.find("transitions")) {
      if (!list->isArray()) fail(*list, "expected an array of transitions");
      for (const Json& t : list->items()) state.transitions.push_back(readTransition(t, false));
    }
  }

  AnimatorTransition readTransition(const Json& j, bool fromAny) {
    if (!j.isObject()) fail(j, "a transition must be an object with \"to\"");
    if (fromAny)
      anim_detail::requireKnownKeys(j, {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    else
      anim_detail::requireKnownKeys(j, {"to", "conditions", "exitTime", "duration"});
    AnimatorTransition t;
    const Json* to = j.find("to");
    if (!to) fail(j, "missing \"to\" (the destination state)");
    const std::string dest = anim_detail::name(*to);
    // Finds states further down the file and the state itself, since every name was registered
    // before any transition is read.
    t.to = machine.findState(dest);
    if (t.to < 0) fail(*to, "there is no state \"" + dest + "\" (" + stateList() + ")");
    if (const Json* exit = j.find("exitTime")) {
      const float e = anim_detail::number(*exit, "a fraction of the clip, 0 or more");
      if (e < 0) fail(*exit, "is " + exit->quote() + ", expected a fraction of the clip, 0 or more");
      // There is no upper limit: 2.5 waits for two and a half passes of the clip. Left out, time
      // plays no part in the transition.
      t.exitTime = e;
    }
    if (const Json* d = j.find("duration")) {
      const float s = anim_detail::number(*d, "seconds, 0 or more");
      if (s < 0) fail(*d, "is " + d->quote() + ", expected seconds, 0 or more");
      // Counted in the animator's time, so at animator speed 2 a duration of 0.5 is over in about
      // a quarter of a second. When it is 0, the switch happens within the same evaluate.
      t.duration = s;
    }
    if (const Json* self = j.find("canTransitionToSelf")) {
      if (!self->isBool()) fail(*self, json::expected("true or false", *self));
      t.canTransitionToSelf = self->boolean();
    }
    if (const Json* list = j.find("conditions")) {
      if (!list->isArray()) fail(*list, "expected an array of conditions");
      for (const Json& c : list->items()) t.conditions.push_back(readCondition(c));
    }
    if (t.conditions.empty() && !t.exitTime)
      fail(j, "a transition needs conditions or an \"exitTime\"; without either it would be taken at once, every time");
    return t;
  }

  AnimatorCondition readCondition(const Json& j) {
    if (!j.isObject()) fail(j, "a condition must be an object with \"parameter\"");
    anim_detail::requireKnownKeys(j, {"parameter", "is", "greater", "less", "equals"});
    const Json* p = j.find("parameter");
    if (!p) fail(j, "missing \"parameter\"");
    const std::string n = anim_detail::name(*p);
    AnimatorCondition c;
    // The index stored here is used directly on the animator's values_, without a range check
    // there, so it must be valid from this point on.
    c.parameter = machine.findParameter(n);
    if (c.parameter < 0) fail(j, "unknown parameter \"" + n + "\" (" + parameterList() + ")");
    const AnimatorParameterType type = machine.parameters_[std::size_t(c.parameter)].type;
    const Json *is = j.find("is"), *greater = j.find("greater"), *less = j.find("less"), *equals = j.find("equals");
    // Counting the tests catches entries with two of them: "greater" and "less" together give 2
    // and are refused. A range needs two conditions on the same parameter.
    const int tests = int(is != nullptr) + int(greater != nullptr) + int(less != nullptr) + int(equals != nullptr);
    const std::string kind = std::string(parameterTypeName(type)) + " parameter \"" + n + "\"";
    switch (type) {
      case AnimatorParameterType::Trigger:
        if (tests) fail(j, "the " + kind + " is tested by being set; give only \"parameter\"");
        c.mode = AnimatorConditionMode::IsSet;
        break;
      case AnimatorParameterType::Bool:
        if (tests != 1 || !is || !is->isBool()) fail(j, "test the " + kind + " with \"is\": true or \"is\": false");
        c.mode = is->boolean() ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse;
        break;
      case AnimatorParameterType::Float:
        // Exactly one test that is neither of these two must be "is" or "equals", so both are
        // refused for floats.
        if (tests != 1 || (!greater && !less)) fail(j, "test the " + kind + " with one of \"greater\" or \"less\"");
        c.mode = greater ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
        c.threshold = anim_detail::number(greater ? *greater : *less, "a number to compare with");
        break;
      case AnimatorParameterType::Int:
        // With one test given and "is" ruled out, one of the other three is present. The choices
        // below depend on that: when it is neither "equals" nor "greater", less cannot be null.
        if (tests != 1 || is) fail(j, "test the " + kind + " with one of \"equals\", \"greater\" or \"less\"");
        c.mode = equals    ? AnimatorConditionMode::Equals
                 : greater ? AnimatorConditionMode::Greater
                           : AnimatorConditionMode::Less;
        // Read as a whole number, so comparing an int with 2.5 is an error in the file and is not
        // rounded.
        c.threshold = anim_detail::wholeNumber(equals ? *equals : greater ? *greater : *less);
        break;
    }
    return c;
  }
};

// Same path as load, but from text in memory; source becomes the machine's name and the prefix of
// messages.
AnimatorControllerLoad AnimatorController::parse(std::string_view text, const std::string& source, Assets& assets) {
  return ControllerReader::load(json::parse(text, source), source, assets);
}

AnimatorControllerLoad AnimatorController::load(const std::filesystem::path& file, const std::string& source,
                                                Assets& assets) {
  return ControllerReader::load(json::readFile(file, source), source, assets);
}

}  // namespace vl
