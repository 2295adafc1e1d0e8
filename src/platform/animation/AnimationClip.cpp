#include "platform/animation/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationJson.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

using anim_detail::DataError;
using anim_detail::fail;
using anim_detail::item;
using anim_detail::Json;
using anim_detail::member;
using anim_detail::quote;

float AnimationCurve::sample(float t) const {
  if (times.empty()) return 0.f;
  auto after = std::upper_bound(times.begin(), times.end(), t);
  if (after == times.begin()) return values.front();
  if (after == times.end()) return values.back();
  const std::size_t i = std::size_t(after - times.begin());
  if (stepped) return values[i - 1];
  const float t0 = times[i - 1], t1 = times[i];
  const float f = (t - t0) / (t1 - t0);
  return values[i - 1] + (values[i] - values[i - 1]) * f;
}

std::string AnimationTrack::describe() const {
  std::string target = path.empty() ? std::string() : path + " ";
  switch (property) {
    case AnimationProperty::LocalPosition: return target + "localPosition";
    case AnimationProperty::LocalEulerAngles: return target + "localEulerAngles";
    case AnimationProperty::LocalScale: return target + "localScale";
    case AnimationProperty::Active: return target + "active";
    case AnimationProperty::Field: break;
  }
  return target + (component ? component->name : std::string("?")) + "." + field;
}

float AnimationClip::clipTime(double t) const {
  if (t <= 0) return 0.f;
  if (!loop_) return float(std::min(t, double(length_)));
  return float(std::fmod(t, double(length_)));
}

void AnimationClip::eventsBetween(double from, double to, bool includeFrom, std::vector<AnimationEventHit>& out) const {
  if (!(to >= from)) return;
  const std::size_t start = out.size();
  const double len = length_;
  for (const AnimationEvent& e : events_) {
    const double at = e.time;
    if (!loop_) {
      if ((includeFrom ? at >= from : at > from) && at <= to) out.push_back({at, &e});
      continue;
    }
    // Passes k ≥ 0 whose occurrence at + k·len lies in the stretch; counted in
    // doubles, since a long-running loop can be far along.
    if (to < at) continue;
    const double last = std::floor((to - at) / len);
    double first = 0;
    if (from > at) {
      const double k = (from - at) / len;
      first = includeFrom ? std::ceil(k) : std::floor(k) + 1;
    }
    first = std::max(first, last - kMaxPassesPerStretch + 1);
    const int passes = last >= first ? int(last - first) + 1 : 0;
    for (int i = 0; i < passes; ++i) out.push_back({at + (first + i) * len, &e});
  }
  // At one instant, the end of a pass comes before the start of the next: the
  // event later in the clip belongs to the earlier pass.
  std::stable_sort(out.begin() + std::ptrdiff_t(start), out.end(),
                   [](const AnimationEventHit& a, const AnimationEventHit& b) {
                     if (a.time != b.time) return a.time < b.time;
                     return a.event->time > b.event->time;
                   });
}

// Reads one clip file into an AnimationClip; throws DataError at the first mistake.
struct ClipReader {
  AnimationClip& clip;

  void read(const Json& doc) {
    if (!doc.is_object())
      fail("", "the file must hold one object with \"length\", \"loop\", \"curves\" and \"events\"");
    anim_detail::requireKnownKeys(doc, {"length", "loop", "curves", "events"}, "");
    auto length = doc.find("length");
    if (length == doc.end()) fail("length", "missing; give the clip's length in seconds");
    const double len = anim_detail::number(*length, "length", "the length in seconds, above 0");
    if (!(len > 0)) fail("length", "is " + quote(*length) + ", expected a length in seconds above 0");
    clip.length_ = float(len);
    if (auto loop = doc.find("loop"); loop != doc.end()) {
      if (!loop->is_boolean()) fail("loop", "expected true or false, got " + quote(*loop));
      clip.loop_ = loop->get<bool>();
    }
    if (auto curves = doc.find("curves"); curves != doc.end()) {
      if (!curves->is_array()) fail("curves", "expected an array of curves");
      for (std::size_t i = 0; i < curves->size(); ++i) readCurve((*curves)[i], item("curves", i));
    }
    if (auto events = doc.find("events"); events != doc.end()) {
      if (!events->is_array()) fail("events", "expected an array of events");
      for (std::size_t i = 0; i < events->size(); ++i) readEvent((*events)[i], item("events", i));
      std::stable_sort(clip.events_.begin(), clip.events_.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
  }

  // What one curve entry drives: a track (found or new) and the channels it fills.
  struct Target {
    AnimationTrack shape;
    int channel = -1;  // -1: the whole value
  };

  Target readTarget(const Json& j, const std::string& where) {
    Target t;
    auto path = j.find("path");
    if (path != j.end()) {
      if (!path->is_string())
        fail(member(where, "path"), "expected a child path such as \"Cover\" or \"\", got " + quote(*path));
      t.shape.path = path->get<std::string>();
      if (t.shape.path.starts_with('/') || t.shape.path.ends_with('/'))
        fail(member(where, "path"),
             "\"" + t.shape.path + "\" must be relative to the animated object, without a leading or trailing \"/\"");
    }
    auto property = j.find("property");
    auto component = j.find("component");
    auto field = j.find("field");
    if ((property != j.end()) == (component != j.end() || field != j.end()))
      fail(where,
           "give either \"property\" (localPosition, localEulerAngles, localScale, active) or \"component\" and "
           "\"field\"");
    std::string base, channel;
    auto split = [&](const std::string& text) {
      auto dot = text.find('.');
      base = text.substr(0, dot);
      channel = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    };
    if (property != j.end()) {
      const std::string place = member(where, "property");
      split(anim_detail::name(*property, place));
      if (base == "localPosition")
        t.shape.property = AnimationProperty::LocalPosition;
      else if (base == "localEulerAngles")
        t.shape.property = AnimationProperty::LocalEulerAngles;
      else if (base == "localScale")
        t.shape.property = AnimationProperty::LocalScale;
      else if (base == "active" && channel.empty())
        t.shape.property = AnimationProperty::Active;
      else
        fail(place,
             "unknown property " + quote(*property) +
                 " (expected localPosition, localEulerAngles or localScale, optionally with .x, .y or .z, or active)");
      t.shape.kind = t.shape.property == AnimationProperty::Active ? ValueKind::Bool : ValueKind::Vec3;
      t.channel = channelIndex(channel, t.shape.kind, place);
      return t;
    }
    if (component == j.end() || field == j.end()) fail(where, "a field curve needs both \"component\" and \"field\"");
    const std::string typeName = anim_detail::name(*component, member(where, "component"));
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) fail(member(where, "component"), "no component type \"" + typeName + "\" is registered");
    const std::string place = member(where, "field");
    split(anim_detail::name(*field, place));
    const FieldInfo* f = type->field(base);
    auto animatable = [](const FieldInfo& fi) {
      return !fi.readOnly && (fi.kind == ValueKind::Float || fi.kind == ValueKind::Bool || fi.kind == ValueKind::Vec3 ||
                              fi.kind == ValueKind::Color);
    };
    if (!f || !animatable(*f)) {
      std::string list;
      for (const FieldInfo& fi : type->fields)
        if (animatable(fi)) list += (list.empty() ? "" : ", ") + fi.name;
      const std::string why = !f ? typeName + " has no field \"" + base + "\""
                              : f->readOnly
                                  ? typeName + "." + base + " is read-only working state"
                                  : typeName + "." + base + " is " + kindName(f->kind) + ", which is not animated";
      fail(place, why + " (animated fields of " + typeName + ": " + (list.empty() ? "none" : list) +
                      "; numbers, bools, colours and 3D vectors can be animated)");
    }
    t.shape.property = AnimationProperty::Field;
    t.shape.component = type;
    t.shape.field = base;
    t.shape.kind = f->kind;
    t.channel = channelIndex(channel, f->kind, place);
    return t;
  }

  static int channelIndex(const std::string& channel, ValueKind kind, const std::string& where) {
    if (channel.empty()) return -1;
    const std::string letters = kind == ValueKind::Vec3 ? "xyz" : kind == ValueKind::Color ? "rgba" : "";
    if (letters.empty()) fail(where, "a number or bool has no channel \"." + channel + "\"");
    if (channel.size() == 1)
      if (auto p = letters.find(channel[0]); p != std::string::npos) return int(p);
    std::string list;
    for (char c : letters) list += (list.empty() ? "." : ", .") + std::string(1, c);
    fail(where, "unknown channel \"." + channel + "\" (expected " + list + ")");
  }

  void readCurve(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "a curve must be an object with a target and \"keys\"");
    anim_detail::requireKnownKeys(j, {"path", "property", "component", "field", "keys", "interpolation"}, where);
    Target target = readTarget(j, where);
    const bool boolean = target.shape.kind == ValueKind::Bool;
    bool stepped = boolean;
    if (auto interp = j.find("interpolation"); interp != j.end()) {
      const std::string place = member(where, "interpolation");
      if (boolean) fail(place, "true/false curves are always stepped; leave \"interpolation\" out");
      if (*interp == "stepped")
        stepped = true;
      else if (*interp != "linear")
        fail(place, "expected \"linear\" or \"stepped\", got " + quote(*interp));
    }

    // The channels this entry fills: one, or all of a whole value.
    int dims = 1;
    if (target.channel < 0 && target.shape.kind == ValueKind::Vec3) dims = 3;
    if (target.channel < 0 && target.shape.kind == ValueKind::Color) dims = 0;  // 3 or 4, from the first key
    std::vector<AnimationCurve> curves;

    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
      fail(member(where, "keys"), "expected a non-empty array of [time, value] keys");
    for (std::size_t k = 0; k < keys->size(); ++k) {
      const Json& key = (*keys)[k];
      const std::string place = item(member(where, "keys"), k);
      if (!key.is_array() || key.size() != 2) fail(place, "expected [time, value], got " + quote(key));
      const double time = anim_detail::number(key[0], place, "a key time in seconds");
      if (time < 0 || time > clip.length_)
        fail(place, "key time " + quote(key[0]) + " lies outside the clip (0 to " +
                        anim_detail::formatNumber(clip.length_) + " s)");
      if (!curves.empty() && !(float(time) > curves[0].times.back()))
        fail(place, "key time " + quote(key[0]) + " does not come after the key before it; keys must be in time order");
      std::vector<float> values = readKeyValue(key[1], target, place);
      if (dims == 0) dims = int(values.size());
      if (int(values.size()) != dims)
        fail(place, "every key of a colour curve needs the same number of channels (the first key has " +
                        std::to_string(dims) + ")");
      if (curves.empty()) curves.resize(std::size_t(dims));
      for (int c = 0; c < dims; ++c) {
        curves[std::size_t(c)].times.push_back(float(time));
        curves[std::size_t(c)].values.push_back(values[std::size_t(c)]);
      }
    }
    for (auto& c : curves) c.stepped = stepped;

    AnimationTrack& track = trackFor(target.shape);
    const int firstChannel = std::max(target.channel, 0);
    for (int c = 0; c < dims; ++c) {
      auto& slot = track.channels[std::size_t(firstChannel + c)];
      if (slot) fail(where, track.describe() + " is animated twice; give each value one curve");
      slot = std::move(curves[std::size_t(c)]);
    }
  }

  std::vector<float> readKeyValue(const Json& v, const Target& target, const std::string& where) {
    const ValueKind kind = target.shape.kind;
    if (kind == ValueKind::Bool) {
      if (!v.is_boolean()) fail(where, "expected true or false as the value, got " + quote(v));
      return {v.get<bool>() ? 1.f : 0.f};
    }
    if (target.channel >= 0 || kind == ValueKind::Float)
      return {float(anim_detail::number(v, where, "a number as the value"))};
    const bool colour = kind == ValueKind::Color;
    const char* shape = colour ? "[r, g, b] or [r, g, b, a] in 0…1" : "[x, y, z]";
    if (!v.is_array() || (colour ? (v.size() != 3 && v.size() != 4) : v.size() != 3))
      fail(where, std::string("expected ") + shape + " as the value, got " + quote(v));
    std::vector<float> out;
    for (const Json& n : v) out.push_back(float(anim_detail::number(n, where, std::string("numbers in ") + shape)));
    return out;
  }

  AnimationTrack& trackFor(const AnimationTrack& shape) {
    for (AnimationTrack& t : clip.tracks_)
      if (t.path == shape.path && t.property == shape.property && t.component == shape.component &&
          t.field == shape.field)
        return t;
    clip.tracks_.push_back(shape);
    return clip.tracks_.back();
  }

  void readEvent(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "an event must be an object with \"time\" and \"operation\"");
    anim_detail::requireKnownKeys(j, {"time", "operation", "argument"}, where);
    AnimationEvent e;
    auto time = j.find("time");
    if (time == j.end()) fail(where, "missing \"time\" (seconds into the clip)");
    const double t = anim_detail::number(*time, member(where, "time"), "seconds into the clip");
    if (t < 0 || t > clip.length_)
      fail(member(where, "time"),
           quote(*time) + " lies outside the clip (0 to " + anim_detail::formatNumber(clip.length_) + " s)");
    e.time = float(t);
    auto op = j.find("operation");
    if (op == j.end()) fail(where, "missing \"operation\" (the name of the operation to call)");
    e.operation = anim_detail::name(*op, member(where, "operation"));
    if (auto arg = j.find("argument"); arg != j.end()) {
      if (arg->is_string())
        e.argument = arg->get<std::string>();
      else if (arg->is_boolean())
        e.argument = arg->get<bool>();
      else if (arg->is_number_integer() && arg->get<double>() >= -2147483648.0 && arg->get<double>() <= 2147483647.0)
        e.argument = int(arg->get<long long>());
      else if (arg->is_number())
        e.argument = float(anim_detail::number(*arg, member(where, "argument"), "a string, number or bool"));
      else
        fail(member(where, "argument"), "expected a string, number or bool, got " + quote(*arg));
    }
    clip.events_.push_back(std::move(e));
  }
};

AnimationClipLoad AnimationClip::parse(std::string_view text, const std::string& source) {
  Json doc;
  std::string error;
  if (!anim_detail::parseStrict(text, source, doc, error)) return {nullptr, error};
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = source;
  try {
    ClipReader{*clip}.read(doc);
  } catch (const DataError& e) {
    return {nullptr, source + ": " + (e.where.empty() ? "" : e.where + ": ") + e.what};
  }
  return {clip, {}};
}

AnimationClipLoad AnimationClip::load(const std::filesystem::path& file, const std::string& source) {
  std::string text, error;
  if (!anim_detail::readText(file, source, text, error)) return {nullptr, error};
  return parse(text, source);
}

}  // namespace vl
