#pragma once
// Scene loading: at once by name or index, or by name in the background with
// a progress and a held replacement that is released later. Polled every
// frame; nothing blocks the frame. A replacement happens between frames.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/LoadProgress.hpp"

namespace vl {

class Scene;

/// Where scenes come from: the scene list and the scene files.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// Scene names in build order; index 0 starts the game.
  virtual std::vector<std::string> names() const = 0;
  /// Reads and checks a scene file and loads its assets. Runs on a worker
  /// thread: it must not touch any scene, object or component.
  virtual std::shared_ptr<const void> prepare(const std::string& name, std::string& error) = 0;
  /// Builds the prepared scene into an empty scene (main thread).
  virtual void build(const std::shared_ptr<const void>& prepared, Scene& scene) = 0;
};

/// A background load under way.
class AsyncSceneLoad {
 public:
  /// 0 … 0.9 as the worker reads the files, builds the objects' descriptions
  /// and loads the assets (parts done out of the parts found so far; it never
  /// goes back); 0.9 while the load is done but held back; 1 once it has
  /// replaced the scene.
  float progress() const;
  /// The worker's own count of parts found and done.
  const LoadProgress& parts() const { return parts_; }
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_.load(); }
  const std::string& sceneName() const { return name_; }
  /// False holds the finished load back; true lets it replace the scene.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string name_;
  LoadProgress parts_;
  std::atomic<bool> replaced_{false};
  std::atomic<bool> done_{false}, failed_{false};
  std::string error_;
  std::shared_ptr<const void> prepared_;
};

class SceneManager {
 public:
  /// make(name) creates the empty scene a prepared scene is built into.
  SceneManager(SceneSource& source, std::function<std::unique_ptr<Scene>(const std::string&)> make,
               std::function<void(const std::string&)> error);
  ~SceneManager();

  Scene* current() const { return current_.get(); }
  std::vector<std::string> names() const { return source_.names(); }
  int indexOf(const std::string& name) const;

  /// Loads and starts a scene now, outside a frame (start-up, tests).
  bool loadNow(const std::string& name);
  /// Starts reading a scene's files and assets on the worker while the
  /// caller does other work (the window opens); the next loadNow of that
  /// name waits for it and builds what it read. Nothing for a name not in
  /// the scene list (loadNow reports it).
  void prepareAhead(const std::string& name);
  /// Replaces the scene at the end of this frame. False (and an error line)
  /// for a name that is not in the scene list.
  bool loadScene(const std::string& name);
  bool loadScene(int index);
  /// Starts loading in the background. Null for a name not in the list.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);

  /// Replaces the scene at once with an empty one of that name (tests and
  /// tools that build a scene in code). Outside a frame only.
  Scene& replaceWithEmpty(const std::string& name);

  /// Between frames: finishes a due replacement. True when the scene changed.
  bool poll();
  /// Waits for the background worker (tests, shutdown).
  void waitForWorker();
  /// On: a load released while its worker still runs is waited for between
  /// frames, so the scene changes on the same frame in every run (headless
  /// runs and replays). Off (the window): the frames go on until it is done.
  void setWaitForReleasedLoads(bool on) { waitForReleased_ = on; }

 private:
  void replace(const std::string& name, const std::shared_ptr<const void>& prepared);

  SceneSource& source_;
  std::function<std::unique_ptr<Scene>(const std::string&)> make_;
  std::function<void(const std::string&)> error_;
  std::unique_ptr<Scene> current_;
  std::string pendingName_;
  std::shared_ptr<AsyncSceneLoad> async_;
  // What prepareAhead read (or is reading) for the next loadNow.
  struct Ahead {
    std::string name;
    std::string error;
    std::shared_ptr<const void> prepared;
  };
  std::shared_ptr<Ahead> ahead_;
  std::thread worker_;
  bool waitForReleased_ = false;
};

}  // namespace vl
