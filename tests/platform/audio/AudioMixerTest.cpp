/*
 * Checks how a mixer asset turns from JSON into a tree of groups whose gain and pitch multiply
 * from the root down, and how exposed parameters change them at run time. Tests that need the
 * small tree parse it afresh, so a value set in one cannot reach another. They look up group
 * handles and read gain or pitch through them after setFloat, which shows that a change is seen
 * without a new lookup. Broken JSON goes through the same parser and must come back as a message,
 * and the last test pins the parameters of the game's own asset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioMixer.hpp"

namespace vl {
namespace {

// Footsteps sits two levels below the root with a volume and a pitch of its own, so its results
// show a product over several levels. UI_sounds has no parameter on purpose of the refusal test,
// which asks for one by that name.
constexpr const char* kMixer = R"({
  "name": "Test",
  "root": {"name": "Master", "children": [
    {"name": "Music", "volume": -6},
    {"name": "Sounds", "children": [{"name": "Footsteps", "volume": -20, "pitch": 0.5}]},
    {"name": "UI_sounds"}
  ]},
  "parameters": [
    {"name": "MasterVolume", "group": "Master", "drives": "volume"},
    {"name": "MusicVolume", "group": "Music", "drives": "volume"},
    {"name": "SoundsVolume", "group": "Sounds", "drives": "volume"},
    {"name": "SoundsPitch", "group": "Sounds", "drives": "pitch"}
  ]
})";

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. A
// failed parse is therefore recorded, but the calling test goes on.
std::shared_ptr<AudioMixer> parsed() {
  AudioMixerLoad load = AudioMixer::parse(kMixer, "test.json");
  EXPECT_TRUE(load) << load.error;
  return load.mixer;
}

// The inverse of gain = 10^(dB/20): a gain of 0.501187 gives about -6. A gain of 0 gives minus
// infinity, so the silent cases compare gains instead.
float db(float gain) { return 20.f * std::log10(gain); }

TEST(AudioMixer, GainIsTheProductOfDecibelsDownTheTree) {
  auto m = parsed();
  const AudioMixerGroup footsteps = AudioMixerGroup::find(m, "Footsteps");
  const AudioMixerGroup music = AudioMixerGroup::find(m, "Music");
  ASSERT_TRUE(footsteps);
  EXPECT_NEAR(db(music.gain()), -6.f, 1e-4f);
  // Sounds and Master add 0 dB, which leaves the group's own -20 dB: 10^(-20/20) = 0.1.
  EXPECT_NEAR(footsteps.gain(), 0.1f, 1e-6f);

  struct Case {
    float master;
    float sounds;
    float footstepsGain;
    float musicGain;
  };
  // In the second row -6.0206 dB is a factor of 0.5 and -20 dB one of 0.1. Footsteps gets 0.5 ×
  // 0.1 × its own 0.1 = 0.005, and Music, outside Sounds, gets 0.5 × 0.501187 = 0.250594.
  const Case cases[] = {
      {0.f, 0.f, 0.1f, 0.501187f},
      {-6.0206f, -20.f, 0.005f, 0.250594f},
      {0.f, -80.f, 0.f, 0.501187f},       // −80 dB is silence, not 10^-4
      {-80.f, 0.f, 0.f, 0.f},             // silence at the root silences everything
      {0.f, -100.f, 0.f, 0.501187f},      // below the range counts as −80
      {10.f, 0.f, 0.316228f, 1.584893f},  // boosts are allowed up to +20 dB
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m->setFloat("MasterVolume", c.master));
    // A value below the range is still accepted: the -100 row must return true here, unlike the
    // NAN and INFINITY writes further down.
    ASSERT_TRUE(m->setFloat("SoundsVolume", c.sounds));
    EXPECT_NEAR(footsteps.gain(), c.footstepsGain, 1e-5f) << c.master << " dB, " << c.sounds << " dB";
    EXPECT_NEAR(music.gain(), c.musicGain, 1e-5f) << c.master << " dB, " << c.sounds << " dB";
  }
  EXPECT_EQ(m->getFloat("SoundsVolume"), 0.f);
  // The clamp is applied to the stored value and not just to the gain, so reading it back gives
  // -80 rather than -100.
  ASSERT_TRUE(m->setFloat("SoundsVolume", -100.f));
  EXPECT_EQ(m->getFloat("SoundsVolume"), AudioMixer::kSilenceDb);
}

TEST(AudioMixer, PitchIsTheProductOfFactorsDownTheTree) {
  auto m = parsed();
  ASSERT_TRUE(m->setFloat("SoundsPitch", 0.7f));
  EXPECT_FLOAT_EQ(AudioMixerGroup::find(m, "Sounds").pitch(), 0.7f);
  // The group's own 0.5 times the 0.7 of Sounds gives 0.35, while Music lies on another branch and
  // stays at 1.
  EXPECT_FLOAT_EQ(AudioMixerGroup::find(m, "Footsteps").pitch(), 0.35f);
  EXPECT_FLOAT_EQ(AudioMixerGroup::find(m, "Music").pitch(), 1.f);
  EXPECT_EQ(m->getFloat("SoundsPitch"), 0.7f);
  ASSERT_TRUE(m->setFloat("SoundsPitch", 1.f));
  EXPECT_FLOAT_EQ(AudioMixerGroup::find(m, "Footsteps").pitch(), 0.5f);
}

TEST(AudioMixer, UnknownNamesAndNonNumbersAreRefused) {
  auto m = parsed();
  EXPECT_FALSE(m->setFloat("UI_soundsVolume", 0.f));  // the group exists, the parameter does not
  EXPECT_FALSE(m->getFloat("UI_soundsVolume"));
  EXPECT_FALSE(m->setFloat("MasterVolume", NAN));
  EXPECT_FALSE(m->setFloat("MasterVolume", INFINITY));
  // Both refused writes must leave the old value in place.
  EXPECT_EQ(m->getFloat("MasterVolume"), 0.f);

  EXPECT_FALSE(AudioMixerGroup::find(m, "Nope"));
  const AudioMixerGroup none;  // no group: straight to the output
  EXPECT_EQ(none.gain(), 1.f);
  EXPECT_EQ(none.pitch(), 1.f);
}

TEST(AudioMixer, BadAssetsGiveMessagesThatSayWhatIsWrong) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // Positions count from 1. In the first row column 42 is the closing brace after the stray comma;
  // in the last row the 129th bracket is the first one past the depth limit of 128.
  const Case cases[] = {
      {R"({"name": "M", "root": {"name": "Master"},})", ":1:42: JSON syntax error"},
      {R"([1, 2])", "one object"},
      {R"({"name": "M"})", "\"root\" is missing"},
      {R"({"name": "M", "root": {"name": "Master", "volum": -3}})", "root: unknown key \"volum\""},
      {R"({"name": "M", "root": {"name": "Master", "volume": "loud"}})",
       "root.volume: expected a number (decibels), got \"loud\""},
      {R"({"name": "M", "root": {"name": "Master", "volume": -90}})",
       "root.volume: is -90, expected -80 to 20 (decibels)"},
      {R"({"name": "M", "root": {"name": "Master", "pitch": -1}})", "root.pitch: is -1, expected 0 to 10"},
      {R"({"name": "M", "root": {"name": "Master", "children": [{"name": "Master"}]}})", "group names must be unique"},
      {R"({"name": "M", "root": {"name": "Master", "children": [{}]}})", "\"name\" must be a non-empty string"},
      {R"({"name": "M", "root": {"name": "Master"}, "parameters": [{"name": "P", "group": "Music", "drives": "volume"}]})",
       "parameter \"P\": there is no group \"Music\""},
      {R"({"name": "M", "root": {"name": "Master"}, "parameters": [{"name": "P", "group": "Master", "drives": "speed"}]})",
       "\"drives\" must be \"volume\" or \"pitch\""},
      {R"({"name": "M", "root": {"name": "Master"}, "parameters": [
         {"name": "P", "group": "Master", "drives": "volume"}, {"name": "P", "group": "Master", "drives": "pitch"}]})",
       "parameter \"P\": exposed twice"},
      {std::string(200, '[') + std::string(200, ']'), ":1:129: JSON nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    AudioMixerLoad load = AudioMixer::parse(c.json, "levels/Mixer.json");
    EXPECT_FALSE(load) << c.json;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the message starts with the asset name.
    EXPECT_EQ(load.error.rfind("levels/Mixer.json:", 0), 0u) << load.error;
    EXPECT_NE(load.error.find(c.expected), std::string::npos) << load.error;
  }
  // The first argument is the path to read and the second the name used in messages, so the disk
  // path does not show up in the error.
  AudioMixerLoad missing = AudioMixer::load("/nonexistent/Mixer.json", "levels/Mixer.json");
  EXPECT_EQ(missing.error, "levels/Mixer.json: cannot read the file");
}

TEST(AudioMixer, GameMixerAssetExposesTheGameParameters) {
  AudioMixerLoad load = AudioMixer::load(std::string(VL_TEST_ASSETS) + "/audio/Mixer.json", "assets/audio/Mixer.json");
  ASSERT_TRUE(load) << load.error;
  const AudioMixer& m = *load.mixer;
  // Index 0 is the root; the parent check at the end of this test relies on it.
  EXPECT_EQ(m.group(0).name, "Master");
  struct Case {
    const char* parameter;
    const char* group;
    AudioMixerTarget target;
  };
  const Case cases[] = {
      {"MasterVolume", "Master", AudioMixerTarget::Volume}, {"MusicVolume", "Music", AudioMixerTarget::Volume},
      {"SoundsVolume", "Sounds", AudioMixerTarget::Volume}, {"UI_soundsVolume", "UI_sounds", AudioMixerTarget::Volume},
      {"SoundsPitch", "Sounds", AudioMixerTarget::Pitch},
  };
  // Comparing the sizes makes a parameter added to the asset fail here until it has a row in the
  // table.
  ASSERT_EQ(m.parameters().size(), std::size(cases));
  for (const Case& c : cases) {
    auto it = std::find_if(m.parameters().begin(), m.parameters().end(),
                           [&](const AudioMixerParameter& p) { return p.name == c.parameter; });
    // This has to be an ASSERT, because the iterator is dereferenced right after it.
    ASSERT_NE(it, m.parameters().end()) << c.parameter;
    EXPECT_EQ(m.group(it->group).name, c.group);
    EXPECT_EQ(it->target, c.target);
  }
  // The four channels hang directly under Master, so the master volume scales them all.
  for (const char* group : {"Music", "Sounds", "UI_sounds"}) EXPECT_EQ(m.group(m.findGroup(group)).parent, 0) << group;
}

}  // namespace
}  // namespace vl
