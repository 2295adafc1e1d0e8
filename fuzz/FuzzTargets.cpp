#include "FuzzTargets.hpp"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Runner.hpp"
#include "levelflow/PrefKeys.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/check.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputCodes.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/Template.hpp"
#include "replays/ReplayFile.hpp"

namespace vl::fuzz {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A new folder in memory when the machine has one (/dev/shm), so that the
// preference store's flushes cost nothing, else in the temp folder.
fs::path scratchFolder(const char* prefix) {
  std::error_code ec;
  const fs::path parent = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                            : fs::temp_directory_path();
  // A fuzzer killed for a slow input cannot clean up: the folders of
  // processes that are gone go first. Each name carries its process id.
  const std::string mine = std::string(prefix) + "-";
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(mine)) continue;
    const long pid = std::strtol(name.c_str() + mine.size(), nullptr, 10);
    if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
  }
  std::string pattern = (parent / (mine + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
  return pattern;
}

// The game's files of one kind: every file under assets/<folder> whose name
// ends with the suffix.
std::vector<Seed> assetSeeds(const char* folder, const char* suffix, const char* except = "") {
  std::vector<Seed> seeds;
  for (const auto& entry : fs::directory_iterator(fs::path(VL_FUZZ_ASSETS) / folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(suffix) && name != except) seeds.push_back({name, readFile(entry.path())});
  }
  std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
  return seeds;
}

// A state machine with one state that plays the clip under test.
std::string clipController(const std::string& clip) {
  return nlohmann::json{{"states", {{{"name", "Play"}, {"clip", clip}}}}}.dump();
}

// The level templates are placed in: ground and a start.
constexpr const char* kTemplateLevel = R"({"objects": [
  {"template": "templates/Ground.json"},
  {"name": "Start", "tag": "StartPosition", "position": [0, 1, 0]}
]})";

// A level that plays a state machine on the player rig's model and on a
// swinging object that carries a light, a crate and a trap.
std::string animatedScene(const std::string& controller) {
  const nlohmann::json animator = {{"Animator", {{"controller", controller}}}};
  const nlohmann::json scene = {
      {"objects",
       {{{"template", "templates/Ground.json"}},
        {{"name", "Start"}, {"tag", "StartPosition"}, {"position", {0, 1, 0}}},
        {{"template", "templates/PlayerRig.json"}, {"overrides", {{"Player/Model", animator}}}},
        {{"name", "Swing"},
         {"position", {0, 2, 3}},
         {"components", {{"Animator", {{"controller", controller}}}, {"Light", nlohmann::json::object()}}},
         {"children",
          {{{"name", "Arm"},
            {"template", "templates/Crate.json"},
            {"children", {{{"name", "Hand"}, {"template", "templates/Trap.json"}}}}}}}}}}};
  return scene.dump(2);
}

// A failed check is a fault the fuzzers report, but for those named in
// VL_FUZZ_KNOWN (messages separated by ";"): faults already known and being
// mended, which a long run can then look past. Inside a component's call the
// engine catches a failed check and switches that component off; the game
// goes on, but scene data that reaches a check there is a fault all the same
// (a value without its range, a case the component does not guard), so the
// fuzzers report those too. A reference the scene does not set costs the
// component that uses it, as designed, and is no fault.
bool refusedCheck(std::string_view message) {
  static const std::vector<std::string> known = [] {
    std::vector<std::string> list;
    std::string all = getenv("VL_FUZZ_KNOWN") ? getenv("VL_FUZZ_KNOWN") : "";
    for (std::size_t at = 0; at <= all.size();) {
      const std::size_t end = std::min(all.find(';', at), all.size());
      if (end > at) list.push_back(all.substr(at, end - at));
      at = end + 1;
    }
    return list;
  }();
  const auto it = std::find(known.begin(), known.end(), message);
  if (it == known.end()) return false;
  // Said once for each, so that a run tells which known faults it met.
  static std::set<std::string> met;
  if (met.insert(*it).second) std::fprintf(stderr, "VL_FUZZ_KNOWN: looked past \"%s\"\n", it->c_str());
  return true;
}

// Runs part of a target; false when a check refused the input.
template <class Run>
bool unlessRefused(Run&& run) {
  CheckHandler old = setCheckHandler([](const char* file, int line, const std::string& message) {
    if (refusedCheck(message)) return;  // checkFailed throws it on
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message.c_str());
    std::abort();
  });
  bool ran = true;
  try {
    run();
  } catch (const std::logic_error& e) {
    if (!refusedCheck(e.what())) throw;
    ran = false;
  }
  setCheckHandler(std::move(old));
  return ran;
}

// One engine for the whole run, as the headless game makes it, over a copy of
// the game's assets into which the targets write the file under test.
class World {
 public:
  static World& get() {
    static World world;
    return world;
  }

  Engine& engine() { return *engine_; }
  const fs::path& root() const { return root_; }
  void write(const std::string& relative, std::string_view bytes) { writeFile(root_ / relative, bytes); }

  // A path for the file under test that no earlier input had: the assets
  // loaded before stay cached, and only the new file is read. The cache is
  // dropped now and then, and the files go when the input ends.
  std::string fresh(const std::string& stem, const std::string& suffix) {
    if (++serial_ % 256 == 0) engine_->assets().clearCache();
    const std::string path = stem + "-" + std::to_string(serial_) + suffix;
    written_.push_back(path);
    return path;
  }

  // A fresh empty scene; the old one ends first.
  Scene& emptyScene() { return engine_->scenes().replaceWithEmpty("Fuzz"); }

  // Frames as the headless runner runs them; each may first poke the scene.
  // False when a known fault (VL_FUZZ_KNOWN) was looked past.
  template <class Poke>
  bool frames(int n, double dt, Poke&& poke) {
    return unlessRefused([&] {
      for (int i = 0; i < n && engine_->scene(); ++i) {
        engine_->input().beginFrame(frame_++, float(dt));
        poke(i);
        engine_->frame(dt);
      }
    });
  }
  bool frames(int n, double dt = 0.02) {
    return frames(n, dt, [](int) {});
  }

  // Parses and builds a scene file into the scene; with VL_FUZZ_VERBOSE set
  // its errors are printed.
  bool load(Scene& scene, const std::string& file) {
    SceneLoad load;
    if (!unlessRefused([&] { load = loadSceneInto(scene, file); })) return false;
    if (verbose_)
      for (const std::string& e : load.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return bool(load);
  }

  // Ends the input: its scene goes, and what it logged is forgotten (or
  // printed, with VL_FUZZ_VERBOSE set).
  void finish() {
    emptyScene();
    const CaughtChecks& caught = caughtChecks();
    if (caught.count != checksSeen_) {
      checksSeen_ = caught.count;
      if (!refusedCheck(caught.last)) {
        std::fprintf(stderr, "a component's call failed a check: %s\n", caught.last.c_str());
        for (const LogLine& line : engine_->log().lines()) std::fprintf(stderr, "log: %s\n", line.text.c_str());
        std::abort();
      }
    }
    for (const std::string& path : written_) fs::remove(root_ / path);
    written_.clear();
    if (verbose_)
      for (const LogLine& line : engine_->log().lines()) std::fprintf(stderr, "log: %s\n", line.text.c_str());
    engine_->log().clear();
  }

 private:
  World() {
    root_ = scratchFolder("vl-fuzz");
    fs::copy(VL_FUZZ_ASSETS, root_ / "assets", fs::copy_options::recursive);
    root_ /= "assets";
    write("scenes/fuzz-template.json", kTemplateLevel);
    fs::create_directories(root_ / "prefs");

    registerAllComponents();
    EngineDef def;
    def.assetRoot = root_;
    def.memoryPrefs = true;
    def.echoLog = false;
    def.registerAssets = registerAllAssets;
    engine_ = std::make_unique<Engine>(def);
    registerTemplateKind(engine_->assets());
  }
  ~World() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_.parent_path(), ec);
  }

  fs::path root_;
  std::unique_ptr<Engine> engine_;
  const bool verbose_ = getenv("VL_FUZZ_VERBOSE") != nullptr;
  std::uint64_t frame_ = 0;
  std::uint64_t serial_ = 0;
  unsigned long long checksSeen_ = 0;
  std::vector<std::string> written_;
};

// Sets every parameter of every animator in the scene, differently on each
// frame, so that transitions are taken.
void pokeAnimators(Scene& scene, int frame) {
  for (Object* o : scene.allObjects()) {
    for (Animator* a : o->getComponents<Animator>()) {
      if (!a->controller) continue;
      int j = 0;
      for (const AnimatorParameter& p : a->controller->parameters()) {
        const int phase = frame + j++;
        switch (p.type) {
          case AnimatorParameterType::Bool: a->setBool(p.name, phase % 3 == 0); break;
          case AnimatorParameterType::Trigger:
            if (phase % 2 == 0) a->setTrigger(p.name);
            break;
          case AnimatorParameterType::Float: a->setFloat(p.name, float(phase % 5) - 2.5f); break;
          case AnimatorParameterType::Int: a->setInteger(p.name, phase % 4 - 1); break;
        }
      }
    }
  }
}

// True when the scene was built and its animators all have their state machine.
bool playAnimatedScene(const std::string& controller) {
  World& w = World::get();
  const std::string sceneFile = w.fresh("scenes/fuzz-animated", ".json");
  w.write(sceneFile, animatedScene(controller));
  Scene& scene = w.emptyScene();
  bool played = bool(w.load(scene, sceneFile));
  if (played) {
    for (Object* o : scene.allObjects())
      for (Animator* a : o->getComponents<Animator>()) played = played && bool(a->controller);
    played = w.frames(12, 0.05, [&](int i) {
      if (Scene* s = w.engine().scene()) pokeAnimators(*s, i);
    }) && played;
  }
  w.finish();
  return played;
}

// --- the targets --------------------------------------------------------

bool sceneTarget(std::string_view bytes) {
  World& w = World::get();
  w.write("scenes/fuzz.json", bytes);
  Scene& scene = w.emptyScene();
  bool played = bool(w.load(scene, "scenes/fuzz.json"));
  if (played) played = w.frames(3);
  w.finish();
  return played;
}

bool templateTarget(std::string_view bytes) {
  World& w = World::get();
  const std::string file = w.fresh("templates/fuzz", ".json");
  w.write(file, bytes);
  std::string error;
  const Asset<Template> templ = w.engine().assets().load<Template>(file, error);
  if (!templ) w.engine().log().error(error);
  bool played = false;
  if (templ) {
    // Placed twice in a small level, the second copy under the first, as
    // spawners do.
    Scene& scene = w.emptyScene();
    if (!w.load(scene, "scenes/fuzz-template.json")) std::abort();
    played = unlessRefused([&] {
               Object* first = instantiate(scene, *templ, Vec3(0, 1, 0), identityQuat());
               instantiate(scene, *templ, Vec3(2, 1, 0), identityQuat(), first);
             }) &&
             w.frames(3);
  }
  w.finish();
  return played;
}

bool inputScriptTarget(std::string_view bytes) {
  InputScriptParse parse = parseInputScript(bytes, "fuzz.input");
  if (!parse.script) return false;
  Input input;
  InputScriptPlayer player(std::move(*parse.script), input);
  const std::uint64_t last = std::min<std::uint64_t>(player.script().lastFrame(), 64);
  for (std::uint64_t frame = 0; frame <= last; ++frame) {
    input.beginFrame(frame, 1.f / 60.f);
    player.apply(frame);
  }
  return true;
}

// A replay file is read; one that reads is written again and must read back
// the same, so the writer and the reader agree on every value they let pass.
// Bytes that do not start as a replay file are the inside of one: a u16
// summary size, the summary, then the body unpacked. The target seals them
// into a file (packed, sizes and checksum right), so that the mutations reach
// the summary's and the body's readers instead of stopping at the checksum.
std::string sealedReplay(std::string_view inside) {
  std::size_t summary = 0;
  if (inside.size() >= 2) summary = std::size_t(std::uint8_t(inside[0])) | std::size_t(std::uint8_t(inside[1])) << 8;
  inside.remove_prefix(std::min<std::size_t>(2, inside.size()));
  summary = std::min(summary, inside.size());
  return sealReplay({std::string(inside.substr(0, summary)), std::string(inside.substr(summary))});
}

std::string replayInside(const ReplayParts& parts) {
  const std::size_t n = parts.summary.size();
  return std::string{char(n & 0xff), char(n >> 8)} + parts.summary + parts.body;
}

bool replayTarget(std::string_view bytes) {
  std::string sealed;
  if (bytes.substr(0, 8) != "VLREPLAY") bytes = sealed = sealedReplay(bytes);
  ReplayRead read = decodeReplay(bytes, "fuzz.replay");
  if (!read) {
    if (read.error.rfind("fuzz.replay: ", 0) != 0) std::abort();
    return false;
  }
  ReplayRead again = decodeReplay(encodeReplay(*read.replay), "again.replay");
  if (!again || !(*again.replay == *read.replay)) std::abort();
  return true;
}

// A baked navigation mesh, offered for a ground of the target's own. Bytes
// that do not start as a baked file are the Detour tile inside one, which the
// target seals with the ground's key and a right checksum, so that mutations
// reach the checks of the tile itself and, past them, Detour. A mesh that
// loads is used: paths and nearest points across a level's length, and an
// agent's steps.
const NavMeshBuildDef kFuzzNav{.searchExtents = {30.f, 10.f, 30.f}};

NavMesh fuzzGround() {
  NavMesh mesh(kFuzzNav);
  mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
  mesh.addBox({3.f, 1.f, 0.f}, {0.5f, 1.f, 5.f});
  return mesh;
}

bool navMeshTarget(std::string_view bytes) {
  NavMesh mesh = fuzzGround();
  std::string sealed;
  if (bytes.substr(0, 8) != "VLNAVMSH") bytes = sealed = sealBakedNavMesh(mesh.bakeKey(), bytes);
  const NavBakeRead read = mesh.loadBaked(bytes);
  if (!read) {
    if (read.why.empty() || mesh.isBuilt()) std::abort();
    return false;
  }
  const Vec3 points[] = {{0.f, 0.f, 0.f},   {8.f, 0.f, 8.f},    {-8.f, 0.f, -8.f}, {0.f, 0.f, 60.f},
                         {0.f, 0.f, 100.f}, {-11.f, 0.f, 50.f}, {3.f, 0.f, 180.f}, {1e30f, 0.f, -1e30f}};
  for (Vec3 from : points) {
    mesh.nearestPoint(from);
    for (Vec3 to : points) mesh.findPath(from, to);
  }
  NavAgent agent(mesh, {});
  Vec3 position = points[1];
  Quat rotation = identityQuat();
  for (int step = 0; step < 30; ++step) {
    if (step % 10 == 0) agent.setDestination(points[(step / 10 + 2) % std::size(points)]);
    agent.update(1.f / 60.f, position, rotation);
  }
  return true;
}

bool clipTarget(std::string_view bytes) {
  World& w = World::get();
  const std::string clip = w.fresh("animations/fuzz", ".anim.json");
  const std::string controller = w.fresh("animations/fuzz-clip", ".animator.json");
  w.write(clip, bytes);
  w.write(controller, clipController(clip));
  return playAnimatedScene(controller);
}

bool controllerTarget(std::string_view bytes) {
  World& w = World::get();
  const std::string controller = w.fresh("animations/fuzz", ".animator.json");
  w.write(controller, bytes);
  return playAnimatedScene(controller);
}

bool mixerTarget(std::string_view bytes) {
  const AudioMixerLoad load = AudioMixer::parse(bytes, "fuzz.json");
  if (!load) return false;
  AudioMixer& mixer = *load.mixer;
  constexpr float kValues[] = {-1e30f,
                               -80.5f,
                               -80.f,
                               0.f,
                               0.5f,
                               20.f,
                               1e30f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  for (const AudioMixerParameter& p : mixer.parameters())
    for (float v : kValues) {
      mixer.setFloat(p.name, v);
      mixer.getFloat(p.name);
      for (int g = 0; g < mixer.groupCount(); ++g) {
        mixer.effectiveGain(g);
        mixer.effectivePitch(g);
      }
    }
  // Sources routed through each group, in a scene.
  World& w = World::get();
  const std::string file = w.fresh("audio/fuzz-mixer", ".json");
  w.write(file, bytes);
  nlohmann::json objects = nlohmann::json::array();
  for (int g = 0; g < std::min(mixer.groupCount(), 8); ++g)
    objects.push_back(
        {{"name", "Source" + std::to_string(g)},
         {"components",
          {{"AudioSource",
            {{"clip", "sounds/air_jump_1.wav"}, {"mixer", file}, {"mixerGroup", mixer.group(g).name}}}}}});
  w.write("scenes/fuzz-mixer.json", nlohmann::json{{"objects", objects}}.dump());
  Scene& scene = w.emptyScene();
  bool played = bool(w.load(scene, "scenes/fuzz-mixer.json"));
  if (played) played = w.frames(2);
  w.finish();
  return played;
}

// Opens the store as the game does, on a file of these bytes, then uses it.
bool prefsTarget(std::string_view bytes) {
  World& w = World::get();
  const fs::path dir = w.root() / "prefs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  writeFile(dir / "prefs.sqlite", bytes);
  Log log;
  log.setEcho(false);
  bool saved = false;
  bool loadedAll = false;
  {
    PrefStore store({.dir = dir, .checkpointPages = 1 << 20}, log);
    loadedAll = store.persistent() && log.lines().empty();
    for (const PrefEntry& e : store.entries()) store.hasKey(e.key);
    store.getInt(prefkey::isFirstLaunch);
    store.getString(prefkey::RequestLevelWindow);
    store.setInt(prefkey::isFirstLaunch, 1);
    store.setString(prefkey::RequestLevelWindow, prefkey::groupHermesTrials);
    saved = store.save();
  }
  // Whatever the bytes were, a save that returned true is there.
  PrefStore again({.dir = dir, .checkpointPages = 1 << 20}, log);
  if (saved && again.getInt(prefkey::isFirstLaunch) != 1) std::abort();
  return loadedAll;
}

// --- seeds --------------------------------------------------------------

std::vector<Seed> sceneSeeds() { return assetSeeds("scenes", ".json", "scenes.json"); }
std::vector<Seed> templateSeeds() { return assetSeeds("templates", ".json"); }
std::vector<Seed> inputSeeds() { return assetSeeds("input", ".input"); }
// The committed replays, each also as its inside (see sealedReplay).
std::vector<Seed> replaySeeds() {
  std::vector<Seed> seeds = assetSeeds("input", ".replay");
  for (std::size_t i = 0, n = seeds.size(); i < n; ++i)
    if (const std::optional<ReplayParts> parts = unsealReplay(seeds[i].bytes))
      seeds.push_back({seeds[i].name + ".inside", replayInside(*parts)});
  return seeds;
}
// The committed baked meshes as insides (their own keys are other grounds'),
// and the target's own ground baked, whole and as its inside.
std::vector<Seed> navMeshSeeds() {
  std::vector<Seed> seeds;
  for (Seed& seed : assetSeeds("navmesh", ".navmesh")) seeds.push_back({seed.name + ".inside", seed.bytes.substr(28)});
  NavMesh mesh = fuzzGround();
  if (!mesh.build()) throw std::runtime_error("the navmesh target's ground does not build");
  seeds.push_back({"ground.navmesh", mesh.bakedFile()});
  seeds.push_back({"ground.navmesh.inside", seeds.back().bytes.substr(28)});
  return seeds;
}
std::vector<Seed> clipSeeds() { return assetSeeds("animations", ".anim.json"); }
std::vector<Seed> controllerSeeds() { return assetSeeds("animations", ".animator.json"); }
std::vector<Seed> mixerSeeds() { return assetSeeds("audio", ".json"); }

// Preference files as the game leaves them: empty, the game's keys, and one
// long value that needs overflow pages.
std::vector<Seed> prefsSeeds() {
  std::vector<Seed> seeds = {{"empty.sqlite", ""}};
  const fs::path dir = scratchFolder("vl-fuzz-seed");
  for (const bool large : {false, true}) {
    fs::remove(dir / "prefs.sqlite");
    Log log;
    log.setEcho(false);
    {
      PrefStore store({.dir = dir}, log);
      for (const SeasonLevel& level : prefkey::season1Levels) store.setInt(level.progressKey, 1);
      store.setString(prefkey::RequestLevelWindow, prefkey::groupWorldApocalypse);
      store.setFloat(prefkey::SliderVolumeMusic, 0.25f);
      store.setFloat(prefkey::Resolution, 0.4f);
      if (large) store.setString("chosenLanguage", std::string(9000, 'x'));
      store.save();
    }
    seeds.push_back({large ? "large.sqlite" : "game-keys.sqlite", readFile(dir / "prefs.sqlite")});
  }
  fs::remove_all(dir);
  return seeds;
}

// --- dictionaries -------------------------------------------------------

std::string dictEntry(std::string_view word) {
  std::string out = "\"";
  for (unsigned char c : word) {
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out + "\"\n";
}

void jsonWords(const nlohmann::json& j, std::set<std::string>& words) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      words.insert("\"" + key + "\":");
      jsonWords(value, words);
    }
  } else if (j.is_array()) {
    for (const auto& item : j) jsonWords(item, words);
  } else if (j.is_string()) {
    words.insert(j.dump());
  }
}

}  // namespace

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"scene", "a scene file, parsed, built and run for three frames", sceneTarget, sceneSeeds},
      {"template", "a template file, loaded and placed twice", templateTarget, templateSeeds},
      {"input_script", "an input script, parsed and played into the input layer", inputScriptTarget, inputSeeds},
      {"replay", "a replay file, read, written again and read back", replayTarget, replaySeeds},
      {"navmesh", "a baked navigation mesh, loaded and walked", navMeshTarget, navMeshSeeds},
      {"animation_clip", "an animation clip, played on the player rig and a swinging object", clipTarget, clipSeeds},
      {"animator", "a state machine, played with its parameters changing", controllerTarget, controllerSeeds},
      {"mixer", "an audio mixer, its parameters set and sources routed through it", mixerTarget, mixerSeeds},
      {"prefs", "a preference file, opened, used and saved", prefsTarget, prefsSeeds},
  };
  return all;
}

const Target* findTarget(std::string_view name) {
  for (const Target& t : targets())
    if (t.name == name) return &t;
  return nullptr;
}

std::string dictionary(const Target& target) {
  const std::string name = target.name;
  std::set<std::string> words;
  if (name == "prefs") {
    for (const char* w : {"SQLite format 3", "CREATE TABLE", "prefs", "log_restarts", "key", "type", "value",
                          "WITHOUT ROWID", "PRIMARY KEY", "season1_", "\x01", "\x02", "\x03"})
      words.insert(w);
  } else if (name == "replay") {
    // Whole strings: the little-endian words hold zero bytes.
    using namespace std::string_literals;
    for (const std::string& w :
         {"VLREPLAY"s, "\x01\x00"s, "\x02\x00"s, "\xff\xff"s, "\x00\x00\x00\x00"s, "\xff\xff\xff\xff"s, "\x78\xda"s,
          "\x80\x80\x80\x80\x80"s, "time"s, "die"s, "collect"s, "lvl001test1"s})
      words.insert(w);
  } else if (name == "navmesh") {
    using namespace std::string_literals;
    for (const std::string& w :
         {"VLNAVMSH"s, "VAND"s, "\x01\x00\x00\x00"s, "\x07\x00\x00\x00"s, "\x00\x00\x00\x00"s, "\xff\xff\xff\xff"s,
          "\xff\xff\xff\x7f"s, "\x00\x00\x00\x80"s, "\x00\x80"s, "\xff\xff"s, "\x00\x00\x80\x7f"s, "\x00\x00\xc0\x7f"s})
      words.insert(w);
  } else if (name == "input_script") {
    for (const char* w :
         {"hold",    "press", "key",   "joystick", "look",  "report",       "call",       "button",   "axis", "at",
          "frames",  "true",  "false", "#",        "\"",    "\\\"",         " ",          "\t",       "\r\n", "\n",
          "0-5",     "-1",    "1e39",  "nan",      "/",     "\xEF\xBB\xBF", "Horizontal", "Vertical", "Jump", "Crouch",
          "Mouse X", "pad",   "stick", "left",     "right", "touch",        "down",       "move",     "up",   "drag",
          "screen",  "99",    "100",   "64",       "16384", "2400 1080"})
      words.insert(w);
    for (int k = 0; k < int(Key::Count); ++k) words.insert(std::string(keyName(Key(k))));
    for (int b = 0; b < int(PadButton::Count); ++b) words.insert(std::string(padButtonName(PadButton(b))));
  } else {
    for (const char* w : {"{",  "}",   "[",    "]",  ":",     ",",          "\"",   "true",        "false", "null", "0",
                          "-1", "0.5", "1e39", "-0", "1e-45", "2147483648", "\"\"", "\"\\u0000\"", "\"#",   "\"/"})
      words.insert(w);
    for (const Seed& seed : target.seeds()) {
      const nlohmann::json j = nlohmann::json::parse(seed.bytes, nullptr, false);
      if (!j.is_discarded()) jsonWords(j, words);
    }
  }
  if (name != "prefs" && name != "mixer" && name != "replay" && name != "navmesh") {
    registerAllComponents();
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
      words.insert("\"" + type->name + "\"");
      for (const FieldInfo& f : type->fields) words.insert("\"" + f.name + "\"");
      for (const OperationInfo& op : type->operations) words.insert(op.name);
    }
  }
  std::string dict = "# " + name + ": " + target.what + "\n";
  for (const std::string& w : words) dict += dictEntry(w);
  return dict;
}

}  // namespace vl::fuzz
