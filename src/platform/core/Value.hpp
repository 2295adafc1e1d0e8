#pragma once
// A field or argument value as scene files, the dump, messages and interface
// bindings see it.

#include <string>
#include <variant>
#include <vector>

#include "Asset.hpp"
#include "Handle.hpp"
#include "math.hpp"

namespace vl {

class Object;
class Component;
struct Value;

/// A list value (array fields).
struct ValueList {
  std::vector<Value> items;
  bool operator==(const ValueList&) const;
};

/// A call an interface control or an animation event makes: the operation
/// of the first component of that type on the target object, with a fixed
/// argument, or with the control's own value when the argument is none.
struct CallBinding {
  Ref<Object> target;
  std::string component;
  std::string operation;
  std::vector<Value> argument;  ///< empty, or one fixed argument
  bool operator==(const CallBinding&) const;
};

/// Colour, RGBA in 0…1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

using ValueVariant = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, Quat, Ref<Object>,
                                  Ref<Component>, AssetValue, ValueList, CallBinding>;

struct Value : ValueVariant {
  using ValueVariant::ValueVariant;
  using ValueVariant::operator=;
  Value() = default;
  Value(const char* s) : ValueVariant(std::string(s)) {}
  Value(double d) : ValueVariant(float(d)) {}
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(*this);
  }
  template <class T>
  const T& as() const {
    return std::get<T>(*this);
  }
  bool isNone() const { return is<std::monostate>(); }
};

/// The kinds a field can have; ValueList fields name their element kind too.
enum class ValueKind {
  None,
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Quat,
  Object,
  Component,
  Asset,
  List,
  Binding
};

const char* kindName(ValueKind kind);

/// Makes the call of a binding. `value` is the control's own value (a slider's
/// number, a toggle's state), passed when the binding has no fixed argument.
/// False, with a reason in error, when the target, component or operation is missing.
bool invokeBinding(const CallBinding& binding, const Value& value, std::string* error = nullptr);

}  // namespace vl
