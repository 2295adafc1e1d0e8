#include "replays/RunSession.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/NoticeController.hpp"
#include "levelflow/PauseController.hpp"
#include "levelflow/PrefKeys.hpp"
#include "platform/app_services/Random.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/scenes/Template.hpp"
#include "platform/ui/OnScreenButton.hpp"
#include "platform/ui/UiText.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"
#include "player/CheckpointTrigger.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"
#include "replays/LevelRecordsText.hpp"
#include "replays/RunLink.hpp"

namespace vl {

namespace {

namespace fs = std::filesystem;

std::atomic<std::uint64_t> sessionsMade{0};

// The ghost follows a sample of the player's place this often (level time).
constexpr double kSampleSeconds = 0.05;

// The preferences that change how a run plays; a replay plays with the ones
// its run began with.
constexpr std::string_view kPlaySettings[] = {prefkey::SliderSensX, prefkey::SliderSensY, prefkey::controlsInvertLookY,
                                              prefkey::controlsPadLookSensitivity, prefkey::freeLiveAdvertising};

// What the store holds under these keys now (a key it lacks is left out).
template <class Keys>
std::vector<ReplaySetting> storedSettings(const PrefStore& prefs, const Keys& keys) {
  std::vector<ReplaySetting> out;
  for (const auto& key : keys) {
    const std::optional<PrefType> type = prefs.keyType(key);
    if (type == PrefType::Int)
      out.push_back({std::string(key), false, prefs.getInt(key), 0.f});
    else if (type == PrefType::Float)
      out.push_back({std::string(key), true, 0, prefs.getFloat(key)});
  }
  return out;
}

void putSettings(PrefStore& prefs, const std::vector<ReplaySetting>& settings) {
  for (const ReplaySetting& s : settings) {
    if (s.isFloat)
      prefs.setFloat(s.key, s.floatValue);
    else
      prefs.setInt(s.key, s.intValue);
  }
}

// The split's colours: ahead of the best run, behind it.
const Color kAhead{0.35f, 1.f, 0.45f, 1.f};
const Color kBehind{1.f, 0.4f, 0.35f, 1.f};

template <class T>
T* findInScene(Scene& scene) {
  for (Object* o : scene.allObjects())
    if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

}  // namespace

struct RunSession::Level {
  Ref<GameMode_statistics> stats;
  Ref<EndLevelTrigger> end;
  Ref<PauseController> pause;
  Ref<Pure_FPP_Controller> mover;
  Ref<Pure_FPP_Camera> look;
  Ref<PlayerHealth> health;
  std::vector<Ref<CheckpointTrigger>> checkpoints;
  std::vector<std::string> checkpointPaths;
  std::vector<bool> reached;
  std::string sceneName;
  // A level with statistics and a finish: its run is recorded (or replayed).
  bool recorded = false;
  int multiJump = 0;
  // The run as it is recorded (or, in a replay, as it comes out).
  Replay run;
  bool ended = false;
  double lastSample = -1;
  // The best run of this level and mode, for the splits.
  std::optional<Replay> best;
  // The ghost, the split under the checkpoint notice, the marks on the level-complete screen.
  Ref<Object> ghost;
  std::size_t ghostAt = 0;
  Ref<UiText> split;
  Ref<UiText> records, marks;
  std::array<InputName, kReplayAxes.size()> axes{};
  std::array<InputName, kReplayButtons.size()> buttons{};
  // Buttons a replay holds through the script hooks.
  std::uint8_t scriptHeld = 0;
  double frameDt = 0;
};

// A best run watched from the pause menu: the player's settings the replay
// put aside, brought back when it ends.
struct RunSession::Watch {
  std::string mode;
  std::vector<ReplaySetting> settings;
  // The watched level has begun: the next scene met ends the watch.
  bool begun = false;
};

RunSession::RunSession(Engine& engine, RunSessionDef def) : engine_(engine), def_(std::move(def)), id_(++sessionsMade) {
  // "Restart" is one of the player's actions: R and the gamepad's Back unless moved (docs/settings.md).
  restart_ = engine_.input().name("Restart");
}

RunSession::~RunSession() { endRun(); }

void RunSession::playReplay(Replay replay) {
  putSettings(engine_.prefs(), replay.settings);
  GameMode_modeStatic::gameMode = replay.mode;
  engine_.time().restoreClock(replay.clock);
  replay_ = std::make_unique<Replay>(std::move(replay));
  replayAt_ = 0;
}

std::size_t RunSession::replayFrames() const { return replay_ ? replay_->frames.size() : 0; }

Object* RunSession::ghost() const { return level_ ? level_->ghost.get() : nullptr; }

const Replay* RunSession::current() const { return level_ && level_->recorded ? &level_->run : nullptr; }

fs::path RunSession::runFile(std::string_view level, std::string_view mode, bool best) const {
  return def_.folder / (std::string(level) + "-" + std::string(mode) + (best ? "-best" : "-last") + ".replay");
}

std::optional<double> RunSession::developerTime(const std::string& level) {
  if (!developerTimes_) {
    developerTimes_.emplace();
    std::error_code ec;
    if (!def_.committed.empty() && fs::is_directory(def_.committed, ec))
      for (const fs::directory_entry& e : fs::directory_iterator(def_.committed, ec))
        if (e.path().extension() == ".replay")
          if (ReplayRead r = readReplayFileHeader(e.path()); r && r.replay->result.finished)
            developerTimes_->emplace_back(r.replay->level, r.replay->result.time);
  }
  std::optional<double> best;
  for (const auto& [name, time] : *developerTimes_)
    if (name == level && (!best || time < *best)) best = time;
  return best;
}

void RunSession::startLevel(Scene& scene) {
  lastSplit_.clear();
  auto* stats = findInScene<GameMode_statistics>(scene);
  auto* end = findInScene<EndLevelTrigger>(scene);
  auto* pause = findInScene<PauseController>(scene);
  auto* mover = findInScene<Pure_FPP_Controller>(scene);
  // A scene the player plays in restarts; only a level with a finish is a run.
  if (!pause && !mover) return;
  auto level = std::make_unique<Level>();
  Level& l = *level;
  l.recorded = stats && end;
  l.stats = stats;
  l.end = end;
  l.pause = pause;
  l.mover = mover;
  l.look = findInScene<Pure_FPP_Camera>(scene);
  l.health = findInScene<PlayerHealth>(scene);
  l.sceneName = scene.name();
  if (Pure_FPP_Controller* m = l.mover.get()) l.multiJump = m->MultiJump;
  for (Object* o : scene.allObjects())
    if (auto* c = o->getComponent<CheckpointTrigger>()) {
      l.checkpoints.emplace_back(c);
      l.checkpointPaths.push_back(o->path());
      l.reached.push_back(false);
    }
  Input& input = engine_.input();
  for (std::size_t i = 0; i < kReplayAxes.size(); ++i) l.axes[i] = input.name(kReplayAxes[i]);
  for (std::size_t i = 0; i < kReplayButtons.size(); ++i) l.buttons[i] = input.name(kReplayButtons[i]);

  if (!l.recorded) {
    level_ = std::move(level);
    return;
  }
  Replay& run = l.run;
  run.gameVersion = def_.gameVersion;
  run.level = scene.name();
  Random& random = engine_.random();
  if (replay_) {
    // A watched run is the best run's alone: the on-screen jump and crouch
    // would press for it (touches still reach the pause button).
    if (watch_)
      for (Object* o : scene.allObjects())
        if (o->getComponent<OnScreenButton>()) o->setActive(false);
    run.mode = replay_->mode;
    run.seed = replay_->seed;
    run.sceneSeed = replay_->sceneSeed;
    run.clock = replay_->clock;
    run.assists = replay_->assists;
    run.settings = replay_->settings;
  } else {
    run.mode = playedMode(GameMode_modeStatic::gameMode);
    run.seed = (std::uint64_t(random.next()) << 32) | random.next();
    run.clock = engine_.time().clockState();
    run.sceneSeed = scene.seed();
    run.assists = assistsFromPrefs(engine_.prefs());
    run.settings = storedSettings(engine_.prefs(), kPlaySettings);
    if (!def_.folder.empty())
      if (ReplayRead best = readReplayFile(runFile(run.level, run.mode, true)); best && best.replay->result.finished)
        l.best = std::move(*best.replay);
    // A best run played with another --seed would not come out the same here.
    scene.system<RunLink>().bestKept = l.best && l.best->sceneSeed == run.sceneSeed;
  }
  random.reseed(run.seed);
  placePieces(scene, l);
  level_ = std::move(level);
}

Object* RunSession::place(Scene& scene, const char* templ, Object* parent) {
  std::string error;
  Asset<Template> t = engine_.assets().load<Template>(templ, error);
  if (!t) {
    engine_.log().error("the run's " + std::string(templ) + ": " + error);
    return nullptr;
  }
  return instantiate(scene, *t, Vec3(0.f), quatFromEuler(Vec3(0.f)), parent);
}

void RunSession::placePieces(Scene& scene, Level& l) {
  if (EndLevelTrigger* end = l.end.get())
    if (Object* screen = end->LevelComplete_Canvas.get())
      if (Object* marks = place(scene, "templates/RunMarks.json", screen)) {
        for (Object* child : marks->children()) {
          if (child->name() == "Records") l.records = child->getComponent<UiText>();
          if (child->name() == "Marks") l.marks = child->getComponent<UiText>();
        }
      }
  // The ghost and the splits race the best run of this level and mode.
  if (replay_ || !l.best || engine_.prefs().getInt(prefkey::ghostShown) == 2) return;
  if (!l.best->path.empty())
    if (Object* ghost = place(scene, "templates/Ghost.json", nullptr)) {
      l.ghost = ghost;
      moveGhost(l, 0);
    }
  if (NoticeController* notices = findInScene<NoticeController>(scene))
    if (Object* canvas = notices->Notice_CheckpointCanvas.get())
      if (Object* split = place(scene, "templates/SplitText.json", canvas)) l.split = split->getComponent<UiText>();
}

void RunSession::moveGhost(Level& l, double now) {
  Object* ghost = l.ghost.get();
  if (!ghost) return;
  const std::vector<ReplaySample>& path = l.best->path;
  while (l.ghostAt + 1 < path.size() && path[l.ghostAt + 1].time <= now) ++l.ghostAt;
  const ReplaySample& a = path[l.ghostAt];
  const ReplaySample& b = path[std::min(l.ghostAt + 1, path.size() - 1)];
  const double span = b.time - a.time;
  const float f = span > 0 ? float(std::clamp((now - a.time) / span, 0.0, 1.0)) : 0.f;
  ghost->setLocalPosition(a.position + (b.position - a.position) * f);
  float turn = b.yaw - a.yaw;
  if (turn > 180.f) turn -= 360.f;
  if (turn < -180.f) turn += 360.f;
  ghost->setLocalEulerAngles(Vec3(0.f, a.yaw + turn * f, 0.f));
}

std::optional<double> RunSession::splitAgainstBest(const std::string& checkpoint, double now) const {
  if (!level_ || !level_->best) return std::nullopt;
  for (const ReplaySplit& s : level_->best->splits)
    if (s.checkpoint == checkpoint) return now - s.time;
  return std::nullopt;
}

double RunSession::frameTime(double dt) {
  Scene* scene = engine_.scene();
  if (scene) {
    RunLink& link = scene->system<RunLink>();
    if (link.session != id_) {
      link.session = id_;
      endRun();
      if (watch_ && watch_->begun) stopWatch();
      if (watch_) watch_->begun = true;
      startLevel(*scene);
    }
  }
  if (!level_ || !level_->recorded) return dt;
  const bool live = !level_->ended && !(level_->pause && level_->pause->isPaused);
  if (live && replay_) {
    if (replayAt_ < replay_->frames.size()) dt = replay_->frames[replayAt_].dt;
  } else if (live && level_->run.assists.speed != 1.f) {
    // Whole microseconds, as the window's frame times: a few bytes a frame.
    dt = std::round(dt * double(level_->run.assists.speed) * 1e6) / 1e6;
  }
  level_->frameDt = dt;
  return dt;
}

void RunSession::beforeFrame() {
  if (!level_) return;
  Level& l = *level_;
  Input& input = engine_.input();
  if ((!replay_ || watch_) && input.buttonDown(restart_)) {
    // The pause menu's Restart and these keys go the same way.
    if (PauseController* pause = l.pause.get())
      pause->RestartLevel();
    else
      engine_.scenes().loadScene(l.sceneName);
  }
  if (!l.recorded || l.ended || (l.pause && l.pause->isPaused)) return;
  // The assists hold for every frame of the run.
  if (PlayerHealth* h = l.health.get()) h->invincible = l.run.assists.invincible;
  if (Pure_FPP_Controller* m = l.mover.get()) m->MultiJump = l.multiJump + (l.run.assists.extraAirJump ? 1 : 0);
  if (replay_)
    playFrame();
  else
    recordFrame();
}

void RunSession::recordFrame() {
  Level& l = *level_;
  Input& input = engine_.input();
  ReplayFrame f;
  f.dt = l.frameDt;
  for (std::size_t i = 0; i < l.axes.size(); ++i) f.axes[i] = input.axis(l.axes[i]);
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    if (input.buttonHeld(l.buttons[i])) f.held |= std::uint8_t(1 << i);
    if (input.buttonDown(l.buttons[i])) f.pressed |= std::uint8_t(1 << i);
  }
  f.device = std::uint8_t(input.device());
  if (Pure_FPP_Controller* m = l.mover.get())
    if (VariableJoystick* stick = m->variableJoystick.get()) f.stick = {stick->horizontal(), stick->vertical()};
  if (Pure_FPP_Camera* c = l.look.get()) {
    if (UiTouchLookPad* pad = c->cameraTouchPad.get()) f.lookPad = pad->delta();
    f.look = {c->HorizontalSensitivity, c->VerticalSensitivity, c->GamepadSensitivity, c->InvertVertical};
  }
  l.run.frames.push_back(f);
}

void RunSession::playFrame() {
  Level& l = *level_;
  Input& input = engine_.input();
  const bool more = replayAt_ < replay_->frames.size();
  // After the last recorded frame the player lets go of everything.
  const ReplayFrame f = more ? replay_->frames[replayAt_] : ReplayFrame{};
  if (more) ++replayAt_;
  for (std::size_t i = 0; i < l.axes.size(); ++i) input.setPlatformAxis(l.axes[i], f.axes[i]);
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    const std::uint8_t bit = std::uint8_t(1 << i);
    const bool wasHeld = l.scriptHeld & bit;
    if (f.pressed & bit) {
      // A press while held (let go and pressed within one frame) needs a release first.
      if (wasHeld) input.setPlatformButton(l.buttons[i], false);
      input.setPlatformButton(l.buttons[i], true);
      l.scriptHeld |= bit;
    } else if (f.held & bit) {
      // Held without a press: an on-screen button held on from a frame that was not recorded.
      if (!wasHeld) input.reportButtonHeld(l.buttons[i]);
    } else {
      input.setPlatformButton(l.buttons[i], false);
      l.scriptHeld &= std::uint8_t(~bit);
    }
  }
  if (!more) return;
  input.noteDevice(InputDevice(f.device));
  if (Pure_FPP_Controller* m = l.mover.get())
    if (VariableJoystick* stick = m->variableJoystick.get()) stick->setScriptValue(f.stick);
  if (Pure_FPP_Camera* c = l.look.get()) {
    if (UiTouchLookPad* pad = c->cameraTouchPad.get()) pad->setScriptDelta(f.lookPad);
    c->HorizontalSensitivity = f.look.horizontal;
    c->VerticalSensitivity = f.look.vertical;
    c->GamepadSensitivity = f.look.gamepad;
    c->InvertVertical = f.look.invert;
  }
}

void RunSession::afterFrame() {
  if (Scene* scene = engine_.scene())
    if (RunLink* link = scene->findSystem<RunLink>(); link && link->watchAsked) {
      link->watchAsked = false;
      startWatch();
      return;
    }
  if (!level_ || level_->ended || !level_->recorded) return;
  Level& l = *level_;
  const double now = engine_.time().time() - l.run.clock.time;
  ReplayResult& result = l.run.result;
  result.time = now;
  if (GameMode_statistics* stats = l.stats.get()) {
    result.deaths = stats->counter_PlayerDie;
    result.pickups = int(stats->counter_CollectObject);
  }
  for (std::size_t i = 0; i < l.checkpoints.size(); ++i) {
    CheckpointTrigger* cp = l.checkpoints[i].get();
    if (l.reached[i] || !cp || !cp->reached()) continue;
    l.reached[i] = true;
    l.run.splits.push_back({l.checkpointPaths[i], now});
    if (const std::optional<double> delta = splitAgainstBest(l.checkpointPaths[i], now)) {
      lastSplit_ = splitText(*delta);
      if (UiText* t = l.split.get()) {
        t->text = lastSplit_;
        t->color = *delta < 0 ? kAhead : kBehind;
      }
    } else if (UiText* t = l.split.get()) {
      t->text.clear();
    }
  }
  moveGhost(l, now);
  if (l.lastSample < 0 || now - l.lastSample >= kSampleSeconds - 1e-9)
    if (Pure_FPP_Controller* m = l.mover.get()) {
      const float yaw = l.look ? l.look->TheHorizontalVector.y : 0.f;
      l.run.path.push_back({now, m->object().position(), yaw});
      l.lastSample = now;
    }
  if (EndLevelTrigger* end = l.end.get(); end && end->isLevelEnd) finish(true);
}

void RunSession::finish(bool finished) {
  Level& l = *level_;
  l.ended = true;
  l.run.result.finished = finished;
  // The record is the time the stopwatch shows: the level clock also counts
  // the frame in which the finish stopped the stopwatch.
  if (GameMode_statistics* stats = l.stats.get(); finished && stats)
    if (const std::optional<float> shown = stats->stopwatchSeconds()) l.run.result.time = *shown;
  RunOutcome o;
  o.level = l.run.level;
  o.mode = l.run.mode;
  o.result = l.run.result;
  o.assists = l.run.assists;
  o.lastSplit = lastSplit_;
  outcome_ = std::move(o);
  if (!replay_) store();
  if (Object* ghost = l.ghost.get()) ghost->setActive(false);
  if (finished) showMarks(l);
}

void RunSession::showMarks(Level& l) {
  const RunOutcome& o = *outcome_;
  Scene* scene = engine_.scene();
  if (!scene) return;
  Localization& words = localization(*scene);
  if (UiText* t = l.records.get()) t->text = LevelRecordsText::recordsLine(words, engine_.prefs(), o.level, o.mode);
  UiText* t = l.marks.get();
  if (!t) return;
  std::string line;
  if (replay_) {
    line = words.text("marks.replay");
  } else if (o.assists.any()) {
    line = words.text("marks.assisted");
  } else {
    const NewRecords& n = o.records;
    std::string marks;
    auto add = [&](bool on, const char* what) {
      if (on) marks += (marks.empty() ? "" : ", ") + words.text(what);
    };
    add(n.time, "marks.time");
    add(n.deaths, "marks.deaths");
    add(n.pickups, "marks.pickups");
    if (!marks.empty()) line = words.text("marks.newRecord", {{"{marks}", marks}});
    if (n.developer) LevelRecordsText::addPart(line, words.text("records.developer"));
  }
  t->text = line;
}

void RunSession::store() {
  Level& l = *level_;
  const Replay& run = l.run;
  if (run.frames.empty()) return;
  if (run.result.finished && !run.assists.any())
    outcome_->records = storeRecords(engine_.prefs(), run.level, run.mode, run.result, developerTime(run.level));
  if (def_.folder.empty()) return;
  std::string error;
  if (!writeReplayFile(runFile(run.level, run.mode, false), run, error)) engine_.log().error("the last run: " + error);
  if (!run.result.finished || run.assists.any()) return;
  const bool better = !l.best || run.result.time < l.best->result.time;
  if (better && !writeReplayFile(runFile(run.level, run.mode, true), run, error))
    engine_.log().error("the best run: " + error);
}

// Between two frames: the open run ends as at a restart, the best run's
// clocks, mode and settings are put in place and its level is loaded at once,
// so that everything in it starts from the clocks the run started from.
void RunSession::startWatch() {
  if (!level_ || !level_->best || replay_) return;
  const std::string level = level_->run.level;
  Replay best = *level_->best;
  endRun();
  auto watch = std::make_unique<Watch>();
  watch->mode = GameMode_modeStatic::gameMode;
  std::vector<std::string> keys;
  for (const ReplaySetting& s : best.settings) keys.push_back(s.key);
  watch->settings = storedSettings(engine_.prefs(), keys);
  watch_ = std::move(watch);
  playReplay(std::move(best));
  if (!engine_.scenes().loadNow(level)) stopWatch();
}

void RunSession::stopWatch() {
  putSettings(engine_.prefs(), watch_->settings);
  GameMode_modeStatic::gameMode = watch_->mode;
  watch_.reset();
  replay_.reset();
  replayAt_ = 0;
}

void RunSession::endRun() {
  if (level_ && level_->recorded && !level_->ended) finish(false);
  level_.reset();
}

}  // namespace vl
