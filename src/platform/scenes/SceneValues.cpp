/*
 * Turns the JSON of one field into a typed Value, guided by the kind registered for the field.
 * readField splits lists into items and readOne converts each single value, passing component
 * references and call bindings on to their own readers. References are checked for form only and
 * appended to `refs`, because the object they name may come later in the file. Errors and asset
 * loading go through the virtual functions of the derived parser, and ranges are not looked at
 * here.
 */
#include "SceneParsing.hpp"

namespace vl::scene_detail {

namespace {

constexpr const char* kObjectRefText = "an object reference (\"#id\" or \"/Path/To/Object\") or null";
constexpr const char* kComponentRefText =
    "a component reference {\"object\": \"#id\" or \"/Path/To/Object\", \"component\": \"Type\"} or null";

// The length test turns away a bare "#" or "/", which name nothing. Whether the target exists is
// not known yet at this point.
bool isRefText(const Json& j) {
  if (!j.isString()) return false;
  const std::string& s = j.text();
  return s.size() > 1 && (s[0] == '#' || s[0] == '/');
}

// The fallback wording covers a field whose component type is not in the registry and so has no
// name to print.
std::string expectedRefType(const FieldInfo& f) {
  if (const TypeInfo* t = TypeRegistry::instance().find(f.refType)) return "a reference to a " + t->name + " component";
  return "a reference to a component of the field's type";
}

}  // namespace

// Item -1 and an empty suffix mark a value that is not in a list. For a list, `out` is filled even
// when the result is false, but a value that is not an array leaves it untouched.
bool ValueReader::readField(const Json& j, const FieldInfo& f, Value& out, std::vector<PendingRef>& refs) {
  if (f.kind != ValueKind::List) return readOne(j, f.kind, f, -1, "", out, refs);
  if (!j.isArray()) {
    valueError("", std::string("expected ") + kindName(ValueKind::List) + ", got " + j.quote());
    return false;
  }
  ValueList list;
  list.items.reserve(j.size());
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    Value item;
    // A bad item does not end the loop, so one pass reports the errors of all items.
    if (!readOne(j[i], f.elementKind, f, int(i), "[" + std::to_string(i) + "]", item, refs)) ok = false;
    // Failed items are stored too, which keeps positions equal to the JSON indexes that
    // PendingRef::item and the "[i]" suffixes use.
    list.items.push_back(std::move(item));
  }
  out.emplace<ValueList>(std::move(list));
  return ok;
}

// Dispatches on `kind` and not on f.kind, since for a list item the two differ: f.kind is List
// while `kind` is the element kind.
bool ValueReader::readOne(const Json& j, ValueKind kind, const FieldInfo& f, int item, const std::string& suffix,
                          Value& out, std::vector<PendingRef>& refs) {
  auto wrong = [&](const std::string& what) {
    valueError(suffix, json::expected(what, j));
    return false;
  };
  switch (kind) {
    case ValueKind::Bool:
      if (!j.isBool()) return wrong(kindName(kind));
      out.emplace<bool>(j.boolean());
      return true;
    case ValueKind::Int: {
      int v;
      std::string why;
      // `why` holds the phrase for what was expected, so it takes the place the kind name has in
      // the other cases.
      if (!json::readInt(j, v, why)) return wrong(why);
      out.emplace<int>(v);
      return true;
    }
    case ValueKind::Float: {
      float v;
      std::string why;
      if (!json::readFloat(j, v, why)) return wrong(why);
      out.emplace<float>(v);
      return true;
    }
    case ValueKind::String:
      if (!j.isString()) return wrong(kindName(kind));
      out.emplace<std::string>(j.text());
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
      // The empty reference is the final value for null; for a target text it only holds the place
      // until the pending reference is resolved.
      out.emplace<Ref<Object>>();
      if (j.isNull()) return true;
      if (!isRefText(j)) return wrong(kObjectRefText);
      refs.push_back({item, j.text(), nullptr, suffix});
      return true;
    // The value stays empty here; readComponentRef gets no `out` and passes its result on through
    // `refs` alone.
    case ValueKind::Component: out = Value(); return readComponentRef(j, f, item, suffix, refs);
    case ValueKind::Asset: {
      out = Value();
      if (j.isNull()) return true;
      if (!j.isString()) return wrong("an asset path (relative to the asset folder) or null");
      AssetValue a;
      // No call to wrong() here, because loadAsset has already reported the reason and a second
      // message would repeat it.
      if (!loadAsset(f.assetKind, j.text(), suffix, a)) return false;
      out.emplace<AssetValue>(std::move(a));
      return true;
    }
    case ValueKind::Binding: return readBinding(j, item, suffix, out, refs);
    default: valueError(suffix, "this field's type cannot be set from a scene file"); return false;
  }
}

bool ValueReader::readComponentRef(const Json& j, const FieldInfo& f, int item, const std::string& suffix,
                                   std::vector<PendingRef>& refs) {
  if (j.isNull()) return true;
  auto wrong = [&] {
    valueError(suffix, std::string("expected ") + kComponentRefText + ", got " + j.quote());
    return false;
  };
  if (!j.isObject()) return wrong();
  // Unknown keys are checked before missing ones, so a misspelt "objct" is named in the message
  // instead of giving the general "expected" text.
  for (const auto& [key, value] : j.members())
    if (key != "object" && key != "component") {
      valueError(suffix, "unknown key \"" + key + "\" in a component reference (it has \"object\" and \"component\")");
      return false;
    }
  const Json* object = j.find("object");
  const Json* component = j.find("component");
  if (!object || !component || !isRefText(*object) || !component->isString()) return wrong();
  const std::string& typeName = component->text();
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  if (!type) {
    valueError(suffix, "unknown component type \"" + typeName + "\" in the reference");
    return false;
  }
  // Matched by exact type: a scene file names the very type the field holds.
  if (f.refType != typeid(Component) && type->type != f.refType) {
    valueError(suffix, "expected " + expectedRefType(f) + ", got " + type->name);
    return false;
  }
  // Storing the type marks this as a component reference; a null type would mean the object
  // itself.
  refs.push_back({item, object->text(), type, suffix});
  return true;
}

// {"target": "#id", "component": "Type", "operation": "Name", "argument": value}
bool ValueReader::readBinding(const Json& j, int item, const std::string& suffix, Value& out,
                              std::vector<PendingRef>& refs) {
  auto wrong = [&](const std::string& why) {
    valueError(suffix, why);
    return false;
  };
  if (!j.isObject()) return wrong(std::string("expected ") + kindName(ValueKind::Binding) + ", got " + j.quote());
  for (const auto& [key, value] : j.members())
    if (key != "target" && key != "component" && key != "operation" && key != "argument")
      return wrong("unknown key \"" + key +
                   "\" in a call (it has \"target\", \"component\", \"operation\" and \"argument\")");
  const Json* target = j.find("target");
  const Json* component = j.find("component");
  const Json* operation = j.find("operation");
  if (!target || !isRefText(*target)) return wrong(std::string("a call needs a \"target\": ") + kObjectRefText);
  if (!component || !component->isString()) return wrong("a call needs a \"component\" type name");
  if (!operation || !operation->isString()) return wrong("a call needs an \"operation\" name");
  CallBinding call;
  call.component = component->text();
  call.operation = operation->text();
  const TypeInfo* type = TypeRegistry::instance().find(call.component);
  if (!type) return wrong("unknown component type \"" + call.component + "\" in the call");
  const OperationInfo* op = type->operation(call.operation);
  if (!op) return wrong(call.component + " has no operation \"" + call.operation + "\"");
  // The target goes in slot 0. An object argument is added below with the same item and suffix, so
  // only the slot tells them apart: item 2 of a list can yield two entries, (2, slot 0) and (2,
  // slot 1).
  refs.push_back({item, target->text(), nullptr, suffix, 0});
  // An absent argument and an explicit null are treated alike: the type check is skipped and
  // call.argument stays as constructed, whatever the operation takes.
  if (const Json* arg = j.find("argument"); arg && !arg->isNull()) {
    auto mismatch = [&](const std::string& kind) {
      return wrong(call.component + "." + call.operation + " takes " + kind + ", got " + arg->quote());
    };
    switch (op->arg) {
      case ArgKind::None:
      // An operation of kind Routine accepts no argument from a file, just like one of kind None.
      case ArgKind::Routine: return wrong(call.component + "." + call.operation + " takes no argument");
      case ArgKind::Bool:
        if (!arg->isBool()) return mismatch("true or false");
        call.argument = {Value(arg->boolean())};
        break;
      case ArgKind::Int: {
        int v;
        std::string why;
        if (!json::readInt(*arg, v, why)) return mismatch(why);
        call.argument = {Value(v)};
        break;
      }
      case ArgKind::Float: {
        float v;
        std::string why;
        if (!json::readFloat(*arg, v, why)) return mismatch(why);
        call.argument = {Value(v)};
        break;
      }
      case ArgKind::String:
        if (!arg->isString()) return mismatch("a string");
        call.argument = {Value(arg->text())};
        break;
      case ArgKind::Object:
        if (!isRefText(*arg)) return mismatch(kObjectRefText);
        // call.argument is not set here, as the object is known only once the reference is
        // resolved.
        refs.push_back({item, arg->text(), nullptr, suffix, 1});
        break;
    }
  }
  out.emplace<CallBinding>(std::move(call));
  return true;
}

}  // namespace vl::scene_detail
