/*
 * Looks up component types by name, C++ type or id, and checks the values held by their
 * components. TypeRegistry owns the registered types, and insert indexes a type's fields and
 * operations before lookups can reach it. The checks each return a list of problems;
 * sceneValuesSound joins them and logs one line that names the object and component. invokeBinding
 * uses the same type data to run a named operation on a target object.
 */
#include "Registry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Scene.hpp"
#include "check.hpp"
#include "log.hpp"

namespace vl {

bool ValueList::operator==(const ValueList& o) const { return items == o.items; }

bool CallBinding::operator==(const CallBinding& o) const {
  return target == o.target && component == o.component && operation == o.operation && argument == o.argument;
}

// Runs the operation on the first component whose type name matches exactly, so one of a derived
// type is not found. True means the call was made; what the call itself returns is not looked at.
// On failure the reason goes to error, which may be null.
bool invokeBinding(const CallBinding& b, const Value& value, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  Object* target = b.target.get();
  if (!target) return fail("the call " + b.component + "." + b.operation + " has no target object");
  for (const auto& c : target->components()) {
    if (c->type().name != b.component) continue;
    if (!c->type().operation(b.operation))
      return fail(b.component + " on " + target->path() + " has no operation " + b.operation);
    // An argument stored in the binding wins over the passed value. The return right after
    // matters: an operation that adds components would break the loop's iterators.
    c->call(b.operation, b.argument.empty() ? value : b.argument.front());
    return true;
  }
  return fail(target->path() + " has no " + b.component + " component");
}

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "nothing";
    case ValueKind::Bool: return "true or false";
    case ValueKind::Int: return "a whole number";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a string";
    case ValueKind::Vec2: return "an array of 2 numbers";
    case ValueKind::Vec3: return "an array of 3 numbers";
    case ValueKind::Color: return "a colour (an array of 3 or 4 numbers in 0…1, or \"#rrggbb\")";
    case ValueKind::Quat: return "Euler angles (an array of 3 numbers, degrees)";
    case ValueKind::Object: return "an object reference";
    case ValueKind::Component: return "a component reference";
    case ValueKind::Asset: return "an asset path";
    case ValueKind::List: return "an array";
    case ValueKind::Binding:
      return "a call ({\"target\": object, \"component\": type, \"operation\": name, \"argument\": value})";
  }
  return "?";
}

std::string neededHint(const std::string& type) {
  const bool vowel = !type.empty() && std::string_view("AEIOUaeiou").find(type[0]) != std::string_view::npos;
  return std::string("needs ") + (vowel ? "an " : "a ") + type + " component on the same object";
}

bool Range::bounded() const { return std::isfinite(min) || std::isfinite(max); }

bool Range::contains(double v) const { return (minOpen ? v > min : v >= min) && v <= max; }

// With a range from 0 to 10, 12 becomes 10 and -3 becomes 0. When 0 itself is excluded there is no
// lowest value to give, so -3 becomes otherwise, or nothing if that is NaN. A NaN input fails the
// comparisons and is treated like a value that is too low.
std::optional<double> Range::nearest(double v) const {
  if (contains(v)) return v;
  if (v > max) return max;
  if (!minOpen) return min;
  if (std::isnan(otherwise)) return std::nullopt;
  return otherwise;
}

std::string requiredHint(const FieldInfo& f) {
  std::string give;
  switch (f.kind) {
    case ValueKind::Object: give = "give it an object (\"#id\" or \"/Path\")"; break;
    case ValueKind::Component: give = "give it a component ({\"object\": \"#id\", \"component\": \"Type\"})"; break;
    case ValueKind::Asset: give = "give it a " + f.assetKind + " (a path under the asset folder)"; break;
    case ValueKind::List: give = "give it at least one item"; break;
    default: give = "give it a value"; break;
  }
  return "is required: " + give;
}

namespace {

// to_chars writes the shortest text that reads back as the same value, so 0.5 prints as 0.5 and
// not 0.500000.
std::string number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A value that names nothing: a null reference or asset, an empty list, or a
// list with a null reference in it.
bool empty(const Value& v) {
  if (v.isNone()) return true;
  if (v.is<Ref<Object>>()) return !v.as<Ref<Object>>();
  if (v.is<Ref<Component>>()) return !v.as<Ref<Component>>();
  if (v.is<AssetValue>()) return !v.as<AssetValue>().ptr;
  if (v.is<ValueList>()) {
    const auto& items = v.as<ValueList>().items;
    return items.empty() || std::any_of(items.begin(), items.end(), [](const Value& i) {
             return (i.is<Ref<Object>>() || i.is<Ref<Component>>() || i.isNone()) && empty(i);
           });
  }
  // Numbers and booleans are never empty here, so a required number left at 0 passes.
  return false;
}

}  // namespace

std::string Range::text() const {
  if (!std::isfinite(max)) return minOpen ? "above " + number(min) : number(min) + " or more";
  if (!std::isfinite(min)) return number(max) + " or less";
  return "from " + number(min) + " to " + number(max);
}

void checkRangeKind(const FieldInfo& f) {
  auto numeric = [](ValueKind k) {
    return k == ValueKind::Int || k == ValueKind::Float || k == ValueKind::Vec2 || k == ValueKind::Vec3;
  };
  VL_CHECK(numeric(f.kind) || (f.kind == ValueKind::List && numeric(f.elementKind)),
           "the field " + f.name + " has a range but holds no numbers");
  VL_CHECK(!(f.range.min > f.range.max), "the range of the field " + f.name + " is empty");
  // NaN stands for no fallback, so it is let through; any other fallback must itself pass
  // contains, or nearest could return a value outside the range.
  VL_CHECK(std::isnan(f.range.otherwise) || f.range.contains(f.range.otherwise),
           "the field " + f.name + " falls back to a value outside its own range");
}

std::vector<FieldProblem> requiredFieldsEmpty(const Component& c) {
  std::vector<FieldProblem> out;
  for (const FieldInfo& f : c.type().fields)
    if (f.required && f.get && empty(f.get(c))) out.push_back({f.name, requiredHint(f)});
  return out;
}

std::vector<FieldProblem> checkFields(const Component& c) {
  std::vector<FieldProblem> out;
  if (c.type().check) c.type().check(c, out);
  return out;
}

std::vector<FieldProblem> neededComponentsMissing(const Component& c) {
  std::vector<FieldProblem> out;
  for (std::type_index need : c.type().needs) {
    const auto& comps = c.object().components();
    // Compares exact C++ types, so a component derived from the needed one does not count.
    if (std::any_of(comps.begin(), comps.end(), [need](const auto& o) { return std::type_index(typeid(*o)) == need; }))
      continue;
    // A needed type that is not registered has no name to show, so the hint reads "needs a
    // registered component".
    const TypeInfo* needed = TypeRegistry::instance().find(need);
    out.push_back({"", neededHint(needed ? needed->name : std::string("registered"))});
  }
  return out;
}

std::string describeProblems(const Component& c, const std::vector<FieldProblem>& problems) {
  // Two problems on a Door at /Hall come out as "/Hall Door.speed: first; Door: second"; an empty
  // field name leaves out the dot.
  std::string line = c.object().path();
  for (std::size_t i = 0; i < problems.size(); ++i)
    line += (i ? "; " : " ") + c.type().name + (problems[i].field.empty() ? "" : "." + problems[i].field) + ": " +
            problems[i].message;
  return line;
}

std::string sceneProblemLine(const Component& c, const std::vector<FieldProblem>& problems) {
  return c.scene().linePrefix() + describeProblems(c, problems);
}

void logSceneProblem(const Component& c, const std::string& field, const std::string& what) {
  c.log().error(sceneProblemLine(c, {{field, what}}));
}

// Gathers the problems before logging, so one line shows them all. The type's own check runs even
// when required fields are empty or needed components are missing, so it has to cope with both.
bool sceneValuesSound(const Component& c) {
  std::vector<FieldProblem> problems = neededComponentsMissing(c);
  for (const std::string& tag : c.type().neededTags)
    if (!c.scene().findWithTag(tag))
      problems.push_back({"", "needs a shown object tagged \"" + tag + "\" in the scene; there is none"});
  for (FieldProblem& p : requiredFieldsEmpty(c)) problems.push_back(std::move(p));
  for (FieldProblem& p : checkFields(c)) problems.push_back(std::move(p));
  if (problems.empty()) return true;
  c.log().error(sceneProblemLine(c, problems) + "; " + c.type().name + " does nothing");
  return false;
}

// The maps hold positions in fields and operations, so index() must run again after either list
// changes. A field registered twice fails the check, while of two operations with one name the
// later wins.
void TypeInfo::index() {
  fieldIndex_.clear();
  opIndex_.clear();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    VL_CHECK(!fieldIndex_.count(fields[i].name), name + " registers the field " + fields[i].name + " twice");
    fieldIndex_[fields[i].name] = i;
  }
  for (std::size_t i = 0; i < operations.size(); ++i) opIndex_[operations[i].name] = i;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  auto it = fieldIndex_.find(std::string(n));
  return it == fieldIndex_.end() ? nullptr : &fields[it->second];
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  auto it = opIndex_.find(std::string(n));
  return it == opIndex_.end() ? nullptr : &operations[it->second];
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  // Registering the same C++ type again (a second engine in one test binary)
  // keeps the first registration.
  if (info->id < byId_.size() && byId_[info->id]) return *byId_[info->id];
  VL_CHECK(!byName_.count(info->name), "two component types are registered as " + info->name);
  info->index();
  // The raw pointer is taken before the move empties info. types_ owns the object and the lookup
  // tables only point at it; growth of types_ leaves those pointers valid.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[raw->type] = raw;
  // Ids are used as positions, with gaps left null: id 5 arriving at a size of 3 grows the table
  // to 6.
  if (byId_.size() <= raw->id) byId_.resize(raw->id + 1, nullptr);
  byId_[raw->id] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace vl
