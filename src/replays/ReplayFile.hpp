#pragma once
// A recorded run and its file. A run keeps what the player's rig reads from
// the input layer on each frame it played (the frame time, four axes, four
// buttons, the device, the on-screen stick and look pad, the look's
// sensitivities), where the level stood when it began (the clocks, the
// random seed, the mode, the assists) and what came of it (the finish time,
// deaths, pickups, the checkpoint times and the player's path for the ghost).
//
// The file ("VLREPLAY", format 1) is a fixed header followed by one
// zlib-packed body and its CRC-32; docs/replays.md describes every field.
// Nothing in a file is trusted: a reader that meets a short, damaged, foreign
// or newer file says which and why, and never reads past what it holds.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Time.hpp"
#include "platform/core/math.hpp"

namespace vl {

/// The named axes a run records, in the file's order.
inline constexpr std::array<std::string_view, 4> kReplayAxes{"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
/// The named buttons a run records (bit i of held and pressed), in the file's order.
inline constexpr std::array<std::string_view, 4> kReplayButtons{"Jump", "Crouch", "Horizontal", "Vertical"};

/// The look's sensitivities in force on a frame (the settings can change them mid-run).
struct ReplayLook {
  float horizontal = 0, vertical = 0, gamepad = 1;
  bool invert = false;
  friend bool operator==(const ReplayLook&, const ReplayLook&) = default;
};

/// One played frame.
struct ReplayFrame {
  /// The frame time given to the engine, seconds.
  double dt = 0;
  std::array<float, kReplayAxes.size()> axes{};
  /// Bit i: kReplayButtons[i] held / pressed on this frame.
  std::uint8_t held = 0, pressed = 0;
  /// The input device in use (InputDevice).
  std::uint8_t device = 0;
  /// The on-screen movement joystick and the touch-look pad's movement.
  Vec2 stick{0.f}, lookPad{0.f};
  ReplayLook look;
  friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

/// Where the player was at a moment of the run (the ghost follows these).
struct ReplaySample {
  /// Seconds of level time since the run began (kept in milliseconds).
  double time = 0;
  Vec3 position{0.f};
  /// The look's turn about the up axis, degrees.
  float yaw = 0;
  friend bool operator==(const ReplaySample&, const ReplaySample&) = default;
};

/// A checkpoint reached, by its object's path, and when (level time).
struct ReplaySplit {
  std::string checkpoint;
  double time = 0;
  friend bool operator==(const ReplaySplit&, const ReplaySplit&) = default;
};

/// The assists a run was played with.
struct ReplayAssists {
  /// Game speed: 1, 0.8 or 0.6.
  float speed = 1;
  bool invincible = false;
  bool extraAirJump = false;
  bool any() const { return speed != 1.f || invincible || extraAirJump; }
  friend bool operator==(const ReplayAssists&, const ReplayAssists&) = default;
};

/// How the run ended.
struct ReplayResult {
  /// The player reached the finish; otherwise the run was left or restarted.
  bool finished = false;
  /// Level time from the first frame to the finish (or to the last frame), seconds.
  double time = 0;
  int deaths = 0;
  int pickups = 0;
  friend bool operator==(const ReplayResult&, const ReplayResult&) = default;
};

/// A preference that changes how the run plays, as it stood when it began.
struct ReplaySetting {
  std::string key;
  bool isFloat = false;
  std::int32_t intValue = 0;
  float floatValue = 0;
  friend bool operator==(const ReplaySetting&, const ReplaySetting&) = default;
};

/// A whole recorded run.
struct Replay {
  /// The game's version that recorded it ("0.1.0").
  std::string gameVersion;
  /// The level's scene name ("lvl001test1") and the mode ("die", "time", "collect").
  std::string level, mode;
  /// The engine's random numbers were reseeded with this when the level began.
  std::uint64_t seed = 0;
  /// The run's seed (--seed), from which a scene's own streams start (spawners, particles).
  std::uint64_t sceneSeed = 1;
  /// The clocks when the level began.
  ClockState clock;
  ReplayAssists assists;
  std::vector<ReplaySetting> settings;
  ReplayResult result;
  std::vector<ReplaySplit> splits;
  std::vector<ReplayFrame> frames;
  std::vector<ReplaySample> path;
  friend bool operator==(const Replay&, const Replay&) = default;
};

/// The newest file format this game reads and the one it writes.
inline constexpr std::uint16_t kReplayFormat = 1;
/// Limits a reader holds a file to, whatever it claims.
inline constexpr std::size_t kReplayMaxBody = 64u << 20;
inline constexpr std::size_t kReplayMaxText = 256;

/// The bytes of a replay file.
std::string encodeReplay(const Replay& replay);

/// A file's two parts as they are before packing: the summary and the body.
struct ReplayParts {
  std::string summary, body;
};
/// A file made of these parts, whatever they hold: the body packed, the
/// sizes and the checksum right (the fuzz target reaches the readers with it).
std::string sealReplay(const ReplayParts& parts);
/// The parts of a file whose frame, checksum and packing are sound; nothing otherwise.
std::optional<ReplayParts> unsealReplay(std::string_view bytes);

/// A replay read from bytes, or why it could not be.
struct ReplayRead {
  std::optional<Replay> replay;
  /// "<name>: <what is wrong>", e.g. "best.replay: the file is cut short (...)".
  std::string error;
  explicit operator bool() const { return replay.has_value(); }
};
/// Reads the bytes of a replay file; name goes into the error.
ReplayRead decodeReplay(std::string_view bytes, const std::string& name);
/// Reads a replay file.
ReplayRead readReplayFile(const std::filesystem::path& file);
/// Only the result and level of a file, as decodeReplay reads them (the level
/// windows and the developer mark look at many files).
ReplayRead readReplayFileHeader(const std::filesystem::path& file);
/// Writes a replay file whole or not at all (a new file renamed over the
/// old); false with the reason in error.
bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error);

}  // namespace vl
