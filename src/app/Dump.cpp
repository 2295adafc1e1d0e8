/*
 * Turns the engine's current state into one JSON document and writes it to a file. writeDump opens
 * the file and streams into it the text that dumpJson builds. dumpJson walks the scene's objects,
 * their components and the registered fields of each, then the preferences and the log, and passes
 * every field value through toJson. All floating-point values go through number, so non-finite
 * ones survive. The JSON type keeps insertion order, so keys come out in the order the code sets
 * them.
 */
#include "Dump.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl {

namespace {

using json = nlohmann::ordered_json;

// JSON has no NaN or infinity; the dump spells them as strings.
json number(double v) {
  // The JSON library would write a non-finite number as null, which toJson already uses for an
  // empty value or reference.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // Floats arrive widened to double, so a field holding 0.1f is written as 0.10000000149011612.
  return v;
}

json vec(Vec3 v) { return json::array({number(v.x), number(v.y), number(v.z)}); }

json toJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        // The branches are tried at compile time; whatever type none of them names falls to the
        // last one, which must have a target, component, operation and argument.
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string>)
          return x;
        else if constexpr (std::is_same_v<T, float>)
          return number(x);
        else if constexpr (std::is_same_v<T, Vec2>)
          return json::array({number(x.x), number(x.y)});
        else if constexpr (std::is_same_v<T, Vec3>)
          return vec(x);
        else if constexpr (std::is_same_v<T, Color>)
          return json::array({number(x.r), number(x.g), number(x.b), number(x.a)});
        else if constexpr (std::is_same_v<T, Quat>)
          return vec(eulerFromQuat(x));
        else if constexpr (std::is_same_v<T, Ref<Object>>)
          return x ? json(x->path()) : json(nullptr);
        else if constexpr (std::is_same_v<T, Ref<Component>>)
          return x ? json{{"object", x->object().path()}, {"component", x->type().name}} : json(nullptr);
        else if constexpr (std::is_same_v<T, AssetValue>)
          return x.ptr ? json(x.path) : json(nullptr);
        else if constexpr (std::is_same_v<T, ValueList>) {
          // Starting from an explicit array makes an empty list come out as [] and not null.
          json a = json::array();
          for (const Value& item : x.items) a.push_back(toJson(item));
          return a;
        } else {
          json call = {{"target", x.target ? json(x.target->path()) : json(nullptr)},
                       {"component", x.component},
                       {"operation", x.operation}};
          // The argument is a container used as an optional: only its first element is written,
          // and the key is left out when there is none.
          if (!x.argument.empty()) call["argument"] = toJson(x.argument.front());
          return call;
        }
      },
      static_cast<const ValueVariant&>(v));
}

}  // namespace

std::string dumpJson(Engine& engine) {
  json d;
  Time& t = engine.time();
  d["frame"] = t.frameCount();
  d["time"] = t.time();
  d["timeScale"] = t.timeScale();
  d["fixedDeltaTime"] = t.fixedDeltaTime();
  Scene* scene = engine.scene();
  d["scene"] = scene ? scene->name() : "";
  json objects = json::array();
  if (scene) {
    for (Object* o : scene->allObjects()) {
      json obj;
      obj["path"] = o->path();
      obj["tag"] = o->tag();
      obj["active"] = o->activeInHierarchy();
      obj["position"] = vec(o->position());
      obj["rotation"] = vec(o->eulerAngles());
      json comps = json::object();
      for (const auto& c : o->components()) {
        json fields = json::object();
        for (const FieldInfo& f : c->type().fields) fields[f.name] = toJson(f.get(*c));
        // Written only for a disabled component, so a missing key means enabled, unless the type
        // registers a field of that name, which this would overwrite.
        if (!c->enabled()) fields["enabled"] = false;
        // Two components of one type on an object get numbered keys.
        std::string key = c->type().name;
        // A third component of type T finds "T" and "T#2" taken and becomes "T#3".
        for (int n = 2; comps.contains(key); ++n) key = c->type().name + "#" + std::to_string(n);
        comps[key] = std::move(fields);
      }
      obj["components"] = std::move(comps);
      objects.push_back(std::move(obj));
    }
  }
  d["objects"] = std::move(objects);
  json prefs = json::object();
  for (const PrefEntry& e : engine.prefs().entries()) {
    json p;
    switch (e.type()) {
      // std::get throws if the entry's type and the alternative its value holds disagree.
      case PrefType::Int: p = {{"type", "int"}, {"value", std::get<std::int32_t>(e.value)}}; break;
      case PrefType::Float: p = {{"type", "float"}, {"value", number(std::get<float>(e.value))}}; break;
      case PrefType::String: p = {{"type", "string"}, {"value", std::get<std::string>(e.value)}}; break;
    }
    prefs[e.key] = std::move(p);
  }
  d["prefs"] = std::move(prefs);
  json log = json::array();
  for (const LogLine& l : engine.log().lines()) log.push_back(l.text);
  d["log"] = std::move(log);
  json errors = json::array();
  // Error lines appear twice in the dump: in order among the whole log, and here on their own.
  for (const LogLine& l : engine.log().lines())
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  d["errors"] = std::move(errors);
  // With the replace handler, invalid UTF-8 in a name or log line becomes a replacement character;
  // the default handler would throw and lose the dump.
  return d.dump(2, ' ', false, json::error_handler_t::replace);
}

bool writeDump(Engine& engine, const std::filesystem::path& file, std::string& error) {
  // Opening truncates, so an earlier dump at this path is gone even if writing then fails.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write the dump to " + file.string();
    return false;
  }
  out << dumpJson(engine) << '\n';
  if (!out) {
    error = "writing the dump to " + file.string() + " failed";
    return false;
  }
  return true;
}

}  // namespace vl
