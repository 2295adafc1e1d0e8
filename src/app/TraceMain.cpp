// vaultline-trace: plays a level headless from an input script and prints
// where the player is after every frame, for writing and mending replays
// (tools/levels/replay.py reads it). One line a frame:
//
//   <frame> <x> <y> <z> <deaths> <pickups> <dead 0|1> <finished 0|1>
//
// followed by "  <path> <x> <y> <z>" for each object named with --watch.
// The run stops a frame after the finish.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FrameLoop.hpp"
#include "Options.hpp"
#include "Runner.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "platform/engine/Engine.hpp"
#include "player/PlayerHealth.hpp"

namespace {

using namespace vl;

const char* kUsage =
    "Usage: vaultline-trace SCENE INPUT FRAMES [--mode die|time|collect] [--watch /Path,/Other] [--touch]\n"
    "                       [--assets DIR]\n"
    "Plays SCENE headless at 0.02 s a frame from INPUT (an input script) with a fresh store and prints\n"
    "the player's place after each frame: frame x y z deaths pickups dead finished. --touch plays as on\n"
    "a touch screen (the on-screen controls from the start), as vaultline --touch does.\n";

class TraceFront : public FrontEnd {
 public:
  // Keeps a reference to the engine, which therefore has to outlive the front; main() declares the
  // engine first.
  TraceFront(Engine& engine, std::vector<std::string> watch) : engine_(engine), watch_(std::move(watch)) {}
  std::uint64_t defaultFrames() const override { return 0; }
  // The same fixed step as options.dt in main(), so a frame covers the same game time however fast
  // the machine is.
  double frameTime(std::uint64_t) override { return 0.02; }
  // Once present() has seen the level end, the next poll returns false and the loop stops.
  bool pollEvents() override { return !finished_; }
  void present(bool, bool) override {
    // Counted before the player is looked up, so a frame without a player prints nothing but still
    // uses up its number.
    const std::uint64_t frame = frames_++;
    Scene* scene = engine_.scene();
    Object* player = scene ? scene->findWithTag("Player") : nullptr;
    if (!player) return;
    const glm::vec3 p = player->position();
    auto* health = player->getComponent<PlayerHealth>();
    // Scenes without these objects can still be traced: missing statistics print as 0, and without
    // a finish the run goes on to its frame limit.
    Object* stats = scene->findPath("/LevelFlow/Statistics");
    auto* statistics = stats ? stats->getComponent<GameMode_statistics>() : nullptr;
    Object* finish = scene->findPath("/LevelFlow/Finish");
    auto* end = finish ? finish->getComponent<EndLevelTrigger>() : nullptr;
    finished_ = end && end->isLevelEnd;
    // The %g prints whole pickup counts without decimals, 3 rather than 3.000.
    std::printf("%llu %.3f %.3f %.3f %d %g %d %d\n", static_cast<unsigned long long>(frame), p.x, p.y, p.z,
                statistics ? statistics->counter_PlayerDie : 0,
                statistics ? double(statistics->counter_CollectObject) : 0.0, health && health->isPlayerDie ? 1 : 0,
                finished_ ? 1 : 0);
    // A path that finds no object prints no line, so the number of indented lines can change from
    // frame to frame.
    for (const std::string& path : watch_)
      if (Object* o = scene->findPath(path)) {
        const glm::vec3 q = o->position();
        std::printf("  %s %.3f %.3f %.3f\n", path.c_str(), q.x, q.y, q.z);
      }
  }

 private:
  Engine& engine_;
  std::vector<std::string> watch_;
  std::uint64_t frames_ = 0;
  bool finished_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> positional, watch;
  std::string mode, assets = VL_DEFAULT_ASSETS;
  bool touch = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option that needs a value but comes last fails its own branch and ends in the unknown
    // option message.
    const bool more = i + 1 < args.size();
    if (args[i] == "--mode" && more) {
      mode = args[++i];
    } else if (args[i] == "--watch" && more) {
      std::stringstream list(args[++i]);
      // Empty pieces are dropped: "/A,,/B" watches /A and /B.
      for (std::string path; std::getline(list, path, ',');)
        if (!path.empty()) watch.push_back(path);
    } else if (args[i] == "--touch") {
      touch = true;
    } else if (args[i] == "--assets" && more) {
      assets = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "vaultline-trace: unknown option %s\n%s", args[i].c_str(), kUsage);
      return 2;
    } else {
      positional.push_back(args[i]);
    }
  }
  unsigned long long frames = 0;
  // A frame count of 0 is refused like a missing one, so the loop is always given a limit above
  // zero.
  if (positional.size() != 3 || std::sscanf(positional[2].c_str(), "%llu", &frames) != 1 || frames == 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  registerAllComponents();
  EngineDef def;
  def.assetRoot = assets;
  def.headless = true;
  def.memoryPrefs = true;
  def.echoLog = false;
  def.registerAssets = registerAllAssets;
  Engine engine(def);
  // Set before the scene loads, so that the mode is in place when the level starts; empty without
  // --mode.
  GameMode_modeStatic::gameMode = mode;
  if (!engine.scenes().loadNow(positional[0])) {
    std::fprintf(stderr, "vaultline-trace: cannot start scene \"%s\"\n", positional[0].c_str());
    return 1;
  }
  // The engine already has its own settings by now; these options are for the frame loop alone.
  Options options;
  options.headless = true;
  options.scene = positional[0];
  options.frames = frames;
  options.dt = 0.02;
  options.input = positional[1];
  options.assets = assets;
  options.touch = touch;
  FrameLoop loop(options, engine);
  if (!loop.readScript()) return 2;
  TraceFront front(engine, watch);
  return loop.run(front);
}
