/*
 * Turns the command line into an Options value, or into one error message for the first thing
 * wrong. parseOptions walks the arguments once; its value and path helpers take the argument after
 * an option and move the index past it. Numbers go through two strict parsers that accept a text
 * only as a whole, and each option then checks its own range. Conflicts between options are judged
 * after the loop.
 */
#include "Options.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace vl {

namespace {

// Plain decimal digits only. "12x" fails because parsing stops before the end, and a number too
// large for 64 bits fails through ec. out can be written even on failure ("12x" leaves 12), so
// callers must go by the result.
bool parseUnsigned(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Takes what strtod takes, such as "0.02" or "2e-2", provided nothing is left over. "inf" and
// "nan" parse as numbers, and "1e999" overflows to infinity, so the finite test is what refuses
// them.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

// Printed as it stands, line breaks included. It is separate from the parser, so an option added
// to parseOptions needs its line and its default here as well.
std::string usageText() {
  return R"(Usage: vaultline [options]

Starts the game in a window at the first scene of the scene list, or at
--scene. With --headless it runs without a window or sound, at a fixed frame
time, for tests, benchmarks and replays.

Options:
  --help                 show this text
  --version              print the version
  --list-scenes          print the scene list (build order; index 0 starts the game)
  --validate             load every scene and template, print every error,
                         exit 1 if there is any
  --bake-nav NAME        bake the navigation mesh of scene NAME into
                         navmesh/NAME.navmesh under the asset folder and
                         exit (repeat it for more scenes; see
                         docs/navigation.md)
  --bake-nav-all         the same for every scene of the list with agents
  --scene NAME           start at this scene (a name from the scene list)
  --headless             no window, no sound device, fixed frame time
  --frames N             stop after N frames (headless: default 1)
  --dt SECONDS           frame time of headless runs, and in the window of
                         scripts and screenshots (default 0.0166667, 1/60 s)
  --seed N               seed of the random numbers (default 1)
  --input FILE           play an input script (see docs/input-script.md)
  --replay FILE          play a recorded run (see docs/replays.md); headless
                         it runs the run's frames and checks its result
  --dump FILE            write the final state as JSON
  --screenshot FILE      write a PNG of the last frame (needs a display or
                         SDL_VIDEODRIVER=offscreen)
  --data-dir DIR         keep preferences and logs in DIR
                         (default $XDG_DATA_HOME/vaultline)
  --assets DIR           the asset folder (default: the game's own)
  --timings              print the mean, p50 and p95 time of the whole frame
                         and where it went (fixed calls, physics, frame
                         calls, late, the rest; in the window, drawing),
                         how long the start took to the first frame, and
                         the resident memory: anonymous (and at the start;
                         the game's own heap, the rest), GL driver
                         libraries, other files
  --fullscreen           start in fullscreen
  --touch                play as on a touch screen: the on-screen controls
                         and the touch look from the start (a phone's layout
                         with --size 720x1280)
  --size WxH             window size (default 1280x720)
)";
}

// On failure the result is empty and error holds the message; on success error is left untouched.
// Parsing goes on after --help or --version, so a bad argument behind them still fails. When an
// option is repeated the last value wins, except for --bake-nav, which collects its names.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      // An argument starting with two dashes counts as the next option: "--scene --headless"
      // reports a missing scene name. A single dash passes, so "--frames -5" gets that option's
      // own message about the range.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = a + " needs " + what;
        return nullptr;
      }
      // Moves i on, so the loop does not read the value as an option. The reference a stays on the
      // option itself, and later messages still name it.
      return &args[++i];
    };
    // An empty path is refused here because an empty path in Options means the option was not
    // given, as the test of replay and input after the loop relies on.
    auto path = [&](std::filesystem::path& out, const char* what) {
      const std::string* v = value(what);
      if (!v) return false;
      if (v->empty()) {
        error = a + " needs " + what + ", got an empty string";
        return false;
      }
      out = *v;
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--validate") {
      o.validate = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--timings") {
      o.timings = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--scene" || a == "--bake-nav") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = a + " needs a scene name (see --list-scenes), got an empty string";
        return std::nullopt;
      }
      if (a == "--scene")
        o.scene = *v;
      else
        o.bakeNav.push_back(*v);
    } else if (a == "--bake-nav-all") {
      o.bakeNavAll = true;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      if (!v) return std::nullopt;
      std::uint64_t n = 0;
      // The parse comes first, so the range is tested only on a number that was read in full. Zero
      // is refused too: a run has at least one frame.
      if (!parseUnsigned(*v, n) || n == 0 || n > 100'000'000) {
        error = "--frames needs a whole number from 1 to 100000000, got \"" + *v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--dt") {
      const std::string* v = value("a frame time in seconds");
      if (!v) return std::nullopt;
      double d = 0;
      // "1" is accepted and "1.5" is not; zero is refused, since time would not advance.
      if (!parseDouble(*v, d) || d <= 0 || d > 1) {
        error = "--dt needs a frame time in seconds above 0 and at most 1, got \"" + *v + "\"";
        return std::nullopt;
      }
      o.dt = d;
    } else if (a == "--seed") {
      const std::string* v = value("a whole number");
      if (!v) return std::nullopt;
      // Written straight into the options, which is harmless on failure because they are then
      // dropped.
      if (!parseUnsigned(*v, o.seed)) {
        error = "--seed needs a whole number 0 or above, got \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--size") {
      const std::string* v = value("a size like 1280x720");
      if (!v) return std::nullopt;
      auto x = v->find('x');
      std::uint64_t w = 0, h = 0;
      // Split at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
      // "720x2" is not a number. The test for a missing x must come first, as the substrings
      // depend on its position. The upper bound also keeps both values within int for the casts
      // below.
      if (x == std::string::npos || !parseUnsigned(v->substr(0, x), w) || !parseUnsigned(v->substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--size needs a size like 1280x720 (64 to 16384 each way), got \"" + *v + "\"";
        return std::nullopt;
      }
      o.width = int(w);
      o.height = int(h);
    } else if (a == "--input") {
      if (!path(o.input, "an input script file")) return std::nullopt;
    } else if (a == "--replay") {
      if (!path(o.replay, "a replay file")) return std::nullopt;
    } else if (a == "--dump") {
      if (!path(o.dump, "a file to write the dump to")) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!path(o.screenshot, "a PNG file to write")) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!path(o.dataDir, "a folder")) return std::nullopt;
    } else if (a == "--assets") {
      if (!path(o.assets, "the asset folder")) return std::nullopt;
    } else {
      error = "unknown argument \"" + a + "\" (try --help)";
      return std::nullopt;
    }
  }
  // Tested after the loop, so the two options conflict in whichever order they were given.
  if (!o.replay.empty() && !o.input.empty()) {
    error = "--replay plays a recorded run's own input; leave out --input";
    return std::nullopt;
  }
  return o;
}

}  // namespace vl
