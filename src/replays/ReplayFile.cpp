/*
 * Turns a Replay into one checksummed byte string and back, and moves that string to and from
 * disk. Encoding writes a summary and a body of mostly differences with Writer, then sealReplay
 * packs the body with zlib and frames both parts. Decoding runs the other way: readFrame checks
 * the frame and reads the summary, unpack restores the body, and readBody rebuilds the lists
 * through a Reader that remembers its first error. The fields are not labelled in the bytes, so
 * each write function and its read function must visit them in the same order and width.
 */
#include "replays/ReplayFile.hpp"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vl {

namespace {

constexpr std::string_view kMagic = "VLREPLAY";
// Frames and samples a file may hold: ten hours at 144 frames a second.
constexpr std::uint64_t kMaxFrames = 5'200'000;
constexpr std::uint64_t kMaxSettings = 64;
constexpr std::uint64_t kMaxSplits = 4096;
// The ghost's places are kept in whole centimetres, its times in milliseconds:
// it is only drawn.
constexpr double kCentimetres = 100.0;
constexpr double kMilliseconds = 1000.0;

// What changed on a frame since the one before.
enum FrameBits : std::uint8_t {
  // The values are the bits of the flag byte that opens each frame, and the changed parts follow
  // in this order. A frame whose time and buttons changed has the flags 1 + 4 = 5 and carries
  // those two parts; a frame equal to the one before is the single byte 0.
  kDt = 1,
  kAxes = 2,
  kButtons = 4,
  kTouch = 8,
  kLook = 16,
};
// How a changed frame time is kept: whole microseconds (the window's frame
// times), or the exact double.
enum DtKind : std::uint8_t { kMicroseconds = 0, kExact = 1 };

// Appends values to a string, low byte first whatever the machine's own byte order, so a file
// reads the same everywhere.
class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(char(v)); }
  void u16(std::uint16_t v) { fixed(v, 2); }
  void u32(std::uint32_t v) { fixed(v, 4); }
  void u64(std::uint64_t v) { fixed(v, 8); }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
  // Writes seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes
  // 0xAC 0x02: its low seven bits, 0x2C, with the top bit added, then 300 >> 7 = 2.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      u8(std::uint8_t(v | 0x80));
      v >>= 7;
    }
    u8(std::uint8_t(v));
  }
  // Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Cast straight to unsigned, -1 would take ten bytes.
  void svarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
  void text(std::string_view s) {
    varint(s.size());
    out_.append(s);
  }
  void bytes(std::string_view s) { out_.append(s); }
  std::string& out() { return out_; }

 private:
  void fixed(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) u8(std::uint8_t(v >> (8 * i)));
  }
  std::string out_;
};

// Reads what a Writer wrote; every read is checked against the end, and the
// first failure names the field and stays.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  // Once this is false it stays false, and later reads return zero or empty without moving on.
  // Callers can therefore read several fields in a row and test once, but must test before a value
  // steers a loop.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t left() const { return in_.size() - at_; }
  void fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }

  std::uint8_t u8(const char* what) { return std::uint8_t(fixed(1, what)); }
  std::uint16_t u16(const char* what) { return std::uint16_t(fixed(2, what)); }
  std::uint32_t u32(const char* what) { return std::uint32_t(fixed(4, what)); }
  std::uint64_t u64(const char* what) { return fixed(8, what); }
  float f32(const char* what) { return std::bit_cast<float>(u32(what)); }
  double f64(const char* what) { return std::bit_cast<double>(u64(what)); }
  // NaN and infinity are refused here, because a range test such as x < 0 is false for NaN and
  // would let it through.
  float finite32(const char* what) {
    const float v = f32(what);
    if (!std::isfinite(v)) fail(std::string("the ") + what + " is not a finite number");
    return ok() ? v : 0.f;
  }
  double finite64(const char* what) {
    const double v = f64(what);
    if (!std::isfinite(v)) fail(std::string("the ") + what + " is not a finite number");
    return ok() ? v : 0.0;
  }
  // Takes at most ten bytes (shifts 0 to 63), enough for 64 bits; a tenth byte that still has its
  // top bit set is an error.
  std::uint64_t varint(const char* what) {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = u8(what);
      if (!ok()) return 0;
      v |= std::uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail(std::string("the ") + what + " is not a valid number");
    return 0;
  }
  // Undoes the folding of Writer::svarint: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
  std::int64_t svarint(const char* what) {
    const std::uint64_t v = varint(what);
    return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
  }
  std::uint64_t count(const char* what, std::uint64_t most) {
    const std::uint64_t n = varint(what);
    if (ok() && n > most)
      fail(std::string("the ") + what + " " + std::to_string(n) + " is above " + std::to_string(most));
    return ok() ? n : 0;
  }
  std::string text(const char* what) {
    const std::uint64_t n = count(what, kReplayMaxText);
    if (!ok()) return {};
    if (n > left()) {
      fail(std::string("the ") + what + " runs past the end");
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  std::string_view take(std::size_t n, const char* what) {
    if (!ok()) return {};
    if (n > left()) {
      fail(std::string("the ") + what + " runs past the end");
      return {};
    }
    std::string_view s = in_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  std::uint64_t fixed(int n, const char* what) {
    if (!ok()) return 0;
    if (left() < std::size_t(n)) {
      fail(std::string("the ") + what + " runs past the end");
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t(std::uint8_t(in_[at_ + i])) << (8 * i);
    at_ += std::size_t(n);
    return v;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  std::string error_;
};

std::uint32_t crc(std::string_view bytes) {
  return std::uint32_t(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// The summary stands before the packed body, so a list of runs can be shown
// without unpacking them.
void writeSummary(Writer& w, const Replay& r) {
  w.text(r.gameVersion);
  w.text(r.level);
  w.text(r.mode);
  w.f32(r.assists.speed);
  w.u8(std::uint8_t((r.assists.invincible ? 1 : 0) | (r.assists.extraAirJump ? 2 : 0)));
  w.u8(r.result.finished ? 1 : 0);
  w.f64(r.result.time);
  // A negative count is stored as 0; cast to unsigned it would become a huge number that
  // readSummary refuses.
  w.varint(std::uint64_t(std::max(0, r.result.deaths)));
  w.varint(std::uint64_t(std::max(0, r.result.pickups)));
}

void readSummary(Reader& in, Replay& r) {
  r.gameVersion = in.text("game version");
  r.level = in.text("level name");
  r.mode = in.text("mode");
  r.assists.speed = in.finite32("game speed");
  if (in.ok() && !(r.assists.speed > 0.f && r.assists.speed <= 1.f))
    in.fail("the game speed is not above 0 and at most 1");
  const std::uint8_t flags = in.u8("assist flags");
  if (in.ok() && flags > 3) in.fail("the assist flags hold unknown bits");
  r.assists.invincible = flags & 1;
  r.assists.extraAirJump = flags & 2;
  const std::uint8_t finished = in.u8("finish flag");
  if (in.ok() && finished > 1) in.fail("the finish flag is neither 0 nor 1");
  r.result.finished = finished == 1;
  r.result.time = in.finite64("finish time");
  if (in.ok() && r.result.time < 0) in.fail("the finish time is below 0");
  r.result.deaths = int(in.count("death count", 1'000'000));
  r.result.pickups = int(in.count("pickup count", 1'000'000));
  if (in.ok() && r.level.empty()) in.fail("the level name is empty");
}

void writeBody(Writer& w, const Replay& r) {
  w.u64(r.seed);
  w.u64(r.sceneSeed);
  w.f64(r.clock.time);
  w.f64(r.clock.unscaledTime);
  w.f64(r.clock.accumulator);
  w.f32(r.clock.timeScale);
  w.f32(r.clock.fixedDeltaTime);
  w.varint(r.settings.size());
  for (const ReplaySetting& s : r.settings) {
    w.text(s.key);
    w.u8(s.isFloat ? 1 : 0);
    // Going through uint32_t keeps the bits of a negative number: -1 is stored as FF FF FF FF and
    // reads back as -1.
    if (s.isFloat)
      w.f32(s.floatValue);
    else
      w.u32(std::uint32_t(s.intValue));
  }
  w.varint(r.splits.size());
  for (const ReplaySplit& s : r.splits) {
    w.text(s.checkpoint);
    w.f64(s.time);
  }
  // Frames: what changed since the frame before (the first against a frame of zeros).
  w.varint(r.frames.size());
  ReplayFrame prev;
  for (const ReplayFrame& f : r.frames) {
    std::uint8_t bits = 0;
    if (f.dt != prev.dt) bits |= kDt;
    if (f.axes != prev.axes) bits |= kAxes;
    if (f.held != prev.held || f.pressed != prev.pressed) bits |= kButtons;
    if (f.device != prev.device || f.stick != prev.stick || f.lookPad != prev.lookPad) bits |= kTouch;
    if (f.look != prev.look) bits |= kLook;
    w.u8(bits);
    if (bits & kDt) {
      // Whole microseconds are used only when dividing them again gives the very same double, so
      // decoding returns the exact frame time. 0.016667 s passes as 16667 and, after a frame of
      // 16666, costs a step of 1; 1/60 s does not survive the rounding and is kept as eight bytes.
      const double us = std::round(f.dt * 1e6);
      if (us >= 0 && us < 1e9 && us / 1e6 == f.dt) {
        // From the frame before: a display's frame times differ by little.
        w.u8(kMicroseconds);
        // The frame before is rounded here even if it was kept exactly, and readBody rounds it the
        // same way, so both sides measure the step from the same number.
        w.svarint(std::int64_t(us) - std::int64_t(std::round(prev.dt * 1e6)));
      } else {
        w.u8(kExact);
        w.f64(f.dt);
      }
    }
    if (bits & kAxes) {
      // A second mask, one bit for each axis: if axes 0 and 2 changed it is 5 and two floats
      // follow, lower axis first.
      std::uint8_t changed = 0;
      for (std::size_t i = 0; i < f.axes.size(); ++i)
        if (std::bit_cast<std::uint32_t>(f.axes[i]) != std::bit_cast<std::uint32_t>(prev.axes[i])) changed |= 1 << i;
      w.u8(changed);
      for (std::size_t i = 0; i < f.axes.size(); ++i)
        if (changed & (1 << i)) w.f32(f.axes[i]);
    }
    if (bits & kButtons) {
      w.u8(f.held);
      w.u8(f.pressed);
    }
    if (bits & kTouch) {
      w.u8(f.device);
      w.f32(f.stick.x);
      w.f32(f.stick.y);
      w.f32(f.lookPad.x);
      w.f32(f.lookPad.y);
    }
    if (bits & kLook) {
      w.f32(f.look.horizontal);
      w.f32(f.look.vertical);
      w.f32(f.look.gamepad);
      w.u8(f.look.invert ? 1 : 0);
    }
    prev = f;
  }
  // The path: each time and place from the sample before.
  w.varint(r.path.size());
  // Steps are taken between rounded totals, not by rounding each step, so rounding errors do not
  // add up along the path. Places of 0.004, 0.008 and 0.012 m round to 0, 1 and 1 cm and are
  // stored as steps of 0, 1 and 0.
  std::int64_t last[3] = {0, 0, 0};
  std::int64_t lastMs = 0;
  for (const ReplaySample& s : r.path) {
    const std::int64_t ms = std::llround(s.time * kMilliseconds);
    w.svarint(ms - lastMs);
    lastMs = ms;
    for (int i = 0; i < 3; ++i) {
      const std::int64_t cm = std::llround(double(s.position[i]) * kCentimetres);
      w.svarint(cm - last[i]);
      last[i] = cm;
    }
    // Brings the angle into one turn and cuts that into 65536 parts: -90 becomes 270, stored as
    // 49152. The second fmod is needed because adding 360 to an angle that was not negative gives
    // 360 or more. An angle just under 360 can round to 65536, which the 16-bit cast turns into 0,
    // the same direction.
    w.u16(std::uint16_t(std::lround(std::fmod(std::fmod(double(s.yaw), 360.0) + 360.0, 360.0) / 360.0 * 65536.0)));
  }
}

// Appends to the lists of r, so they must be empty at the start. The first error ends the reading
// and leaves r half filled; decodeReplay then drops it.
void readBody(Reader& in, Replay& r) {
  r.seed = in.u64("seed");
  r.sceneSeed = in.u64("scene seed");
  r.clock.time = in.finite64("game clock");
  r.clock.unscaledTime = in.finite64("real clock");
  r.clock.accumulator = in.finite64("fixed step clock");
  r.clock.timeScale = in.finite32("time scale");
  r.clock.fixedDeltaTime = in.finite32("fixed step length");
  if (in.ok() && (r.clock.timeScale < 0 || r.clock.fixedDeltaTime < 0 || r.clock.accumulator < 0))
    in.fail("the clocks hold a negative value");
  const std::uint64_t settings = in.count("number of settings", kMaxSettings);
  for (std::uint64_t i = 0; in.ok() && i < settings; ++i) {
    ReplaySetting s;
    s.key = in.text("setting name");
    const std::uint8_t kind = in.u8("setting kind");
    if (in.ok() && kind > 1) in.fail("a setting's kind is neither whole number nor float");
    s.isFloat = kind == 1;
    if (s.isFloat)
      s.floatValue = in.finite32("setting value");
    else
      s.intValue = std::int32_t(in.u32("setting value"));
    r.settings.push_back(std::move(s));
  }
  const std::uint64_t splits = in.count("number of checkpoints", kMaxSplits);
  for (std::uint64_t i = 0; in.ok() && i < splits; ++i) {
    ReplaySplit s;
    s.checkpoint = in.text("checkpoint name");
    s.time = in.finite64("checkpoint time");
    r.splits.push_back(std::move(s));
  }
  const std::uint64_t frames = in.count("number of frames", kMaxFrames);
  // Each frame takes at least a byte: a count beyond what is left is a lie.
  if (in.ok() && frames > in.left()) in.fail("the number of frames is more than the file holds");
  if (in.ok()) r.frames.reserve(frames);
  // Lives outside the loop so that parts whose flag is not set keep the values of the frame
  // before. It starts as a default frame, like prev in writeBody.
  ReplayFrame f;
  for (std::uint64_t n = 0; in.ok() && n < frames; ++n) {
    const std::uint8_t bits = in.u8("frame flags");
    if (in.ok() && (bits & ~std::uint8_t(kDt | kAxes | kButtons | kTouch | kLook)))
      in.fail("a frame has unknown flags");
    if (bits & kDt) {
      const std::uint8_t kind = in.u8("frame time kind");
      if (kind == kMicroseconds) {
        const std::int64_t step = in.svarint("frame time");
        // The clamp keeps the sum from overflowing and hides no error: the frame before lies from
        // 0 to 1,000,000 microseconds, so a step cut to 2,000,000 either way still lands outside
        // that range and is refused.
        const std::int64_t us =
            std::int64_t(std::round(f.dt * 1e6)) + std::clamp<std::int64_t>(step, -2'000'000, 2'000'000);
        if (in.ok() && (us < 0 || us > 1'000'000)) in.fail("a frame time is not from 0 to 1 s");
        f.dt = in.ok() ? double(us) / 1e6 : 0.0;
      } else if (kind == kExact)
        f.dt = in.finite64("frame time");
      else
        in.fail("a frame time is of an unknown kind");
      if (in.ok() && (f.dt < 0 || f.dt > 1)) in.fail("a frame time is not from 0 to 1 s");
    }
    if (bits & kAxes) {
      const std::uint8_t changed = in.u8("axis flags");
      if (in.ok() && changed >= (1 << f.axes.size())) in.fail("a frame's axis flags hold unknown bits");
      for (std::size_t i = 0; in.ok() && i < f.axes.size(); ++i)
        if (changed & (1 << i)) f.axes[i] = in.finite32("axis value");
    }
    if (bits & kButtons) {
      f.held = in.u8("held buttons");
      f.pressed = in.u8("pressed buttons");
      if (in.ok() && ((f.held | f.pressed) >= (1 << kReplayButtons.size())))
        in.fail("a frame's buttons hold unknown bits");
    }
    if (bits & kTouch) {
      f.device = in.u8("input device");
      if (in.ok() && f.device > 2) in.fail("a frame's input device is unknown");
      f.stick.x = in.finite32("joystick value");
      f.stick.y = in.finite32("joystick value");
      f.lookPad.x = in.finite32("look pad movement");
      f.lookPad.y = in.finite32("look pad movement");
    }
    if (bits & kLook) {
      f.look.horizontal = in.finite32("look sensitivity");
      f.look.vertical = in.finite32("look sensitivity");
      f.look.gamepad = in.finite32("gamepad look sensitivity");
      const std::uint8_t invert = in.u8("look inversion");
      if (in.ok() && invert > 1) in.fail("the look inversion is neither 0 nor 1");
      f.look.invert = invert == 1;
    }
    if (in.ok()) r.frames.push_back(f);
  }
  const std::uint64_t samples = in.count("number of path samples", kMaxFrames);
  // The shortest sample takes six bytes: one for the time, one for each of three coordinates and
  // two for the yaw. With 59 bytes left, at most 9 samples fit.
  if (in.ok() && samples > in.left() / 6) in.fail("the number of path samples is more than the file holds");
  std::int64_t last[3] = {0, 0, 0};
  std::int64_t lastMs = 0;
  // Beyond these a path is no level's: ten days, 100,000 km.
  constexpr std::int64_t kMostMs = std::int64_t(864'000'000), kMostCm = std::int64_t(10'000'000'000);
  for (std::uint64_t n = 0; in.ok() && n < samples; ++n) {
    ReplaySample s;
    const std::int64_t dms = in.svarint("path time");
    if (in.ok() && (dms > kMostMs || dms < -kMostMs)) in.fail("a path time step is too long");
    lastMs += dms;
    if (in.ok() && (lastMs > kMostMs || lastMs < -kMostMs)) in.fail("a path time is too far out");
    s.time = double(lastMs) / kMilliseconds;
    for (int i = 0; i < 3; ++i) {
      const std::int64_t d = in.svarint("path position");
      if (in.ok() && (d > kMostCm || d < -kMostCm)) in.fail("a path step is too long");
      last[i] += d;
      if (in.ok() && (last[i] > kMostCm || last[i] < -kMostCm)) in.fail("a path position is too far out");
      s.position[i] = float(double(last[i]) / kCentimetres);
    }
    s.yaw = float(double(in.u16("path yaw")) / 65536.0 * 360.0);
    if (in.ok()) r.path.push_back(s);
  }
  if (in.ok() && in.left() != 0) in.fail("there are bytes after the last path sample");
}

// What the header and frame give for a file: the summary read, the packed body
// found and its CRC checked.
struct Framed {
  Replay replay;
  // Views into the bytes passed to readFrame, which must stay alive while these are used.
  std::string_view summary, packed;
  std::uint32_t rawSize = 0;
  std::string error;
};

// Checks in an order that gives the most telling message: magic, format, lengths, checksum,
// claimed body size and only then the summary. On failure error is set and the other members may
// be partly filled, so callers test error first.
Framed readFrame(std::string_view bytes) {
  Framed out;
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
    out.error = "not a replay file (it does not start with \"VLREPLAY\")";
    return out;
  }
  Reader in(bytes.substr(kMagic.size()));
  const std::uint16_t format = in.u16("format number");
  if (in.ok() && format > kReplayFormat) {
    out.error = "made by a newer version of the game (replay format " + std::to_string(format) +
                "; this game reads format " + std::to_string(kReplayFormat) + ")";
    return out;
  }
  if (in.ok() && format == 0) {
    out.error = "damaged: the replay format number is 0";
    return out;
  }
  // The size test also serves the split below: with fewer than 8 + 2 + 4 = 14 bytes, the last four
  // would overlap the header.
  if (!in.ok() || bytes.size() < kMagic.size() + 2 + 4) {
    out.error = "the file is cut short (it ends inside the header)";
    return out;
  }
  // The CRC covers everything before it.
  const std::string_view covered = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  const std::uint32_t stored = tail.u32("checksum");

  const std::uint32_t summarySize = in.u32("summary size");
  out.summary = in.take(summarySize, "summary");
  out.rawSize = in.u32("body size");
  const std::uint32_t packedSize = in.u32("packed body size");
  out.packed = in.take(packedSize, "packed body");
  if (!in.ok()) {
    out.error = "the file is cut short (" + in.error() + ")";
    return out;
  }
  if (in.left() != 4) {
    out.error = in.left() < 4 ? "the file is cut short (the checksum is missing)"
                              : "damaged: " + std::to_string(in.left() - 4) + " bytes after the body";
    return out;
  }
  if (crc(covered) != stored) {
    out.error = "damaged: the checksum does not match (the file was changed or cut)";
    return out;
  }
  // unpack allocates this many bytes at once, so the limit has to hold before it runs.
  if (out.rawSize > kReplayMaxBody) {
    out.error = "damaged: the body claims " + std::to_string(out.rawSize) + " bytes, more than a replay can hold";
    return out;
  }
  Reader s(out.summary);
  readSummary(s, out.replay);
  if (s.ok() && s.left() != 0) s.fail("there are bytes after the summary");
  if (!s.ok()) out.error = "damaged: " + s.error();
  return out;
}

// The body of a framed file, unpacked to the size the file gives; nothing if it does not unpack so.
std::optional<std::string> unpack(const Framed& framed) {
  std::string raw(framed.rawSize, '\0');
  // Passed in as the room available and set by zlib to the bytes written. A body longer than
  // claimed makes uncompress fail; a shorter one is caught by comparing the sizes.
  uLongf rawSize = framed.rawSize;
  const int z = uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                           reinterpret_cast<const Bytef*>(framed.packed.data()), uLong(framed.packed.size()));
  if (z != Z_OK || rawSize != framed.rawSize) return std::nullopt;
  return raw;
}

ReplayRead failed(const std::string& name, const std::string& why) { return {std::nullopt, name + ": " + why}; }

bool readWhole(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = "is a folder, not a replay file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened (it is missing or not readable)";
    return false;
  }
  // The packed body is bounded too; a file far beyond it is no replay.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || std::uint64_t(size) > kReplayMaxBody) {
    error = "is too large to be a replay file";
    return false;
  }
  in.seekg(0);
  bytes.resize(std::size_t(size));
  in.read(bytes.data(), size);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace

// Lays the file out as magic, format (2 bytes), summary size (4), summary, unpacked body size (4),
// packed size (4), packed body, CRC (4). Both parts are taken as they are, without a look inside.
std::string sealReplay(const ReplayParts& parts) {
  const std::string& raw = parts.body;
  // compressBound gives the largest size the packed data can reach; compress2 then sets packedSize
  // to the bytes it used, and the buffer is cut to that.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  Writer w;
  w.bytes(kMagic);
  w.u16(kReplayFormat);
  w.u32(std::uint32_t(parts.summary.size()));
  w.bytes(parts.summary);
  w.u32(std::uint32_t(raw.size()));
  w.u32(std::uint32_t(packed.size()));
  w.bytes(packed);
  w.u32(crc(w.out()));
  return std::move(w.out());
}

std::string encodeReplay(const Replay& replay) {
  Writer summary;
  writeSummary(summary, replay);
  Writer body;
  writeBody(body, replay);
  return sealReplay({summary.out(), body.out()});
}

// Gives a replay or a message that starts with name, which is used for nothing else. Nothing half
// read comes back: a failure at any stage returns no replay.
ReplayRead decodeReplay(std::string_view bytes, const std::string& name) {
  Framed framed = readFrame(bytes);
  if (!framed.error.empty()) return failed(name, framed.error);
  const std::optional<std::string> raw = unpack(framed);
  if (!raw) return failed(name, "damaged: the packed body does not unpack");
  Reader in(*raw);
  readBody(in, framed.replay);
  if (!in.ok()) return failed(name, "damaged: " + in.error());
  return {std::move(framed.replay), {}};
}

// Splits a file into the two parts sealReplay takes, without reading the body's fields, and gives
// nothing on any error. The summary is copied because framed only points into the caller's bytes.
std::optional<ReplayParts> unsealReplay(std::string_view bytes) {
  const Framed framed = readFrame(bytes);
  if (!framed.error.empty()) return std::nullopt;
  std::optional<std::string> raw = unpack(framed);
  if (!raw) return std::nullopt;
  return ReplayParts{std::string(framed.summary), std::move(*raw)};
}

ReplayRead readReplayFile(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!readWhole(file, bytes, error)) return failed(file.string(), error);
  return decodeReplay(bytes, file.string());
}

// Does less work than readReplayFile because the body is not unpacked: the summary fields are
// filled, while seeds, settings, frames and path keep their defaults. The whole file is still read
// and its checksum tested.
ReplayRead readReplayFileHeader(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!readWhole(file, bytes, error)) return failed(file.string(), error);
  Framed framed = readFrame(bytes);
  if (!framed.error.empty()) return failed(file.string(), framed.error);
  return {std::move(framed.replay), {}};
}

// Writes to a file beside the target and renames it over the old one only when all bytes are out,
// so a failed write leaves an existing replay as it was. On failure it sets error, tries to remove
// the partial file and returns false.
bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path part = file.string() + ".part";
  {
    // The enclosing block closes the stream before the rename, which some platforms refuse for an
    // open file.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const std::string bytes = encodeReplay(replay);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + part.string();
      out.close();
      fs::remove(part, ec);
      return false;
    }
  }
  fs::rename(part, file, ec);
  if (ec) {
    error = "cannot put " + file.string() + " in place: " + ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace vl
