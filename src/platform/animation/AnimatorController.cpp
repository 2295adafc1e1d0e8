#include "platform/animation/AnimatorController.hpp"

#include <cmath>

#include "platform/animation/AnimationJson.hpp"

namespace vl {

using anim_detail::DataError;
using anim_detail::fail;
using anim_detail::item;
using anim_detail::Json;
using anim_detail::member;
using anim_detail::quote;

const char* parameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
  }
  return "?";
}

int AnimatorController::findParameter(std::string_view n) const {
  auto it = parameterIndex_.find(std::string(n));
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::findParameter(Name n) const {
  for (std::size_t i = 0; i < parameterNames_.size(); ++i)
    if (parameterNames_[i] == n) return int(i);
  return -1;
}

int AnimatorController::findState(std::string_view n) const {
  auto it = stateIndex_.find(std::string(n));
  return it == stateIndex_.end() ? -1 : it->second;
}

// Reads one state-machine file; throws DataError at the first mistake.
struct ControllerReader {
  AnimatorController& machine;
  Assets& assets;

  void read(const Json& doc) {
    if (!doc.is_object()) fail("", "the file must hold one object with \"parameters\", \"states\" and \"anyState\"");
    anim_detail::requireKnownKeys(doc, {"parameters", "defaultState", "states", "anyState"}, "");
    if (auto params = doc.find("parameters"); params != doc.end()) {
      if (!params->is_array()) fail("parameters", "expected an array of parameters");
      for (std::size_t i = 0; i < params->size(); ++i) readParameter((*params)[i], item("parameters", i));
    }

    // Names first, so that transitions may lead to states further down.
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_array() || states->empty())
      fail("states", "expected a non-empty array of states");
    for (std::size_t i = 0; i < states->size(); ++i) {
      const Json& s = (*states)[i];
      const std::string where = item("states", i);
      if (!s.is_object()) fail(where, "a state must be an object with a \"name\"");
      auto n = s.find("name");
      if (n == s.end()) fail(where, "missing \"name\"");
      AnimatorState state;
      state.name = anim_detail::name(*n, member(where, "name"));
      if (machine.stateIndex_.count(state.name))
        fail(member(where, "name"), "a second state is named \"" + state.name + "\"; state names must be unique");
      machine.stateIndex_[state.name] = int(i);
      machine.states_.push_back(std::move(state));
    }
    for (std::size_t i = 0; i < states->size(); ++i) readState((*states)[i], machine.states_[i], item("states", i));

    if (auto def = doc.find("defaultState"); def != doc.end()) {
      const std::string n = anim_detail::name(*def, "defaultState");
      machine.defaultState_ = machine.findState(n);
      if (machine.defaultState_ < 0) fail("defaultState", "there is no state \"" + n + "\" (" + stateList() + ")");
    }
    if (auto any = doc.find("anyState"); any != doc.end()) {
      if (!any->is_array()) fail("anyState", "expected an array of transitions");
      for (std::size_t i = 0; i < any->size(); ++i)
        machine.anyState_.push_back(readTransition((*any)[i], item("anyState", i), true));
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

  void readParameter(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "a parameter must be an object with \"name\" and \"type\"");
    anim_detail::requireKnownKeys(j, {"name", "type", "default"}, where);
    AnimatorParameter p;
    auto n = j.find("name");
    if (n == j.end()) fail(where, "missing \"name\"");
    p.name = anim_detail::name(*n, member(where, "name"));
    if (machine.parameterIndex_.count(p.name))
      fail(member(where, "name"), "a second parameter is named \"" + p.name + "\"; parameter names must be unique");
    auto type = j.find("type");
    const std::string t = type != j.end() && type->is_string() ? type->get<std::string>() : "";
    if (t == "bool")
      p.type = AnimatorParameterType::Bool;
    else if (t == "trigger")
      p.type = AnimatorParameterType::Trigger;
    else if (t == "float")
      p.type = AnimatorParameterType::Float;
    else if (t == "int")
      p.type = AnimatorParameterType::Int;
    else
      fail(member(where, "type"), "expected \"bool\", \"trigger\", \"float\" or \"int\", got " +
                                      (type == j.end() ? std::string("nothing") : quote(*type)));
    if (auto def = j.find("default"); def != j.end()) {
      const std::string place = member(where, "default");
      switch (p.type) {
        case AnimatorParameterType::Trigger: fail(place, "a trigger starts unset; it takes no default");
        case AnimatorParameterType::Bool:
          if (!def->is_boolean()) fail(place, "expected true or false, got " + quote(*def));
          p.defaultValue = def->get<bool>() ? 1 : 0;
          break;
        case AnimatorParameterType::Float: p.defaultValue = anim_detail::number(*def, place, "a number"); break;
        case AnimatorParameterType::Int: p.defaultValue = wholeNumber(*def, place); break;
      }
    }
    machine.parameterIndex_[p.name] = int(machine.parameters_.size());
    machine.parameterNames_.emplace_back(p.name);
    machine.parameters_.push_back(std::move(p));
  }

  static double wholeNumber(const Json& j, const std::string& where) {
    if (!j.is_number_integer() || j.get<double>() < -2147483648.0 || j.get<double>() > 2147483647.0)
      fail(where, "expected a whole number, got " + quote(j));
    return double(j.get<long long>());
  }

  void readState(const Json& j, AnimatorState& state, const std::string& where) {
    anim_detail::requireKnownKeys(j, {"name", "clip", "speed", "transitions"}, where);
    if (auto clip = j.find("clip"); clip != j.end() && !clip->is_null()) {
      const std::string place = member(where, "clip");
      const std::string path = anim_detail::name(*clip, place);
      std::string why;
      state.clip = assets.load<AnimationClip>(path, why);
      if (!state.clip) fail(place, why);
    }
    if (auto speed = j.find("speed"); speed != j.end()) {
      const double s = anim_detail::number(*speed, member(where, "speed"), "a speed factor of 0 or more");
      if (s < 0) fail(member(where, "speed"), "is " + quote(*speed) + ", expected a speed factor of 0 or more");
      state.speed = float(s);
    }
    if (auto list = j.find("transitions"); list != j.end()) {
      const std::string place = member(where, "transitions");
      if (!list->is_array()) fail(place, "expected an array of transitions");
      for (std::size_t i = 0; i < list->size(); ++i)
        state.transitions.push_back(readTransition((*list)[i], item(place, i), false));
    }
  }

  AnimatorTransition readTransition(const Json& j, const std::string& where, bool fromAny) {
    if (!j.is_object()) fail(where, "a transition must be an object with \"to\"");
    if (fromAny)
      anim_detail::requireKnownKeys(j, {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"}, where);
    else
      anim_detail::requireKnownKeys(j, {"to", "conditions", "exitTime", "duration"}, where);
    AnimatorTransition t;
    auto to = j.find("to");
    if (to == j.end()) fail(where, "missing \"to\" (the destination state)");
    const std::string dest = anim_detail::name(*to, member(where, "to"));
    t.to = machine.findState(dest);
    if (t.to < 0) fail(member(where, "to"), "there is no state \"" + dest + "\" (" + stateList() + ")");
    if (auto exit = j.find("exitTime"); exit != j.end()) {
      const double e = anim_detail::number(*exit, member(where, "exitTime"), "a fraction of the clip, 0 or more");
      if (e < 0) fail(member(where, "exitTime"), "is " + quote(*exit) + ", expected a fraction of the clip, 0 or more");
      t.exitTime = float(e);
    }
    if (auto d = j.find("duration"); d != j.end()) {
      const double s = anim_detail::number(*d, member(where, "duration"), "seconds, 0 or more");
      if (s < 0) fail(member(where, "duration"), "is " + quote(*d) + ", expected seconds, 0 or more");
      t.duration = float(s);
    }
    if (auto self = j.find("canTransitionToSelf"); self != j.end()) {
      if (!self->is_boolean())
        fail(member(where, "canTransitionToSelf"), "expected true or false, got " + quote(*self));
      t.canTransitionToSelf = self->get<bool>();
    }
    if (auto list = j.find("conditions"); list != j.end()) {
      const std::string place = member(where, "conditions");
      if (!list->is_array()) fail(place, "expected an array of conditions");
      for (std::size_t i = 0; i < list->size(); ++i) t.conditions.push_back(readCondition((*list)[i], item(place, i)));
    }
    if (t.conditions.empty() && !t.exitTime)
      fail(where,
           "a transition needs conditions or an \"exitTime\"; without either it would be taken at once, every time");
    return t;
  }

  AnimatorCondition readCondition(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "a condition must be an object with \"parameter\"");
    anim_detail::requireKnownKeys(j, {"parameter", "is", "greater", "less", "equals"}, where);
    auto p = j.find("parameter");
    if (p == j.end()) fail(where, "missing \"parameter\"");
    const std::string n = anim_detail::name(*p, member(where, "parameter"));
    AnimatorCondition c;
    c.parameter = machine.findParameter(n);
    if (c.parameter < 0) fail(where, "unknown parameter \"" + n + "\" (" + parameterList() + ")");
    const AnimatorParameterType type = machine.parameters_[std::size_t(c.parameter)].type;
    const auto is = j.find("is"), greater = j.find("greater"), less = j.find("less"), equals = j.find("equals");
    const int tests = int(is != j.end()) + int(greater != j.end()) + int(less != j.end()) + int(equals != j.end());
    const std::string kind = std::string(parameterTypeName(type)) + " parameter \"" + n + "\"";
    switch (type) {
      case AnimatorParameterType::Trigger:
        if (tests) fail(where, "the " + kind + " is tested by being set; give only \"parameter\"");
        c.mode = AnimatorConditionMode::IsSet;
        break;
      case AnimatorParameterType::Bool:
        if (tests != 1 || is == j.end() || !is->is_boolean())
          fail(where, "test the " + kind + " with \"is\": true or \"is\": false");
        c.mode = is->get<bool>() ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse;
        break;
      case AnimatorParameterType::Float:
        if (tests != 1 || (greater == j.end() && less == j.end()))
          fail(where, "test the " + kind + " with one of \"greater\" or \"less\"");
        c.mode = greater != j.end() ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
        c.threshold = anim_detail::number(greater != j.end() ? *greater : *less, where, "a number to compare with");
        break;
      case AnimatorParameterType::Int:
        if (tests != 1 || is != j.end())
          fail(where, "test the " + kind + " with one of \"equals\", \"greater\" or \"less\"");
        c.mode = equals != j.end()    ? AnimatorConditionMode::Equals
                 : greater != j.end() ? AnimatorConditionMode::Greater
                                      : AnimatorConditionMode::Less;
        c.threshold = wholeNumber(equals != j.end() ? *equals : greater != j.end() ? *greater : *less, where);
        break;
    }
    return c;
  }
};

AnimatorControllerLoad AnimatorController::parse(std::string_view text, const std::string& source, Assets& assets) {
  Json doc;
  std::string error;
  if (!anim_detail::parseStrict(text, source, doc, error)) return {nullptr, error};
  auto machine = std::make_shared<AnimatorController>();
  machine->name_ = source;
  try {
    ControllerReader{*machine, assets}.read(doc);
  } catch (const DataError& e) {
    return {nullptr, source + ": " + (e.where.empty() ? "" : e.where + ": ") + e.what};
  }
  return {machine, {}};
}

AnimatorControllerLoad AnimatorController::load(const std::filesystem::path& file, const std::string& source,
                                                Assets& assets) {
  std::string text, error;
  if (!anim_detail::readText(file, source, text, error)) return {nullptr, error};
  return parse(text, source, assets);
}

}  // namespace vl
