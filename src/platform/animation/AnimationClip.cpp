/*
 * Builds animation clips from JSON and answers what playback asks of them. Both parse and load end
 * in ClipReader::load, which lets a ClipReader fill an empty clip: the length first, then curves
 * grouped into tracks by target, then events sorted by time. A mistake ends the reading, and the
 * caller gets a message instead of a clip. During playback clipTime turns elapsed seconds into a
 * place in the clip, sample reads a channel there and eventsBetween collects the events passed.
 * These queries rely on what the reader enforces, such as a length above 0 and rising key times.
 */
#include "platform/animation/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationJson.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

using anim_detail::fail;
using anim_detail::Json;

// With keys at 1 s and 3 s holding 10 and 20, t = 1.5 gives f = 0.25 and so 12.5, or 10 when the
// curve is stepped.
float AnimationCurve::sample(float t) const {
  if (times.empty()) return 0.f;
  // Finds the first key strictly later than t, so a t that falls exactly on a key counts as
  // belonging to that key, and a stepped curve changes at the key time itself.
  auto after = std::upper_bound(times.begin(), times.end(), t);
  if (after == times.begin()) return values.front();
  if (after == times.end()) return values.back();
  const std::size_t i = std::size_t(after - times.begin());
  if (stepped) return values[i - 1];
  const float t0 = times[i - 1], t1 = times[i];
  // The divisor is above 0 because readCurve refuses a key that is not later than the one before
  // it.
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

// For a clip of 2 s, t = 5 gives 1 when looping and 2 when not. A looping clip at exactly t = 4
// gives 0, the start of the next pass and not the end of the last.
float AnimationClip::clipTime(double t) const {
  if (t <= 0) return 0.f;
  if (!loop_) return float(std::min(t, double(length_)));
  return float(std::fmod(t, double(length_)));
}

void AnimationClip::eventsBetween(double from, double to, bool includeFrom, std::vector<AnimationEventHit>& out) const {
  // Written as a negation so that a NaN bound returns here as well as a reversed stretch.
  if (!(to >= from)) return;
  // Remembers where this call's hits begin, so the sort below leaves entries that were already in
  // out in their places. Each hit points into events_ and is good only as long as the clip lives.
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
    // Numbers the last pass whose occurrence is not after the end of the stretch. With len 2, an
    // event at 0.5 and a stretch from 1 to 5 without its start, last is floor(4.5 / 2) = 2 and
    // first becomes floor(0.25) + 1 = 1, which gives hits at 2.5 and 4.5.
    const double last = std::floor((to - at) / len);
    double first = 0;
    if (from > at) {
      const double k = (from - at) / len;
      first = includeFrom ? std::ceil(k) : std::floor(k) + 1;
    }
    // Over the limit the latest passes are kept and the earlier ones dropped: with last = 5000,
    // first is at least 4001. Capping before the subtraction below also keeps the count small
    // enough for an int.
    first = std::max(first, last - kMaxPassesPerStretch + 1);
    // last falls below first when the stretch lies between two occurrences, and then there is no
    // hit.
    const int passes = last >= first ? int(last - first) + 1 : 0;
    for (int i = 0; i < passes; ++i) out.push_back({at + (first + i) * len, &e});
  }
  // At one instant, the end of a pass comes before the start of the next: the
  // event later in the clip belongs to the earlier pass.
  std::stable_sort(out.begin() + std::ptrdiff_t(start), out.end(),
                   [](const AnimationEventHit& a, const AnimationEventHit& b) {
                     if (a.time != b.time) return a.time < b.time;
                     // In a looping clip of 2 s, events at 2 and at 0 both hit at playback second
                     // 2, and the one at 2 goes first. Events with the same clip time keep their
                     // order in events_, since the sort is stable.
                     return a.event->time > b.event->time;
                   });
}

// Reads one clip file into an AnimationClip; throws json::DataError at the first mistake.
struct ClipReader {
  AnimationClip& clip;

  static AnimationClipLoad load(const json::Document& doc, const std::string& source);

  // The length has to be stored before curves and events are read, because both check their times
  // against clip.length_. Only "length" is required; a clip without the other keys does not loop
  // and has no tracks or events.
  void read(const Json& doc) {
    if (!doc.isObject())
      fail(doc, "the file must hold one object with \"length\", \"loop\", \"curves\" and \"events\"");
    anim_detail::requireKnownKeys(doc, {"length", "loop", "curves", "events"});
    const Json* length = doc.find("length");
    if (!length) fail(doc.pathOf("length"), "missing; give the clip's length in seconds");
    const float len = anim_detail::number(*length, "the length in seconds, above 0");
    // The negated test refuses NaN too. clipTime and eventsBetween divide by the length when
    // looping, so 0 must not get through.
    if (!(len > 0)) fail(*length, "is " + length->quote() + ", expected a length in seconds above 0");
    clip.length_ = len;
    if (const Json* loop = doc.find("loop")) {
      if (!loop->isBool()) fail(*loop, json::expected("true or false", *loop));
      clip.loop_ = loop->boolean();
    }
    if (const Json* curves = doc.find("curves")) {
      if (!curves->isArray()) fail(*curves, "expected an array of curves");
      for (const Json& curve : curves->items()) readCurve(curve);
    }
    if (const Json* events = doc.find("events")) {
      if (!events->isArray()) fail(*events, "expected an array of events");
      for (const Json& event : events->items()) readEvent(event);
      std::stable_sort(clip.events_.begin(), clip.events_.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
  }

  // What one curve entry drives: a track (found or new) and the channels it fills.
  struct Target {
    // A track without curves, used by trackFor as the pattern to look up and copied into the clip
    // when no track matches.
    AnimationTrack shape;
    int channel = -1;  // -1: the whole value
  };

  // Turns the target keys of a curve entry into a track shape and a channel. "localPosition.y"
  // becomes a Vec3 shape with channel 1, and plain "localPosition" the same shape with channel -1.
  // Every way out other than a complete target goes through fail.
  Target readTarget(const Json& j) {
    Target t;
    if (const Json* path = j.find("path")) {
      if (!path->isString()) fail(*path, json::expected("a child path such as \"Cover\" or \"\"", *path));
      t.shape.path = path->text();
      if (t.shape.path.starts_with('/') || t.shape.path.ends_with('/'))
        fail(*path,
             "\"" + t.shape.path + "\" must be relative to the animated object, without a leading or trailing \"/\"");
    }
    const Json* property = j.find("property");
    const Json* component = j.find("component");
    const Json* field = j.find("field");
    // True when both forms are given or neither is. An entry with just one of "component" and
    // "field" passes this test and is refused further down.
    if (bool(property) == (component || field))
      fail(j,
           "give either \"property\" (localPosition, localEulerAngles, localScale, active) or \"component\" and "
           "\"field\"");
    std::string base, channel;
    auto split = [&](const std::string& text) {
      // Cuts at the first dot only, so "color.a.b" leaves "a.b" as the channel, which channelIndex
      // refuses.
      auto dot = text.find('.');
      base = text.substr(0, dot);
      channel = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    };
    if (property) {
      split(anim_detail::name(*property));
      if (base == "localPosition")
        t.shape.property = AnimationProperty::LocalPosition;
      else if (base == "localEulerAngles")
        t.shape.property = AnimationProperty::LocalEulerAngles;
      else if (base == "localScale")
        t.shape.property = AnimationProperty::LocalScale;
      else if (base == "active" && channel.empty())
        t.shape.property = AnimationProperty::Active;
      else
        fail(*property,
             "unknown property " + property->quote() +
                 " (expected localPosition, localEulerAngles or localScale, optionally with .x, .y or .z, or active)");
      t.shape.kind = t.shape.property == AnimationProperty::Active ? ValueKind::Bool : ValueKind::Vec3;
      t.channel = channelIndex(channel, t.shape.kind, *property);
      return t;
    }
    if (!component || !field) fail(j, "a field curve needs both \"component\" and \"field\"");
    const std::string typeName = anim_detail::name(*component);
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) fail(*component, "no component type \"" + typeName + "\" is registered");
    split(anim_detail::name(*field));
    const FieldInfo* f = type->field(base);
    // Shared by the check and by the list in the error message, so the message offers the very
    // fields the check would accept.
    auto animatable = [](const FieldInfo& fi) {
      return !fi.readOnly && (fi.kind == ValueKind::Float || fi.kind == ValueKind::Bool || fi.kind == ValueKind::Vec3 ||
                              fi.kind == ValueKind::Color);
    };
    if (!f || !animatable(*f)) {
      std::string list;
      for (const FieldInfo& fi : type->fields)
        if (animatable(fi)) list += (list.empty() ? "" : ", ") + fi.name;
      // The missing field is tested first because f is null in that case and the other two reasons
      // read through it.
      const std::string why = !f ? typeName + " has no field \"" + base + "\""
                              : f->readOnly
                                  ? typeName + "." + base + " is read-only working state"
                                  : typeName + "." + base + " is " + kindName(f->kind) + ", which is not animated";
      fail(*field, why + " (animated fields of " + typeName + ": " + (list.empty() ? "none" : list) +
                       "; numbers, bools, colours and 3D vectors can be animated)");
    }
    t.shape.property = AnimationProperty::Field;
    t.shape.component = type;
    t.shape.field = base;
    t.shape.kind = f->kind;
    t.channel = channelIndex(channel, f->kind, *field);
    return t;
  }

  // Gives the position of the channel's letter, so "z" of a vector is 2 and "a" of a colour is 3.
  // The result indexes AnimationTrack::channels directly, which is why the letters must stay in
  // that order.
  static int channelIndex(const std::string& channel, ValueKind kind, const Json& where) {
    if (channel.empty()) return -1;
    const std::string letters = kind == ValueKind::Vec3 ? "xyz" : kind == ValueKind::Color ? "rgba" : "";
    if (letters.empty()) fail(where, "a number or bool has no channel \"." + channel + "\"");
    if (channel.size() == 1)
      if (auto p = letters.find(channel[0]); p != std::string::npos) return int(p);
    std::string list;
    for (char c : letters) list += (list.empty() ? "." : ", .") + std::string(1, c);
    fail(where, "unknown channel \"." + channel + "\" (expected " + list + ")");
  }

  // Collects the keys into local curves first, one per channel, and moves them into the track only
  // after the last key has passed its checks. Vectors and colours are split up here, so sampling
  // later deals with single numbers only.
  void readCurve(const Json& j) {
    if (!j.isObject()) fail(j, "a curve must be an object with a target and \"keys\"");
    anim_detail::requireKnownKeys(j, {"path", "property", "component", "field", "keys", "interpolation"});
    Target target = readTarget(j);
    const bool boolean = target.shape.kind == ValueKind::Bool;
    bool stepped = boolean;
    if (const Json* interp = j.find("interpolation")) {
      if (boolean) fail(*interp, "true/false curves are always stepped; leave \"interpolation\" out");
      if (interp->isString() && interp->text() == "stepped")
        stepped = true;
      else if (!interp->isString() || interp->text() != "linear")
        fail(*interp, json::expected("\"linear\" or \"stepped\"", *interp));
    }

    // The channels this entry fills: one, or all of a whole value.
    int dims = 1;
    // A single channel such as "localScale.x" keeps dims at 1, since its keys hold plain numbers.
    if (target.channel < 0 && target.shape.kind == ValueKind::Vec3) dims = 3;
    if (target.channel < 0 && target.shape.kind == ValueKind::Color) dims = 0;  // 3 or 4, from the first key
    std::vector<AnimationCurve> curves;

    const Json* keys = j.find("keys");
    if (!keys || !keys->isArray() || keys->empty())
      fail(j.pathOf("keys"), "expected a non-empty array of [time, value] keys");
    for (const Json& key : keys->items()) {
      if (!key.isArray() || key.size() != 2) fail(key, json::expected("[time, value]", key));
      const float time = anim_detail::number(key[0], "a key time in seconds");
      if (time < 0 || time > clip.length_)
        fail(key, "key time " + key[0].quote() + " lies outside the clip (0 to " +
                      anim_detail::formatNumber(clip.length_) + " s)");
      // The first key has nothing to compare with, as curves is still empty. Equal times are
      // refused too, because sample divides by the gap between neighbouring keys.
      if (!curves.empty() && !(time > curves[0].times.back()))
        fail(key, "key time " + key[0].quote() + " does not come after the key before it; keys must be in time order");
      std::vector<float> values = readKeyValue(key[1], target, key);
      // The first key settles a colour's width: after [1, 0, 0] a later [1, 0, 0, 1] is refused,
      // and the track gets no alpha curve from this entry.
      if (dims == 0) dims = int(values.size());
      if (int(values.size()) != dims)
        fail(key, "every key of a colour curve needs the same number of channels (the first key has " +
                      std::to_string(dims) + ")");
      if (curves.empty()) curves.resize(std::size_t(dims));
      for (int c = 0; c < dims; ++c) {
        curves[std::size_t(c)].times.push_back(time);
        curves[std::size_t(c)].values.push_back(values[std::size_t(c)]);
      }
    }
    for (auto& c : curves) c.stepped = stepped;

    // The reference points into clip.tracks_ and would dangle if another track were added, so
    // trackFor must not be called again while it is in use.
    AnimationTrack& track = trackFor(target.shape);
    // A whole value starts at channel 0. For "localPosition.y" firstChannel is 1 and dims is 1, so
    // only slot 1 is filled.
    const int firstChannel = std::max(target.channel, 0);
    for (int c = 0; c < dims; ++c) {
      auto& slot = track.channels[std::size_t(firstChannel + c)];
      // Entries for ".x" and ".y" of one target share a track without clashing, while ".x" beside
      // the whole vector meets a filled slot 0.
      if (slot) fail(j, track.describe() + " is animated twice; give each value one curve");
      slot = std::move(curves[std::size_t(c)]);
    }
  }

  // The value of a key, reported at the key ([time, value]).
  std::vector<float> readKeyValue(const Json& v, const Target& target, const Json& key) {
    const ValueKind kind = target.shape.kind;
    if (kind == ValueKind::Bool) {
      if (!v.isBool()) fail(key, json::expected("true or false as the value", v));
      return {v.boolean() ? 1.f : 0.f};
    }
    if (target.channel >= 0 || kind == ValueKind::Float) return {numberIn(v, "a number as the value", key)};
    const bool colour = kind == ValueKind::Color;
    const char* shape = colour ? "[r, g, b] or [r, g, b, a] in 0…1" : "[x, y, z]";
    if (!v.isArray() || (colour ? (v.size() != 3 && v.size() != 4) : v.size() != 3))
      fail(key, json::expected(std::string(shape) + " as the value", v));
    std::vector<float> out;
    for (const Json& n : v.items()) out.push_back(numberIn(n, std::string("numbers in ") + shape, key));
    return out;
  }

  static float numberIn(const Json& v, const std::string& what, const Json& key) {
    float out;
    std::string needed;
    // A value that is a number but still refused is reported with the text readFloat supplies,
    // anything else with the caller's description.
    if (!json::readFloat(v, out, needed)) fail(key, json::expected(v.isNumber() ? needed : what, v));
    return out;
  }

  // The kind is left out of the comparison because the property, or the component and field,
  // already decide it. Component types are compared by the registry's pointer.
  AnimationTrack& trackFor(const AnimationTrack& shape) {
    for (AnimationTrack& t : clip.tracks_)
      if (t.path == shape.path && t.property == shape.property && t.component == shape.component &&
          t.field == shape.field)
        return t;
    clip.tracks_.push_back(shape);
    return clip.tracks_.back();
  }

  void readEvent(const Json& j) {
    if (!j.isObject()) fail(j, "an event must be an object with \"time\" and \"operation\"");
    anim_detail::requireKnownKeys(j, {"time", "operation", "argument"});
    AnimationEvent e;
    const Json* time = j.find("time");
    if (!time) fail(j, "missing \"time\" (seconds into the clip)");
    const float t = anim_detail::number(*time, "seconds into the clip");
    if (t < 0 || t > clip.length_)
      fail(*time, time->quote() + " lies outside the clip (0 to " + anim_detail::formatNumber(clip.length_) + " s)");
    e.time = t;
    const Json* op = j.find("operation");
    if (!op) fail(j, "missing \"operation\" (the name of the operation to call)");
    // The name is not looked up here, so an operation that no component has does not stop the clip
    // from loading.
    e.operation = anim_detail::name(*op);
    // The JSON type picks the stored type: 3 is kept as a whole number and 2.5 as a float. Whole
    // numbers are tested first, since the general number test would take them as well. Without the
    // key the argument keeps its default value.
    if (const Json* arg = j.find("argument")) {
      if (arg->isString())
        e.argument = arg->text();
      else if (arg->isBool())
        e.argument = arg->boolean();
      else if (arg->isInteger())
        e.argument = anim_detail::wholeNumber(*arg);
      else if (arg->isNumber())
        e.argument = anim_detail::number(*arg, "a string, number or bool");
      else
        fail(*arg, json::expected("a string, number or bool", *arg));
    }
    clip.events_.push_back(std::move(e));
  }
};

// The clip is handed out only when readDocument returns no message, so a half-filled clip is
// dropped here and never reaches a caller.
AnimationClipLoad ClipReader::load(const json::Document& doc, const std::string& source) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = source;
  std::string error = anim_detail::readDocument(doc, source, [&](const Json& top) { ClipReader{*clip}.read(top); });
  if (!error.empty()) return {nullptr, error};
  return {clip, {}};
}

AnimationClipLoad AnimationClip::parse(std::string_view text, const std::string& source) {
  return ClipReader::load(json::parse(text, source), source);
}

AnimationClipLoad AnimationClip::load(const std::filesystem::path& file, const std::string& source) {
  return ClipReader::load(json::readFile(file, source), source);
}

}  // namespace vl
