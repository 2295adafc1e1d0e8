#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   vl::Routine PlayNotice() {
//     canvas->setActive(true);
//     co_await vl::WaitSeconds{1.5f};   // scaled game time
//     canvas->setActive(false);
//   }
//   ...
//   startRoutine(PlayNotice(), "PlayNotice");
//
// The body runs at once up to its first wait; later parts resume in the
// routine pass of the frame, after the frame calls. A routine stops when its
// object is hidden or destroyed, or when it is stopped by name or all at once.

#include <coroutine>
#include <exception>
#include <utility>

namespace vl {

class Routine {
 public:
  struct promise_type {
    /// Seconds of scaled game time to wait; negative means "one frame".
    double waitSeconds = -1;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  /// Gives up ownership (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// co_await WaitSeconds{s}: resume once s seconds of scaled game time have
/// passed (never in the same frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds < 0 ? 0 : seconds; }
  void await_resume() const noexcept {}
};

/// co_await NextFrame{}: resume in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = -1; }
  void await_resume() const noexcept {}
};

}  // namespace vl
