#pragma once
// The runs of one program run: every level played is recorded, or a
// recorded run is played back instead of the player's input. The frame loop
// calls it at three points of each frame (see FrameLoop.hpp):
//
//   frameTime    the frame's time: the recorded one in a replay, the real
//                one times the game-speed assist in a level
//   beforeFrame  after the input and the interface, just before the scene's
//                frame: a replay's input goes in, a recording takes the
//                frame's input; R or the gamepad's Back restarts the level
//   afterFrame   after the scene's frame: checkpoints, the ghost, the finish
//
// A level is a scene with a GameMode_statistics and an EndLevelTrigger. Its
// run begins on the scene's first frame: the random numbers are reseeded
// (the seed is recorded) and the clocks, the mode, the look's settings and
// the assists are kept. Frames the level stands paused are not recorded.
// The run ends at the finish, or when the scene goes (a restart, the menu).
// The best and the last run of each level and mode are kept in the replays
// folder (<level>-<mode>-best.replay, <level>-<mode>-last.replay). The pause
// menu's WatchBestRun plays the level's best run in the player's place; the
// next scene after it is played again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.hpp"
#include "replays/ReplayFile.hpp"
#include "replays/RunRecords.hpp"

namespace vl {

class Engine;
class Object;
class Scene;

/// How the session is set up.
struct RunSessionDef {
  /// Where the best and last runs are kept; empty: nothing is stored (tests).
  std::filesystem::path folder;
  /// The game's version, written into each run.
  std::string gameVersion;
  /// The folder of the committed replays (assets/input): their times are the
  /// "developer" marks.
  std::filesystem::path committed;
};

/// The outcome of the last level run of the session (recorded or replayed).
struct RunOutcome {
  std::string level, mode;
  ReplayResult result;
  ReplayAssists assists;
  NewRecords records;
  /// The split shown at the last checkpoint ("−1.24"), if there was a best run to compare.
  std::string lastSplit;
};

class RunSession {
 public:
  RunSession(Engine& engine, RunSessionDef def);
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  /// Before the replay's level loads: its clocks, mode and settings are put in
  /// place; from then on its input replaces the player's.
  void playReplay(Replay replay);
  bool replaying() const { return replay_ != nullptr; }
  /// The replay playing is a best run watched from the pause menu: the
  /// window's input is the player's again once the level stands paused or
  /// finished, and the next scene is played.
  bool watching() const { return watch_ != nullptr; }
  /// Frames left of the replay (0 when none plays).
  std::size_t replayFrames() const;

  double frameTime(double dt);
  void beforeFrame();
  void afterFrame();
  /// Ends an open run, storing it as the last (the program ends).
  void endRun();

  /// The last level run, once one has finished or ended.
  const std::optional<RunOutcome>& outcome() const { return outcome_; }
  /// The run being recorded or played (tests).
  const Replay* current() const;
  /// The file of the best or last run of a level and mode.
  std::filesystem::path runFile(std::string_view level, std::string_view mode, bool best) const;
  /// The committed replay's time for a level, if one is committed.
  std::optional<double> developerTime(const std::string& level);
  /// The split at a checkpoint reached at level time `now`: now minus the
  /// best run's time there; nothing without a best run that took it.
  std::optional<double> splitAgainstBest(const std::string& checkpoint, double now) const;
  /// The ghost racing the current run, if one shows.
  Object* ghost() const;

 private:
  struct Level;
  struct Watch;
  void startLevel(Scene& scene);
  void startWatch();
  void stopWatch();
  void recordFrame();
  void playFrame();
  void finish(bool finished);
  void store();
  Object* place(Scene& scene, const char* templ, Object* parent);
  void placePieces(Scene& scene, Level& l);
  void moveGhost(Level& l, double now);
  void showMarks(Level& l);

  Engine& engine_;
  RunSessionDef def_;
  const std::uint64_t id_;
  InputName restart_;
  std::unique_ptr<Replay> replay_;
  std::size_t replayAt_ = 0;
  std::unique_ptr<Level> level_;
  std::unique_ptr<Watch> watch_;
  std::optional<RunOutcome> outcome_;
  std::string lastSplit_;
  std::optional<std::vector<std::pair<std::string, double>>> developerTimes_;
};

}  // namespace vl
