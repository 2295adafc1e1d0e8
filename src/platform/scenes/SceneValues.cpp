#include <climits>

#include "SceneParsing.hpp"

namespace vl::scene_detail {

namespace {

constexpr const char* kObjectRefText = "an object reference (\"#id\" or \"/Path/To/Object\") or null";
constexpr const char* kComponentRefText =
    "a component reference {\"object\": \"#id\" or \"/Path/To/Object\", \"component\": \"Type\"} or null";

bool isRefText(const Json& j) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  return s.size() > 1 && (s[0] == '#' || s[0] == '/');
}

std::string expectedRefType(const FieldInfo& f) {
  if (const TypeInfo* t = TypeRegistry::instance().find(f.refType)) return "a reference to a " + t->name + " component";
  return "a reference to a component of the field's type";
}

}  // namespace

bool ValueReader::readField(const Json& j, const FieldInfo& f, Value& out, std::vector<PendingRef>& refs) {
  if (f.kind != ValueKind::List) return readOne(j, f.kind, f, -1, "", out, refs);
  if (!j.is_array()) {
    valueError("", std::string("expected ") + kindName(ValueKind::List) + ", got " + quote(j));
    return false;
  }
  ValueList list;
  list.items.reserve(j.size());
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    Value item;
    if (!readOne(j[i], f.elementKind, f, int(i), "[" + std::to_string(i) + "]", item, refs)) ok = false;
    list.items.push_back(std::move(item));
  }
  out.emplace<ValueList>(std::move(list));
  return ok;
}

bool ValueReader::readOne(const Json& j, ValueKind kind, const FieldInfo& f, int item, const std::string& suffix,
                          Value& out, std::vector<PendingRef>& refs) {
  auto wrong = [&](const std::string& expected) {
    valueError(suffix, "expected " + expected + ", got " + quote(j));
    return false;
  };
  switch (kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) return wrong(kindName(kind));
      out.emplace<bool>(j.get<bool>());
      return true;
    case ValueKind::Int: {
      if (!j.is_number_integer()) return wrong(kindName(kind));
      bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                                         : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
      if (!fits) return wrong("a whole number from -2147483648 to 2147483647");
      out.emplace<int>(int(j.get<std::int64_t>()));
      return true;
    }
    case ValueKind::Float: {
      float v;
      if (!j.is_number()) return wrong(kindName(kind));
      if (!readFloat(j, v)) return wrong("a number within the range of a 32-bit float");
      out.emplace<float>(v);
      return true;
    }
    case ValueKind::String:
      if (!j.is_string()) return wrong(kindName(kind));
      out.emplace<std::string>(j.get<std::string>());
      return true;
    case ValueKind::Vec2: {
      Vec2 v;
      if (!readVec2(j, v)) return wrong(kindName(kind));
      out.emplace<Vec2>(v);
      return true;
    }
    case ValueKind::Vec3: {
      Vec3 v;
      if (!readVec3(j, v)) return wrong(kindName(kind));
      out.emplace<Vec3>(v);
      return true;
    }
    case ValueKind::Color: {
      Color c;
      if (!readColor(j, c)) return wrong(kindName(kind));
      out.emplace<Color>(c);
      return true;
    }
    case ValueKind::Quat: {
      Quat q;
      if (!readEuler(j, q)) return wrong(kindName(kind));
      out.emplace<Quat>(q);
      return true;
    }
    case ValueKind::Object:
      out.emplace<Ref<Object>>();
      if (j.is_null()) return true;
      if (!isRefText(j)) return wrong(kObjectRefText);
      refs.push_back({item, j.get<std::string>(), nullptr, suffix});
      return true;
    case ValueKind::Component: out = Value(); return readComponentRef(j, f, item, suffix, refs);
    case ValueKind::Asset: {
      out = Value();
      if (j.is_null()) return true;
      if (!j.is_string()) return wrong("an asset path (relative to the asset folder) or null");
      AssetValue a;
      if (!loadAsset(f.assetKind, j.get<std::string>(), suffix, a)) return false;
      out.emplace<AssetValue>(std::move(a));
      return true;
    }
    case ValueKind::Binding: return readBinding(j, item, suffix, out, refs);
    default: valueError(suffix, "this field's type cannot be set from a scene file"); return false;
  }
}

bool ValueReader::readComponentRef(const Json& j, const FieldInfo& f, int item, const std::string& suffix,
                                   std::vector<PendingRef>& refs) {
  if (j.is_null()) return true;
  auto wrong = [&] {
    valueError(suffix, std::string("expected ") + kComponentRefText + ", got " + quote(j));
    return false;
  };
  if (!j.is_object()) return wrong();
  for (const auto& [key, value] : j.items())
    if (key != "object" && key != "component") {
      valueError(suffix, "unknown key \"" + key + "\" in a component reference (it has \"object\" and \"component\")");
      return false;
    }
  auto object = j.find("object");
  auto component = j.find("component");
  if (object == j.end() || component == j.end() || !isRefText(*object) || !component->is_string()) return wrong();
  const std::string& typeName = component->get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  if (!type) {
    valueError(suffix, "unknown component type \"" + typeName + "\" in the reference");
    return false;
  }
  // Matched by exact type: the registry cannot tell a derived type from its
  // base without making a component, which parsing must not do.
  if (f.refType != typeid(Component) && type->type != f.refType) {
    valueError(suffix, "expected " + expectedRefType(f) + ", got " + type->name);
    return false;
  }
  refs.push_back({item, object->get<std::string>(), type, suffix});
  return true;
}

// {"target": "#id", "component": "Type", "operation": "Name", "argument": value}
bool ValueReader::readBinding(const Json& j, int item, const std::string& suffix, Value& out,
                              std::vector<PendingRef>& refs) {
  auto wrong = [&](const std::string& why) {
    valueError(suffix, why);
    return false;
  };
  if (!j.is_object()) return wrong(std::string("expected ") + kindName(ValueKind::Binding) + ", got " + quote(j));
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "operation" && key != "argument")
      return wrong("unknown key \"" + key +
                   "\" in a call (it has \"target\", \"component\", \"operation\" and \"argument\")");
  auto target = j.find("target");
  auto component = j.find("component");
  auto operation = j.find("operation");
  if (target == j.end() || !isRefText(*target))
    return wrong(std::string("a call needs a \"target\": ") + kObjectRefText);
  if (component == j.end() || !component->is_string()) return wrong("a call needs a \"component\" type name");
  if (operation == j.end() || !operation->is_string()) return wrong("a call needs an \"operation\" name");
  CallBinding call;
  call.component = component->get<std::string>();
  call.operation = operation->get<std::string>();
  const TypeInfo* type = TypeRegistry::instance().find(call.component);
  if (!type) return wrong("unknown component type \"" + call.component + "\" in the call");
  const OperationInfo* op = type->operation(call.operation);
  if (!op) return wrong(call.component + " has no operation \"" + call.operation + "\"");
  refs.push_back({item, target->get<std::string>(), nullptr, suffix, 0});
  if (auto arg = j.find("argument"); arg != j.end() && !arg->is_null()) {
    auto mismatch = [&](const char* kind) {
      return wrong(call.component + "." + call.operation + " takes " + kind + ", got " + quote(*arg));
    };
    switch (op->arg) {
      case ArgKind::None:
      case ArgKind::Routine: return wrong(call.component + "." + call.operation + " takes no argument");
      case ArgKind::Bool:
        if (!arg->is_boolean()) return mismatch("true or false");
        call.argument = {Value(arg->get<bool>())};
        break;
      case ArgKind::Int:
        if (!arg->is_number_integer()) return mismatch("a whole number");
        call.argument = {Value(arg->get<int>())};
        break;
      case ArgKind::Float: {
        float v;
        if (!arg->is_number() || !readFloat(*arg, v)) return mismatch("a number");
        call.argument = {Value(v)};
        break;
      }
      case ArgKind::String:
        if (!arg->is_string()) return mismatch("a string");
        call.argument = {Value(arg->get<std::string>())};
        break;
      case ArgKind::Object:
        if (!isRefText(*arg)) return mismatch(kObjectRefText);
        refs.push_back({item, arg->get<std::string>(), nullptr, suffix, 1});
        break;
    }
  }
  out.emplace<CallBinding>(std::move(call));
  return true;
}

}  // namespace vl::scene_detail
