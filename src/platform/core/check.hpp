#pragma once
// Programmer mistakes assert through one handler, which tests can replace to
// catch them. Bad data never asserts: it gets a message naming what is wrong.
//
// While the engine runs one of a component's calls (awake, start, update, a
// report, a routine, an operation by name), a failed check or a use of a
// reference that is not set does not stop the game: it throws a
// ComponentFault, which the engine catches at that call, logs with the scene
// file, the object, the component and the call, and switches that component
// off (see runComponentCall in Component.hpp). Scene data a component cannot
// do without thus costs that component, never the game.

#include <functional>
#include <stdexcept>
#include <string>

namespace vl {

using CheckHandler = std::function<void(const char* file, int line, const std::string& message)>;

/// Replace the handler (the default prints and aborts); returns the old one.
/// Checks that fail inside a component's call throw a ComponentFault instead.
CheckHandler setCheckHandler(CheckHandler handler);
[[noreturn]] void checkFailed(const char* file, int line, const std::string& message);

/// What a failed check, or a use of a reference that is not set, throws inside
/// a component's call.
class ComponentFault : public std::logic_error {
 public:
  ComponentFault(const std::string& what, bool unsetReference)
      : std::logic_error(what), unsetReference_(unsetReference) {}
  /// True when a reference that is not set (or whose object is gone) was used.
  bool unsetReference() const { return unsetReference_; }

 private:
  bool unsetReference_;
};

/// The checks that failed inside a component's call since the run began: how
/// many, and the message of the last (what --validate cannot see; the fuzzers
/// watch it).
struct CaughtChecks {
  unsigned long long count = 0;
  std::string last;
};
const CaughtChecks& caughtChecks();

/// Marks the engine's call into a component, for as long as it lives, on this
/// thread (nested calls count): checks that fail meanwhile throw a ComponentFault.
/// Inline: it wraps every engine call into a component, every frame.
class ComponentCallScope {
 public:
  ComponentCallScope() { ++depth_; }
  ~ComponentCallScope() { --depth_; }
  ComponentCallScope(const ComponentCallScope&) = delete;
  ComponentCallScope& operator=(const ComponentCallScope&) = delete;
  /// Whether a component's call is running on this thread.
  static bool active() { return depth_ > 0; }

 private:
  static inline thread_local int depth_ = 0;
};

}  // namespace vl

#define VL_CHECK(cond, msg)                                    \
  do {                                                         \
    if (!(cond)) ::vl::checkFailed(__FILE__, __LINE__, (msg)); \
  } while (0)
