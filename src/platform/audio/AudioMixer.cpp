#include "platform/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonNesting.hpp"
#include "platform/core/check.hpp"

namespace vl {

namespace {

using Json = nlohmann::json;

// The JSON parser recurses on nesting; a mixer needs a handful of levels, so
// anything deeper is refused before it reaches the parser.
constexpr int kMaxNesting = 64;

struct MixerError {
  std::string text;
};

// The parser's messages start with an internal tag ("[json.exception.parse_error.101] ")
// that means nothing to whoever fixes the file.
std::string parserMessage(const Json::exception& e) {
  std::string_view text = e.what();
  if (text.starts_with('[')) {
    if (auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

void requireKnownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    throw MixerError{where + ": unknown key \"" + key + "\" (expected " + list + ")"};
  }
}

float readNumber(const Json& object, const char* key, float fallback, float lo, float hi, const std::string& where,
                 const char* unit) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw MixerError{where + ": \"" + key + "\" must be a number (" + unit + ")"};
  const double v = it->get<double>();
  if (!(v >= lo && v <= hi)) {
    std::ostringstream msg;
    msg << where << ": \"" << key << "\" is " << v << ", expected " << lo << " to " << hi << " (" << unit << ")";
    throw MixerError{msg.str()};
  }
  return float(v);
}

std::string readName(const Json& object, const std::string& where) {
  auto it = object.find("name");
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    throw MixerError{where + ": \"name\" must be a non-empty string"};
  return it->get<std::string>();
}

void readGroup(const Json& node, int parent, std::vector<AudioMixerGroupData>& groups, const std::string& where) {
  if (!node.is_object()) throw MixerError{where + ": a group must be an object with a \"name\""};
  AudioMixerGroupData g;
  g.name = readName(node, where);
  const std::string here = "group \"" + g.name + "\"";
  requireKnownKeys(node, {"name", "volume", "pitch", "children"}, here);
  for (const auto& other : groups)
    if (other.name == g.name)
      throw MixerError{here + ": the name is used by another group; group names must be unique"};
  g.parent = parent;
  g.volumeDb = readNumber(node, "volume", 0.f, AudioMixer::kSilenceDb, AudioMixer::kMaxDb, here, "decibels");
  g.pitch = readNumber(node, "pitch", 1.f, 0.f, AudioMixer::kMaxPitch, here, "pitch factor, 1 = unchanged");
  const int self = int(groups.size());
  groups.push_back(std::move(g));

  auto children = node.find("children");
  if (children == node.end()) return;
  if (!children->is_array()) throw MixerError{here + ": \"children\" must be an array of groups"};
  for (const Json& child : *children) readGroup(child, self, groups, here);
}

AudioMixerParameter readParameter(const Json& node, const AudioMixer& mixer, const std::string& where) {
  if (!node.is_object())
    throw MixerError{where + ": a parameter must be an object with \"name\", \"group\", \"drives\""};
  AudioMixerParameter p;
  p.name = readName(node, where);
  const std::string here = "parameter \"" + p.name + "\"";
  requireKnownKeys(node, {"name", "group", "drives"}, here);

  auto group = node.find("group");
  if (group == node.end() || !group->is_string()) throw MixerError{here + ": \"group\" must name a group"};
  p.group = mixer.findGroup(group->get_ref<const std::string&>());
  if (p.group < 0) throw MixerError{here + ": there is no group \"" + group->get<std::string>() + "\""};

  auto drives = node.find("drives");
  const std::string what = drives != node.end() && drives->is_string() ? drives->get<std::string>() : "";
  if (what == "volume")
    p.target = AudioMixerTarget::Volume;
  else if (what == "pitch")
    p.target = AudioMixerTarget::Pitch;
  else
    throw MixerError{here + ": \"drives\" must be \"volume\" or \"pitch\""};
  return p;
}

}  // namespace

AudioMixerLoad AudioMixer::parse(std::string_view text, std::string_view source) {
  const std::string prefix = std::string(source) + ": ";
  if (!jsonNestingWithin(text, kMaxNesting))
    return {nullptr, prefix + "nested more than " + std::to_string(kMaxNesting) + " levels deep"};

  Json doc;
  try {
    doc = Json::parse(std::string(text));
  } catch (const Json::exception& e) {
    return {nullptr, prefix + parserMessage(e)};
  }

  auto mixer = std::make_shared<AudioMixer>();
  try {
    if (!doc.is_object()) throw MixerError{"the file must hold one object with \"name\", \"root\" and \"parameters\""};
    requireKnownKeys(doc, {"name", "root", "parameters"}, "mixer");
    mixer->name_ = readName(doc, "mixer");
    auto root = doc.find("root");
    if (root == doc.end()) throw MixerError{"mixer: \"root\" is missing; it holds the master group and its children"};
    readGroup(*root, -1, mixer->groups_, "root");

    if (auto params = doc.find("parameters"); params != doc.end()) {
      if (!params->is_array()) throw MixerError{"mixer: \"parameters\" must be an array"};
      for (const Json& node : *params) {
        AudioMixerParameter p = readParameter(node, *mixer, "parameters");
        if (mixer->findParameter(p.name)) throw MixerError{"parameter \"" + p.name + "\": exposed twice"};
        mixer->parameters_.push_back(std::move(p));
      }
    }
  } catch (const MixerError& e) {
    return {nullptr, prefix + e.text};
  } catch (const Json::exception& e) {
    return {nullptr, prefix + parserMessage(e)};
  }
  mixer->recompute();
  return {mixer, {}};
}

AudioMixerLoad AudioMixer::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {nullptr, file.string() + ": cannot be opened"};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {nullptr, file.string() + ": cannot be read"};
  return parse(text, file.string());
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
  VL_CHECK(index >= 0 && index < groupCount(), "AudioMixer::effectiveGain: index out of range");
  return gain_[std::size_t(index)];
}

float AudioMixer::effectivePitch(int index) const {
  VL_CHECK(index >= 0 && index < groupCount(), "AudioMixer::effectivePitch: index out of range");
  return pitch_[std::size_t(index)];
}

bool AudioMixer::setFloat(std::string_view name, float value) {
  const AudioMixerParameter* p = findParameter(name);
  if (!p || !std::isfinite(value)) return false;
  AudioMixerGroupData& g = groups_[std::size_t(p->group)];
  if (p->target == AudioMixerTarget::Volume)
    g.volumeDb = std::clamp(value, kSilenceDb, kMaxDb);
  else
    g.pitch = std::clamp(value, 0.f, kMaxPitch);
  recompute();
  return true;
}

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

void AudioMixer::recompute() {
  gain_.resize(groups_.size());
  pitch_.resize(groups_.size());
  // Parents come before their children, so one pass down the list suffices.
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const AudioMixerGroupData& g = groups_[i];
    const float own = g.volumeDb <= kSilenceDb ? 0.f : std::pow(10.f, g.volumeDb / 20.f);
    const float parentGain = g.parent < 0 ? 1.f : gain_[std::size_t(g.parent)];
    const float parentPitch = g.parent < 0 ? 1.f : pitch_[std::size_t(g.parent)];
    gain_[i] = parentGain * own;
    pitch_[i] = parentPitch * g.pitch;
  }
}

AudioMixerGroup AudioMixerGroup::find(const std::shared_ptr<AudioMixer>& mixer, std::string_view name) {
  if (!mixer) return {};
  const int index = mixer->findGroup(name);
  if (index < 0) return {};
  return {mixer, index};
}

}  // namespace vl
