#pragma once
// State machines: parameters, states that each play one clip, and transitions
// between them on parameter conditions or at an exit time. The Animator
// component runs one per object. The file format is described in docs/animation.md.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimationClip.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Name.hpp"

namespace vl {

struct AnimatorControllerLoad;

/// The kinds of parameter a state machine has.
enum class AnimatorParameterType {
  Bool,     ///< true or false until set again
  Trigger,  ///< set until a transition that tests it is taken
  Float,    ///< a number
  Int,      ///< a whole number
};

/// One parameter, with the value it starts with.
struct AnimatorParameter {
  /// The name game code sets it by ("isDie", "sceneClosing").
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// Starting value: 0 or 1 for bools (triggers start unset), the number otherwise.
  double defaultValue = 0;
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode {
  IsTrue,   ///< a bool is true
  IsFalse,  ///< a bool is false
  IsSet,    ///< a trigger is set (and is consumed when the transition is taken)
  Greater,  ///< a number or whole number is greater than the threshold
  Less,     ///< a number or whole number is less than the threshold
  Equals,   ///< a whole number equals the threshold
};

/// One condition of a transition.
struct AnimatorCondition {
  /// Index into the controller's parameters.
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
  /// Threshold of Greater, Less and Equals.
  double threshold = 0;
};

/// A transition to another state, taken when every condition holds and the
/// exit time (if any) has been reached.
struct AnimatorTransition {
  /// Index of the destination state.
  int to = -1;
  /// All must hold; may be empty when there is an exit time.
  std::vector<AnimatorCondition> conditions;
  /// Fraction of the state's clip played (1 = its end; above 1 waits longer)
  /// before the transition may be taken; none: at any time.
  std::optional<float> exitTime;
  /// Seconds the source state plays on before the destination starts.
  float duration = 0;
  /// Any-state transitions only: may be taken while already in the destination.
  bool canTransitionToSelf = false;
};

/// One state: a clip played at a speed, and the transitions out of it.
struct AnimatorState {
  /// Unique name within the state machine.
  std::string name;
  /// The clip played; none leaves everything as it is.
  Asset<AnimationClip> clip;
  /// Playback speed factor, 0 or more.
  float speed = 1;
  /// Checked in order; the first that holds is taken.
  std::vector<AnimatorTransition> transitions;
};

/// A loaded state machine. Immutable once loaded and shared by every animator
/// that names the file; each animator keeps its own parameter values and state.
class AnimatorController {
 public:
  /// Kind name of state machines among the game's assets.
  static constexpr const char* kAssetKind = "animator";

  /// Parses a state machine from JSON text; `source` names it in error
  /// messages; clips are loaded through `assets`.
  static AnimatorControllerLoad parse(std::string_view json, const std::string& source, Assets& assets);
  /// Reads and parses a state machine file.
  static AnimatorControllerLoad load(const std::filesystem::path& file, const std::string& source, Assets& assets);

  /// The name messages give the state machine (its file as the asset folder names it).
  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  /// States in the file's order; never empty.
  const std::vector<AnimatorState>& states() const { return states_; }
  /// Transitions that may be taken from any state, checked before the state's own.
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  /// Index of the state the machine starts in.
  int defaultState() const { return defaultState_; }
  /// Index of the parameter of that name, or −1.
  int findParameter(std::string_view name) const;
  /// The same by Name: compares no strings, for calls made every step.
  int findParameter(Name name) const;
  /// Index of the state of that name, or −1.
  int findState(std::string_view name) const;

 private:
  friend struct ControllerReader;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = 0;
  std::unordered_map<std::string, int> parameterIndex_, stateIndex_;
  std::vector<Name> parameterNames_;  // parameters_' names as Names, in their order
};

/// The result of loading a state machine: the machine, or a message naming the
/// file, the place in it and what would be right.
struct AnimatorControllerLoad {
  /// The loaded state machine; null when loading failed.
  std::shared_ptr<AnimatorController> controller;
  /// Why loading failed; empty on success.
  std::string error;

  explicit operator bool() const { return controller != nullptr; }
};

/// Name of a parameter type as files write it ("bool", "trigger", "float", "int").
const char* parameterTypeName(AnimatorParameterType type);

}  // namespace vl
