/*
 * Opens web addresses by starting an external program, and keeps track of the processes it
 * started. openUrl() first passes the address through refusal(), then spawns the opener and stores
 * its process id in children_. reapOpeners() removes ids whose process has ended; openUrl(),
 * waitForOpeners() and the destructor all call it. Rejected addresses and failed starts are logged
 * through shown(), which escapes and shortens the text.
 */
#include "platform/app_services/AppServices.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/check.hpp"

// Handed to posix_spawnp so that the opener runs with the game's own environment variables.
extern char** environ;

namespace vl {

namespace {

// Letters, digits, dots and hyphens: a name or an IPv4 address.
bool hostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Hex digits and colons, plus the dot for forms that end in an IPv4 address, such as
// ::ffff:1.2.3.4.
bool ipv6Char(char c) {
  return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

bool validPort(std::string_view port) {
  // Five digits at most keep the value at or below 99999, so the sum below cannot overflow an int.
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The size test must come first: std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Why an address is not handed to the opener; empty when it may be.
std::string refusal(std::string_view url, std::size_t maxLength) {
  if (url.empty()) return "it is empty";
  if (url.size() > maxLength) return "it is longer than " + std::to_string(maxLength) + " bytes";
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and compare as below 0x20.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return "it contains a space, a control character or a byte outside ASCII";
  }
  // Browsers read a backslash as a slash, and then the host they see is not
  // the one checked here.
  if (url.find('\\') != std::string_view::npos) return "it contains a backslash";
  std::size_t colon = url.find(':');
  std::string_view scheme = url.substr(0, colon);
  // Without a colon, `scheme` is the whole address, and the npos test refuses it.
  if (colon == std::string_view::npos || !(equalsIgnoringCase(scheme, "http") || equalsIgnoringCase(scheme, "https")))
    return "only http and https addresses are opened";
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return "it has no host";
  rest.remove_prefix(2);
  // The authority ends at the first slash, question mark or hash, so an @ or colon in the path or
  // query is not taken for part of the host.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host =
      authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  std::string_view port;
  bool hasPort = false;
  // Bracketed addresses contain colons themselves, so the port can only be looked for after the
  // closing bracket. For [::1]:8080, close is 4, the address is ::1 and the port is 8080.
  if (host.starts_with('[')) {
    std::size_t close = host.find(']');
    if (close == std::string_view::npos || host.substr(1, close - 1).find(':') == std::string_view::npos ||
        !std::all_of(host.begin() + 1, host.begin() + close, ipv6Char))
      return "its host is not valid (letters, digits, dots and hyphens, or a bracketed address)";
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && after[0] != ':')
      return "its host is not valid (letters, digits, dots and hyphens, or a bracketed address)";
    hasPort = !after.empty();
    if (hasPort) port = after.substr(1);
  } else {
    std::size_t portColon = host.find(':');
    if (portColon != std::string_view::npos) {
      // Set even when nothing follows the colon, so "host:" is refused for its empty port instead
      // of passing as having none.
      hasPort = true;
      port = host.substr(portColon + 1);
      host = host.substr(0, portColon);
    }
    if (host.empty()) return "it has no host";
    if (!std::all_of(host.begin(), host.end(), hostChar))
      return "its host is not valid (letters, digits, dots and hyphens, or a bracketed address)";
  }
  if (hasPort && !validPort(port)) return "its port is not a number from 1 to 65535";
  return {};
}

// Addresses go into the log: keep them short and printable.
std::string shown(std::string_view url) {
  // Counts bytes of the address, not of the output: an escaped byte takes four characters, so the
  // result can be longer than 200.
  constexpr std::size_t kShown = 200;
  std::string out = "\"";
  for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
    auto u = static_cast<unsigned char>(url[i]);
    // Quotes and backslashes are escaped as well, so the closing quote and the escapes stay
    // unambiguous; a quote becomes \x22.
    if (u < 0x20 || u >= 0x7f || u == '"' || u == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += char(u);
    }
  }
  if (url.size() > kShown) out += "...";
  return out + "\"";
}

}  // namespace

AppServices::AppServices(AppServicesDef def) : def_(std::move(def)) {
  VL_CHECK(!def_.opener.empty(), "AppServices: the opener program name is empty");
}

AppServices::~AppServices() { reapOpeners(); }

bool AppServices::openUrl(std::string_view url, Log& log) {
  // Clears out finished openers first, so children_ does not keep growing from one call to the
  // next.
  reapOpeners();
  if (std::string why = refusal(url, def_.maxUrlLength); !why.empty()) {
    log.error("openUrl: refused " + shown(url) + ": " + why);
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's own files (preferences, log) stay out of the browser.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  // A spawned process inherits the caller's signal mask; an empty one keeps signals blocked here
  // from staying blocked in the opener.
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // An ignored signal stays ignored across exec, so SIGPIPE is explicitly put back to its default
  // action.
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A session of its own: the browser outlives the game, and a Ctrl+C meant
  // for the game in its terminal does not reach it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  std::string program = def_.opener;
  // argv needs writable, null-terminated strings, and a string_view does not promise a terminator.
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number directly instead of setting errno, hence strerror(rc) below.
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log.error("openUrl: could not start " + def_.opener + " for " + shown(url) + ": " + std::strerror(rc));
    return false;
  }
  // Each started process must be collected with waitpid, or it remains as a zombie after it exits.
  children_.push_back(int(pid));
  log.info("openUrl: opening " + shown(url));
  // True means the opener was started, not that a page was shown; its exit status is not looked
  // at.
  return true;
}

void AppServices::reapOpeners() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    // WNOHANG returns 0 while the opener is still running, which keeps its id in the list; an
    // interrupted call keeps it too, for the next try.
    pid_t r = waitpid(pid_t(pid), &status, WNOHANG);
    // ECHILD: someone else collected it (SIGCHLD ignored); it is gone either way.
    return r == pid_t(pid) || (r < 0 && errno != EINTR);
  });
}

bool AppServices::waitForOpeners(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Collecting before the deadline check means that even a limit of 0 makes one pass.
    reapOpeners();
    if (children_.empty()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    // Sleeps 5 ms between passes rather than spinning, so the return can come slightly after the
    // limit.
    struct timespec pause = {0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace vl
