#pragma once
// The component registry. Every component type is registered once, with its
// fields (public ones settable from scene files; private working state
// read-only, for the dump) and its operations by name. Scene files, messages,
// delayed calls and routines by name, and interface bindings all go through it.
//
//   class Spinner : public vl::Component {
//    public:
//     float speed = 1;                       // turns per second
//     void update() override;
//     void Reverse();
//     static void reflect(vl::TypeBuilder<Spinner>& t) {
//       t.field("speed", &Spinner::speed).range(vl::Range::atLeast(0)).op("Reverse", &Spinner::Reverse);
//     }
//   };
//   registry.add<Spinner>("Spinner");

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Component.hpp"
#include "Object.hpp"
#include "Routine.hpp"
#include "Value.hpp"

namespace vl {

class TypeInfo;
class TypeRegistry;

/// The values a number field takes; for a vector or a list, each number in
/// it. The scene loader checks it: a value beyond a closed bound ("0 or
/// more", "from 0 to 1") becomes the bound, the nearest valid value. One at
/// or below an open bound ("above 0": sizes) has no nearest value: it becomes
/// the range's `otherwise` value when it has one (orElse), or else the
/// component is left off. --validate reports every such value.
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  /// min itself is not valid ("above min").
  bool minOpen = false;
  /// What a value at or below an open bound becomes; none (NaN): the component is left off.
  double otherwise = std::numeric_limits<double>::quiet_NaN();

  /// Above lo, lo excluded: sizes, masses.
  static Range above(double lo) { return {lo, std::numeric_limits<double>::infinity(), true}; }
  /// lo or more: counts, distances, speeds.
  static Range atLeast(double lo) { return {lo, std::numeric_limits<double>::infinity(), false}; }
  /// From lo to hi, both included: fractions, layers, angles.
  static Range between(double lo, double hi) { return {lo, hi, false}; }
  /// The same range, with v for values at or below its open bound.
  Range orElse(double v) const {
    Range r = *this;
    r.otherwise = v;
    return r;
  }

  /// Whether it limits anything (a field without a range takes any number).
  bool bounded() const;
  bool contains(double v) const;
  /// The nearest valid value (`otherwise` at or below an open bound), or
  /// nothing when there is none.
  std::optional<double> nearest(double v) const;
  /// "above 0", "0 or more", "from 0 to 1".
  std::string text() const;
};

/// One registered field.
struct FieldInfo {
  std::string name;
  ValueKind kind = ValueKind::None;
  ValueKind elementKind = ValueKind::None;  ///< for lists
  std::type_index refType = typeid(void);   ///< component type of Component refs
  std::string assetKind;                    ///< for Asset fields
  bool readOnly = false;                    ///< private working state
  /// The scene must give it a value: a reference that is not null, an asset,
  /// or a list with at least one item and no null reference in it. Checked
  /// by validateAll; the component copes at run time (it logs and idles).
  bool required = false;
  /// The valid numbers of an int, float, vector or number-list field.
  Range range;
  std::function<Value(const Component&)> get;
  std::function<void(Component&, const Value&)> set;
};

/// The one argument an operation may take.
enum class ArgKind { None, Bool, Int, Float, String, Object, Routine };

/// One registered operation.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;  ///< not for routines
  std::function<Routine(Component&)> routine;          ///< routines only
};

/// What a component's scene check finds wrong with one field, and what would be right.
struct FieldProblem {
  std::string field;
  std::string message;
};

/// A component type's check of the values a scene gave it, run on the built
/// component before it wakes (by --validate) and by the component itself at
/// run time. It looks at fields only; it appends one problem per bad field.
using ComponentCheck = std::function<void(const Component&, std::vector<FieldProblem>&)>;

class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  /// The type's number, and that number followed by the numbers of the bases
  /// it names with inherit<Base>(), nearest first: what lookups by type match.
  TypeId id = 0;
  std::vector<TypeId> lineage;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// Empty for types whose scene values cannot go wrong beyond their kinds.
  ComponentCheck check;
  bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
  /// Component types (exact, as registered) the object must also carry;
  /// checked by validateAll like required fields.
  std::vector<std::type_index> needs;
  /// Tags the component looks up and cannot do without: the scene must show
  /// an object with each (checked by validateAll; named when it faults).
  std::vector<std::string> neededTags;

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  std::unordered_map<std::string, std::size_t> fieldIndex_, opIndex_;
  void index();
};

// Conversion of a C++ field type to and from Value.
template <class M, class = void>
struct FieldCodec;

#define VL_SIMPLE_CODEC(Type, Kind)                          \
  template <>                                                \
  struct FieldCodec<Type> {                                  \
    static constexpr ValueKind kind = ValueKind::Kind;       \
    static Value toValue(const Type& v) { return Value(v); } \
    static bool fromValue(const Value& v, Type& out) {       \
      if (!v.is<Type>()) return false;                       \
      out = v.as<Type>();                                    \
      return true;                                           \
    }                                                        \
    static void describe(FieldInfo&) {}                      \
  };
VL_SIMPLE_CODEC(bool, Bool)
VL_SIMPLE_CODEC(std::string, String)
VL_SIMPLE_CODEC(Vec2, Vec2)
VL_SIMPLE_CODEC(Vec3, Vec3)
VL_SIMPLE_CODEC(Color, Color)
VL_SIMPLE_CODEC(Quat, Quat)
VL_SIMPLE_CODEC(Ref<Object>, Object)
VL_SIMPLE_CODEC(CallBinding, Binding)
#undef VL_SIMPLE_CODEC

template <>
struct FieldCodec<int> {
  static constexpr ValueKind kind = ValueKind::Int;
  static Value toValue(int v) { return Value(v); }
  static bool fromValue(const Value& v, int& out) {
    if (v.is<int>()) return out = v.as<int>(), true;
    return false;
  }
  static void describe(FieldInfo&) {}
};

template <>
struct FieldCodec<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static Value toValue(float v) { return Value(v); }
  static bool fromValue(const Value& v, float& out) {
    if (v.is<float>()) return out = v.as<float>(), true;
    if (v.is<int>()) return out = float(v.as<int>()), true;
    return false;
  }
  static void describe(FieldInfo&) {}
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr ValueKind kind = ValueKind::Component;
  static Value toValue(const Ref<T>& v) { return Value(Ref<Component>(v.get())); }
  static bool fromValue(const Value& v, Ref<T>& out) {
    if (v.isNone()) return out = nullptr, true;
    if (!v.is<Ref<Component>>()) return false;
    Component* c = v.as<Ref<Component>>().get();
    if (!c) return out = nullptr, true;
    T* t = componentCast<T>(c);
    if (!t) return false;
    out = t;
    return true;
  }
  static void describe(FieldInfo& f) { f.refType = typeid(T); }
};

template <class T>
struct FieldCodec<Asset<T>> {
  static constexpr ValueKind kind = ValueKind::Asset;
  static Value toValue(const Asset<T>& v) { return Value(AssetValue{T::kAssetKind, v.path(), v.shared()}); }
  static bool fromValue(const Value& v, Asset<T>& out) {
    if (v.isNone()) return out = {}, true;
    if (!v.is<AssetValue>()) return false;
    const AssetValue& a = v.as<AssetValue>();
    if (a.kind != T::kAssetKind) return false;
    out = Asset<T>(std::static_pointer_cast<T>(a.ptr), a.path);
    return true;
  }
  static void describe(FieldInfo& f) { f.assetKind = T::kAssetKind; }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static constexpr ValueKind kind = ValueKind::List;
  static Value toValue(const std::vector<E>& v) {
    ValueList l;
    for (const E& e : v) l.items.push_back(FieldCodec<E>::toValue(e));
    return Value(std::move(l));
  }
  static bool fromValue(const Value& v, std::vector<E>& out) {
    if (!v.is<ValueList>()) return false;
    std::vector<E> r;
    for (const Value& item : v.as<ValueList>().items) {
      E e{};
      if (!FieldCodec<E>::fromValue(item, e)) return false;
      r.push_back(std::move(e));
    }
    out = std::move(r);
    return true;
  }
  static void describe(FieldInfo& f) {
    f.elementKind = FieldCodec<E>::kind;
    FieldCodec<E>::describe(f);
  }
};

template <class A>
struct ArgOf;
template <>
struct ArgOf<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const Value& v) { return v.is<bool>() && v.as<bool>(); }
};
template <>
struct ArgOf<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const Value& v) { return v.is<int>() ? v.as<int>() : v.is<float>() ? int(v.as<float>()) : 0; }
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const Value& v) { return v.is<float>() ? v.as<float>() : v.is<int>() ? float(v.as<int>()) : 0.f; }
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string get(const Value& v) { return v.is<std::string>() ? v.as<std::string>() : std::string(); }
};
template <>
struct ArgOf<Object*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Object* get(const Value& v) { return v.is<Ref<Object>>() ? v.as<Ref<Object>>().get() : nullptr; }
};

/// Fills a TypeInfo from a component's static reflect().
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A field set from scene files (and shown in the dump).
  template <class C, class M>
  TypeBuilder& field(const std::string& name, M C::*member) {
    return add<C, M>(name, member, false);
  }
  /// Private working state: read-only, shown in the dump.
  template <class C, class M>
  TypeBuilder& state(const std::string& name, M C::*member) {
    return add<C, M>(name, member, true);
  }
  /// A read-only value computed by a const member function.
  template <class C, class M>
  TypeBuilder& property(const std::string& name, M (C::*getter)() const) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<std::decay_t<M>>::kind;
    FieldCodec<std::decay_t<M>>::describe(f);
    f.readOnly = true;
    f.get = [getter](const Component& c) {
      return FieldCodec<std::decay_t<M>>::toValue((static_cast<const T&>(c).*getter)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// Marks the field added last as one the scene must set (see FieldInfo::required).
  TypeBuilder& required() {
    if (!info_.fields.empty()) info_.fields.back().required = true;
    return *this;
  }
  /// Gives the field added last its valid values (see Range): an int, float,
  /// Vec2, Vec3 or a list of those.
  TypeBuilder& range(Range r);
  /// The object must also carry a component of type N (found at start).
  template <class N>
  TypeBuilder& needs() {
    static_assert(std::is_base_of_v<Component, N>);
    info_.needs.emplace_back(typeid(N));
    return *this;
  }
  /// The scene must show an object tagged `tag`, which the component looks
  /// up and cannot do without.
  TypeBuilder& needsTagged(const std::string& tag) {
    info_.neededTags.push_back(tag);
    return *this;
  }
  /// An operation with no argument.
  template <class C>
  TypeBuilder& op(const std::string& name, void (C::*fn)()) {
    OperationInfo o{name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, {}};
    info_.operations.push_back(std::move(o));
    return *this;
  }
  /// An operation with one argument (string, float, int, bool or object).
  template <class C, class A>
  TypeBuilder& op(const std::string& name, void (C::*fn)(A)) {
    using Arg = std::conditional_t<std::is_pointer_v<std::decay_t<A>>, Object*, std::decay_t<A>>;
    OperationInfo o{name,
                    ArgOf<Arg>::kind,
                    [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(ArgOf<Arg>::get(v)); },
                    {}};
    info_.operations.push_back(std::move(o));
    return *this;
  }
  /// A timed routine that can be started by name.
  template <class C>
  TypeBuilder& routine(const std::string& name, Routine (C::*fn)()) {
    OperationInfo o{name, ArgKind::Routine, {}, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }};
    info_.operations.push_back(std::move(o));
    return *this;
  }
  /// The type's check of its scene values (see ComponentCheck).
  template <class C>
  TypeBuilder& check(void (C::*fn)(std::vector<FieldProblem>&) const) {
    info_.check = [fn](const Component& c, std::vector<FieldProblem>& out) { (static_cast<const T&>(c).*fn)(out); };
    return *this;
  }
  /// Takes over the fields and operations of the base class B, and makes
  /// lookups of B (getComponent<B>, Ref<B> fields) find this type. A type
  /// derived from another component class must name it here.
  template <class B>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, Component>);
    TypeInfo tmp;
    tmp.lineage = {typeIdOf<B>()};
    TypeBuilder<B> b(tmp);
    if constexpr (requires { B::reflect(b); }) B::reflect(b);
    for (auto& f : tmp.fields) info_.fields.push_back(std::move(f));
    for (auto& o : tmp.operations) info_.operations.push_back(std::move(o));
    for (auto& n : tmp.needs) info_.needs.push_back(n);
    for (auto& tag : tmp.neededTags) info_.neededTags.push_back(tag);
    info_.lineage.insert(info_.lineage.end(), tmp.lineage.begin(), tmp.lineage.end());
    return *this;
  }

 private:
  template <class C, class M>
  TypeBuilder& add(const std::string& name, M C::*member, bool readOnly) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<M>::kind;
    FieldCodec<M>::describe(f);
    f.readOnly = readOnly;
    f.get = [member](const Component& c) { return FieldCodec<M>::toValue(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Value& v) {
      M tmp{};
      if (FieldCodec<M>::fromValue(v, tmp)) static_cast<T&>(c).*member = std::move(tmp);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  TypeInfo& info_;
};

/// What a component whose object lacks a companion of that type needs:
/// "needs an AudioSource component on the same object".
std::string neededHint(const std::string& type);

/// Whether a field of this kind can have a range; a programmer's mistake otherwise.
void checkRangeKind(const FieldInfo& f);

template <class T>
TypeBuilder<T>& TypeBuilder<T>::range(Range r) {
  if (!info_.fields.empty()) {
    info_.fields.back().range = r;
    checkRangeKind(info_.fields.back());
  }
  return *this;
}

/// What a required field left empty needs: "is required: give it an object (…)".
std::string requiredHint(const FieldInfo& f);
/// The problems a component's type check finds in it (none without a check).
std::vector<FieldProblem> checkFields(const Component& c);
/// Its required fields (FieldInfo::required) that are empty now.
std::vector<FieldProblem> requiredFieldsEmpty(const Component& c);
/// The companions its type needs (TypeInfo::needs) that its object lacks, as
/// problems without a field: "needs a NavMeshAgent component on the same object".
std::vector<FieldProblem> neededComponentsMissing(const Component& c);
/// One line naming the object, the component and each bad field with what
/// would be right: "/Zone SlowMotionTime.mixer: not set; …" (a problem
/// without a field names the component alone).
std::string describeProblems(const Component& c, const std::vector<FieldProblem>& problems);
/// The same after the scene file it came from, as the loader writes its lines:
/// "scenes/HazardsDemo.json: /Zone SlowMotionTime.mixer: not set; …".
std::string sceneProblemLine(const Component& c, const std::vector<FieldProblem>& problems);
/// A component's own error line about its scene data at run time (the field
/// may be empty when the problem is the component's as a whole).
void logSceneProblem(const Component& c, const std::string& field, const std::string& what);
/// For a component's own use at run time: true when its required fields are
/// set, its object has the companions it needs, the scene shows an object with
/// each tag it needs and its check finds nothing; otherwise it logs one error line
/// (describeProblems, and that the component does nothing) and returns false.
bool sceneValuesSound(const Component& c);

/// All registered component types (one for the run).
class TypeRegistry {
 public:
  static TypeRegistry& instance();

  template <class T>
  TypeInfo& add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->id = typeIdOf<T>();
    info->lineage = {info->id};
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->hasUpdate = !std::is_same_v<decltype(&T::update), decltype(&Component::update)>;
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>;
    TypeBuilder<T> b(*info);
    if constexpr (requires { T::reflect(b); }) T::reflect(b);
    return insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(typeIdOf<T>());
  }
  const TypeInfo* find(TypeId id) const { return id < byId_.size() ? byId_[id] : nullptr; }
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::vector<TypeInfo*> byId_;  // indexed by TypeId; null for ids of unregistered types
};

}  // namespace vl
