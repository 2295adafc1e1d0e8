#pragma once
// The progress of a load as it goes: the parts it has found so far (files to
// read, objects to build, assets to load) and the parts done. The code that
// reads files, builds scene objects and loads assets reports to the progress
// of its thread, if it has one; a background scene load gives its worker one.
//
//   LoadProgress progress;
//   {
//     LoadProgress::Scope scope(progress);   // this thread reports to it
//     parseSceneFile(assets, "scenes/lvl001.json");
//   }
//   progress.fraction();                     // 1 once everything found is done

#include <atomic>

namespace vl {

class LoadProgress {
 public:
  /// Found n more parts to do.
  void found(int n = 1) { found_.fetch_add(n, std::memory_order_relaxed); }
  /// Finished n parts.
  void done(int n = 1) { done_.fetch_add(n, std::memory_order_relaxed); }
  int foundCount() const { return found_.load(std::memory_order_relaxed); }
  int doneCount() const { return done_.load(std::memory_order_relaxed); }
  /// Parts done out of those found, 0 … 1; 0 before anything is found. It
  /// never goes back, although parts found later lower the plain ratio. Any
  /// thread may ask.
  float fraction() const;

  /// The progress this thread reports to, or null.
  static LoadProgress* current();

  /// Makes a progress the current one of this thread while the scope lives.
  class Scope {
   public:
    explicit Scope(LoadProgress& progress);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadProgress* previous_;
  };

  /// One part: found when made, done when it goes, if this thread has a progress.
  class Part {
   public:
    Part() : progress_(current()) {
      if (progress_) progress_->found();
    }
    ~Part() {
      if (progress_) progress_->done();
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

   private:
    LoadProgress* progress_;
  };

 private:
  std::atomic<int> found_{0}, done_{0};
  mutable std::atomic<float> shown_{0.f};
};

}  // namespace vl
