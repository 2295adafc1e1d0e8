/*
 * Swaps the running scene for another, read either on the spot or by a worker thread. There is one
 * worker at a time, and starting a new one first joins the last. loadScene() only notes a name and
 * loadSceneAsync() only starts reading; poll(), called between frames, does the replacement for
 * both.
 */
#include "SceneManager.hpp"

#include <algorithm>

#include "platform/core/Scene.hpp"

namespace vl {

namespace {
// What a load reports once the worker is done and the scene waits to replace the current one.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

// With half the parts done this gives 0.45. replaced_ is tested first because done_ stays true
// after the replacement.
float AsyncSceneLoad::progress() const {
  if (replaced_.load()) return 1.f;
  if (done_.load()) return kLoadedProgress;
  return kLoadedProgress * parts_.fraction();
}

SceneManager::SceneManager(SceneSource& source, std::function<std::unique_ptr<Scene>(const std::string&)> make,
                           std::function<void(const std::string&)> error)
    : source_(source), make_(std::move(make)), error_(std::move(error)) {}

SceneManager::~SceneManager() {
  // The worker uses source_ through this object, and destroying a std::thread that was not joined
  // ends the program.
  waitForWorker();
  current_.reset();
}

void SceneManager::waitForWorker() {
  if (worker_.joinable()) worker_.join();
}

int SceneManager::indexOf(const std::string& name) const {
  auto all = source_.names();
  auto it = std::find(all.begin(), all.end(), name);
  return it == all.end() ? -1 : int(it - all.begin());
}

void SceneManager::replace(const std::string& name, const std::shared_ptr<const void>& prepared) {
  // The old scene goes first (its onDisable and onDestroy run), then the new one is built.
  current_.reset();
  current_ = make_(name);
  source_.build(prepared, *current_);
}

Scene& SceneManager::replaceWithEmpty(const std::string& name) {
  current_.reset();
  current_ = make_(name);
  return *current_;
}

bool SceneManager::loadNow(const std::string& name) {
  if (indexOf(name) < 0) {
    error_("there is no scene named \"" + name + "\" in the scene list");
    return false;
  }
  std::string error;
  std::shared_ptr<const void> prepared;
  // The worker fills ahead_ without a lock, so it must be joined before the result is read. A
  // result for another name is dropped below.
  if (ahead_) waitForWorker();
  if (ahead_ && ahead_->name == name) {
    error = std::move(ahead_->error);
    prepared = std::move(ahead_->prepared);
  } else {
    prepared = source_.prepare(name, error);
  }
  ahead_.reset();
  // A failed load returns before replace(), so the current scene keeps running.
  if (!prepared) {
    error_(error);
    return false;
  }
  replace(name, prepared);
  return true;
}

void SceneManager::prepareAhead(const std::string& name) {
  if (indexOf(name) < 0) return;
  waitForWorker();
  ahead_ = std::make_shared<Ahead>();
  ahead_->name = name;
  worker_ = std::thread([this, ahead = ahead_] { ahead->prepared = source_.prepare(ahead->name, ahead->error); });
}

bool SceneManager::loadScene(const std::string& name) {
  if (indexOf(name) < 0) {
    error_("there is no scene named \"" + name + "\" in the scene list");
    return false;
  }
  // A second request before the next poll() overwrites the first.
  pendingName_ = name;
  return true;
}

bool SceneManager::loadScene(int index) {
  auto all = source_.names();
  if (index < 0 || index >= int(all.size())) {
    error_("there is no scene at index " + std::to_string(index) + " of the scene list (" + std::to_string(all.size()) +
           " scenes)");
    return false;
  }
  return loadScene(all[std::size_t(index)]);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
  if (indexOf(name) < 0) {
    error_("there is no scene named \"" + name + "\" in the scene list");
    return nullptr;
  }
  // Blocks until an earlier read ends. An earlier load not yet put in place is then forgotten and
  // will not become the scene.
  waitForWorker();
  auto load = std::make_shared<AsyncSceneLoad>();
  load->name_ = name;
  async_ = load;
  worker_ = std::thread([this, load] {
    std::string error;
    std::shared_ptr<const void> prepared;
    {
      const LoadProgress::Scope scope(load->parts_);
      prepared = source_.prepare(load->name_, error);
    }
    load->prepared_ = prepared;
    load->error_ = error;
    load->failed_ = !prepared;
    // Set last: the main thread reads the other results only once it sees done_.
    load->done_ = true;
  });
  return load;
}

bool SceneManager::poll() {
  if (async_ && waitForReleased_ && async_->allowSceneActivation) waitForWorker();
  if (async_ && async_->isDone()) {
    waitForWorker();
    if (async_->failed()) {
      error_(async_->error_);
      async_.reset();
    } else if (async_->allowSceneActivation) {
      // Taken out of async_ first, so a load started while the new scene is built is not lost. A
      // loadScene() request waiting at the same time gives way to this one.
      auto load = std::move(async_);
      replace(load->name_, load->prepared_);
      load->replaced_ = true;
      pendingName_.clear();
      return true;
    }
  }
  if (!pendingName_.empty()) {
    // Emptied before loading, so a request made while the new scene is built stays for the next
    // poll().
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    return loadNow(name);
  }
  return false;
}

}  // namespace vl
