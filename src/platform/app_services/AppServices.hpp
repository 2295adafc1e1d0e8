#pragma once
// What the game asks of the application around it: open a web page in the
// player's browser, and quit.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.hpp"

namespace vl {

/// How the application services are set up.
struct AppServicesDef {
  /// Program that opens a web address, looked up on PATH; it gets the address
  /// as its only argument.
  std::string opener = "xdg-open";
  /// Longest address handed on, in bytes.
  std::size_t maxUrlLength = 2048;
};

/// Opening web pages and the quit request; one per engine.
class AppServices {
 public:
  explicit AppServices(AppServicesDef def = {});
  /// Collects the openers that have exited and leaves the others running.
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  /// Starts the opener on an http or https address and returns true; anything
  /// else is refused with a log line naming it and why. The host is letters,
  /// digits, dots and hyphens or a bracketed address, a port when given is
  /// 1 to 65535, and no backslash appears anywhere. The opener runs without a
  /// shell and is not waited for.
  bool openUrl(std::string_view url, Log& log);

  /// Collects openers that have exited, without waiting; once a frame, and
  /// when the services end. An opener still running then (a browser that
  /// keeps its launcher in the foreground) is left to run on its own: the
  /// game's exit never waits for it.
  void reapOpeners();
  /// Waits until every opener started has exited, for at most `limit`
  /// (tests); true when none is left.
  bool waitForOpeners(std::chrono::milliseconds limit);
  /// Openers started and not yet collected.
  std::size_t runningOpeners() const { return children_.size(); }

  /// Ask the application to quit at the end of the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  AppServicesDef def_;
  std::vector<int> children_;
  bool quitRequested_ = false;
};

}  // namespace vl
