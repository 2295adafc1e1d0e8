/*
 * Loads mixer files into a flat list of groups and answers gain and pitch queries from precomputed
 * tables. The reader walks the JSON tree depth first, then binds the parameters to group indexes,
 * and the first mistake ends the load with a message and no mixer. Both loading and setting a
 * parameter finish with a recompute, which multiplies the groups' own values down the tree. That
 * single pass depends on a parent being stored ahead of its children.
 */
#include "platform/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/check.hpp"
#include "platform/json/Json.hpp"

namespace vl {

namespace {

using Json = json::Value;
using json::fail;
using json::requireKnownKeys;

// Reads an optional number: a missing key gives the fallback, while a wrong type or a value
// outside lo to hi, both ends allowed, ends the load through fail().
float readNumber(const Json& object, const char* key, float fallback, float lo, float hi, const char* unit) {
  const Json* v = object.find(key);
  if (!v) return fallback;
  float out;
  std::string needed;
  if (!json::readFloat(*v, out, needed)) fail(*v, json::expected(std::string(needed) + " (" + unit + ")", *v));
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // as well.
  if (!(out >= lo && out <= hi)) {
    std::ostringstream msg;
    msg << "is " << v->text() << ", expected " << lo << " to " << hi << " (" << unit << ")";
    fail(*v, msg.str());
  }
  return out;
}

std::string readName(const Json& object) {
  const Json* v = object.find("name");
  // A missing name is reported at the path where it belongs, a wrong one at its own path.
  if (!v || !v->isString() || v->text().empty())
    fail(v ? v->path() : object.pathOf("name"), "\"name\" must be a non-empty string");
  return v->text();
}

// Appends the group and then, recursively, its children. Master with children Music and Sounds,
// where Music holds Drums, is stored as Master 0, Music 1, Drums 2, Sounds 3, with parents -1, 0,
// 1 and 0.
void readGroup(const Json& node, int parent, std::vector<AudioMixerGroupData>& groups) {
  if (!node.isObject()) fail(node, "a group must be an object with a \"name\"");
  AudioMixerGroupData g;
  g.name = readName(node);
  requireKnownKeys(node, {"name", "volume", "pitch", "children"});
  for (const auto& other : groups)
    if (other.name == g.name)
      fail(node, "group \"" + g.name + "\": the name is used by another group; group names must be unique");
  g.parent = parent;
  g.volumeDb = readNumber(node, "volume", 0.f, AudioMixer::kSilenceDb, AudioMixer::kMaxDb, "decibels");
  g.pitch = readNumber(node, "pitch", 1.f, 0.f, AudioMixer::kMaxPitch, "pitch factor, 1 = unchanged");
  // Taken before the push, this is the index the group is about to get. Children refer to it by
  // index because the vector may move its elements as it grows.
  const int self = int(groups.size());
  groups.push_back(std::move(g));

  const Json* children = node.find("children");
  if (!children) return;
  if (!children->isArray()) fail(*children, "\"children\" must be an array of groups");
  for (const Json& child : children->items()) readGroup(child, self, groups);
}

// Resolves the group name to an index, so all groups must have been read into the mixer before
// this is called.
AudioMixerParameter readParameter(const Json& node, const AudioMixer& mixer) {
  if (!node.isObject()) fail(node, "a parameter must be an object with \"name\", \"group\", \"drives\"");
  AudioMixerParameter p;
  p.name = readName(node);
  const std::string here = "parameter \"" + p.name + "\"";
  requireKnownKeys(node, {"name", "group", "drives"});

  const Json* group = node.find("group");
  if (!group || !group->isString()) fail(node.pathOf("group"), here + ": \"group\" must name a group");
  p.group = mixer.findGroup(group->text());
  if (p.group < 0) fail(*group, here + ": there is no group \"" + group->text() + "\"");

  const Json* drives = node.find("drives");
  // A missing or non-string value becomes an empty text, which matches neither choice below and so
  // ends in the same error.
  const std::string what = drives && drives->isString() ? drives->text() : "";
  if (what == "volume")
    p.target = AudioMixerTarget::Volume;
  else if (what == "pitch")
    p.target = AudioMixerTarget::Pitch;
  else
    fail(node.pathOf("drives"), here + ": \"drives\" must be \"volume\" or \"pitch\"");
  return p;
}

}  // namespace

// Reads a mixer file; throws json::DataError at the first mistake.
struct MixerReader {
  static AudioMixerLoad load(const json::Document& doc, const std::string& source) {
    if (!doc) return {nullptr, doc.errors.front()};
    auto mixer = std::make_shared<AudioMixer>();
    try {
      read(*doc.root, *mixer);
    } catch (const json::DataError& e) {
      return {nullptr, json::message(source, e.where, e.what)};
    }
    // Fills the gain and pitch tables; until this has run they are empty and effectiveGain() and
    // effectivePitch() have nothing to read.
    mixer->recompute();
    return {mixer, {}};
  }

  static void read(const Json& doc, AudioMixer& mixer) {
    if (!doc.isObject()) fail(doc, "the file must hold one object with \"name\", \"root\" and \"parameters\"");
    requireKnownKeys(doc, {"name", "root", "parameters"});
    mixer.name_ = readName(doc);
    const Json* root = doc.find("root");
    if (!root) fail(doc.pathOf("root"), "\"root\" is missing; it holds the master group and its children");
    // Must precede the parameters, which look their groups up by name.
    readGroup(*root, -1, mixer.groups_);

    if (const Json* params = doc.find("parameters")) {
      if (!params->isArray()) fail(*params, "\"parameters\" must be an array");
      for (const Json& node : params->items()) {
        AudioMixerParameter p = readParameter(node, mixer);
        if (mixer.findParameter(p.name)) fail(node, "parameter \"" + p.name + "\": exposed twice");
        mixer.parameters_.push_back(std::move(p));
      }
    }
  }
};

AudioMixerLoad AudioMixer::parse(std::string_view text, const std::string& source) {
  return MixerReader::load(json::parse(text, source), source);
}

AudioMixerLoad AudioMixer::load(const std::filesystem::path& file, const std::string& source) {
  return MixerReader::load(json::readFile(file, source), source);
}

int AudioMixer::findGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return int(i);
  return -1;
}

const AudioMixerGroupData& AudioMixer::group(int index) const {
  VL_CHECK(index >= 0 && index < groupCount(), "AudioMixer::group: index out of range");
  return groups_[std::size_t(index)];
}

float AudioMixer::effectiveGain(int index) const {
  // The -1 that findGroup() returns for an unknown name does not pass this check, so callers have
  // to test for it first.
  VL_CHECK(index >= 0 && index < groupCount(), "AudioMixer::effectiveGain: index out of range");
  return gain_[std::size_t(index)];
}

float AudioMixer::effectivePitch(int index) const {
  VL_CHECK(index >= 0 && index < groupCount(), "AudioMixer::effectivePitch: index out of range");
  return pitch_[std::size_t(index)];
}

bool AudioMixer::setFloat(std::string_view name, float value) {
  const AudioMixerParameter* p = findParameter(name);
  // NaN would pass through the clamp and, by multiplication, reach every group below this one.
  if (!p || !std::isfinite(value)) return false;
  AudioMixerGroupData& g = groups_[std::size_t(p->group)];
  // An out-of-range value is stored at the limit: setting 30 dB keeps 20, and getFloat() then
  // returns 20.
  if (p->target == AudioMixerTarget::Volume)
    g.volumeDb = std::clamp(value, kSilenceDb, kMaxDb);
  else
    g.pitch = std::clamp(value, 0.f, kMaxPitch);
  recompute();
  return true;
}

// Returns the group's own setting, without the share its parents add in effectiveGain() or
// effectivePitch().
std::optional<float> AudioMixer::getFloat(std::string_view name) const {
  const AudioMixerParameter* p = findParameter(name);
  if (!p) return std::nullopt;
  const AudioMixerGroupData& g = groups_[std::size_t(p->group)];
  return p->target == AudioMixerTarget::Volume ? g.volumeDb : g.pitch;
}

const AudioMixerParameter* AudioMixer::findParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// Rebuilds both tables from the groups' own values. It must run after any change to a volume or
// pitch, or the effective values stay stale.
void AudioMixer::recompute() {
  gain_.resize(groups_.size());
  pitch_.resize(groups_.size());
  // Parents come before their children, so one pass down the list suffices.
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const AudioMixerGroupData& g = groups_[i];
    // 20 dB gives a factor of 10, 0 dB gives 1 and -20 dB gives 0.1. At -80 dB the formula would
    // still give 0.0001, so silence is set to exactly 0, which also silences all groups below.
    const float own = g.volumeDb <= kSilenceDb ? 0.f : std::pow(10.f, g.volumeDb / 20.f);
    const float parentGain = g.parent < 0 ? 1.f : gain_[std::size_t(g.parent)];
    const float parentPitch = g.parent < 0 ? 1.f : pitch_[std::size_t(g.parent)];
    gain_[i] = parentGain * own;
    pitch_[i] = parentPitch * g.pitch;
  }
}

// A null mixer and an unknown name both give an empty group, which plays at gain 1 and pitch 1.
AudioMixerGroup AudioMixerGroup::find(const std::shared_ptr<AudioMixer>& mixer, std::string_view name) {
  if (!mixer) return {};
  const int index = mixer->findGroup(name);
  if (index < 0) return {};
  return {mixer, index};
}

}  // namespace vl
