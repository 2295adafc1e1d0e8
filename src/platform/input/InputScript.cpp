/*
 * Turns the text of an input script into inputs, touches and calls tied to frame numbers, or into
 * one message naming the file and line of a mistake. Each line is split into tokens and read by
 * its own LineParser, which throws a LineError that parseInputScript() catches and completes with
 * the position. The screen size carries over between lines, since touch positions are checked
 * against it and it must come first. Once all lines are read, the steps of each touch are checked
 * in frame order, then calls and touches are sorted by frame.
 */
#include "platform/input/InputScript.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vl {

namespace {

struct Token {
  std::string text{};
  // Set for text written in quotes. Such a token never matches a keyword, so a name that equals
  // one can still be written: hold "button" 1 at 5 holds an axis called button.
  bool quoted = false;
};

// Thrown inside the parser of one line; the caller adds the file and line.
struct LineError {
  std::string message;
};

// Tokens go into messages: keep them short and printable.
std::string show(const Token* t) {
  if (!t) return "the end of the line";
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (std::size_t i = 0; i < t->text.size() && i < kShown; ++i) {
    char c = t->text[i];
    // Escaped the same way tokenize() unescapes, so the message shows the token as it could be
    // typed in a script.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  if (t->text.size() > kShown) out += "...";
  return out + "\"";
}

// Never returns, so callers may dereference a token or optional right after the check that calls
// this. A null token stands for the end of the line.
[[noreturn]] void fail(std::string_view expected, const Token* got) {
  throw LineError{"expected " + std::string(expected) + ", got " + show(got)};
}

// Splits a line at spaces and tabs. Outside quotes a # ends the line, even directly after a word;
// inside quotes it is ordinary text. A line with nothing but blanks or a comment gives no tokens.
std::vector<Token> tokenize(std::string_view line) {
  for (char c : line) {
    // A plain char may be signed, which would make the bytes of UTF-8 text negative and so less
    // than 0x20. As unsigned values they pass. The check covers the whole line, comments included.
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", u);
      throw LineError{"expected printable text, got the control character " + std::string(hex)};
    }
  }
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t{.quoted = true};
      std::size_t j = i + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        if (line[j] == '\\' && j + 1 < line.size() && (line[j + 1] == '"' || line[j + 1] == '\\')) ++j;
        t.text += line[j];
      }
      if (j >= line.size()) throw LineError{"expected a closing \" to end the string"};
      i = j + 1;
      // Without this, "Mouse X"1 would quietly become two tokens.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#')
        throw LineError{"expected a space after the closing \" of a string"};
      tokens.push_back(std::move(t));
    } else {
      // A quote inside a word does not start a string: ab"c is one unquoted token. The loop takes
      // at least one character, so unquoted tokens are never empty.
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '#') ++j;
      tokens.push_back({std::string(line.substr(i, j - i)), false});
      i = j;
    }
  }
  return tokens;
}

bool isIdentifier(std::string_view s) {
  // The cast matters: the character functions are undefined for negative values other than EOF.
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Accepts /Menu/Button but not /, /Menu/ or //Menu, so no part of a path is ever empty.
bool isObjectPath(std::string_view s) {
  if (s.size() < 2 || s[0] != '/' || s.back() == '/') return false;
  return s.find("//") == std::string_view::npos;
}

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads plain decimal digits only, with no sign or blanks; nothing is returned for bad text and
// for values above kMaxScriptFrame alike. Leading zeros count toward the nine digits.
std::optional<std::uint64_t> frameNumber(std::string_view s) {
  // Nine digits are enough for the limit and cannot overflow.
  if (!isDigits(s) || s.size() > 9) return std::nullopt;
  std::uint64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  if (v > kMaxScriptFrame) return std::nullopt;
  return v;
}

// Reads the tokens of one line from left to right and appends the result to the script. An object
// serves a single line, as the read position is never reset.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, int line) : tokens_(std::move(tokens)), line_(line) {}

  void parse(InputScript& out) {
    const Token* verb = next();
    const char* kVerbs = "a command (hold, press, key, pad, touch, drag, screen, joystick, look, report or call)";
    if (!verb || verb->quoted) fail(kVerbs, verb);
    const std::string& v = verb->text;
    // Filled in by the branches that end in the shared push_back below. The touch, screen and call
    // branches store their own kind of entry and return, leaving this one unused.
    ScriptInput in{.line = line_};
    if (v == "hold") {
      if (peekWord("button")) {
        next();
        in.action = ScriptAction::HoldButton;
        in.name = name("a button name");
      } else {
        in.action = ScriptAction::HoldAxis;
        in.name = name("an axis name");
        in.value.x = number("an axis value");
      }
      frames(in, true);
    } else if (v == "press") {
      in.action = ScriptAction::PressButton;
      in.name = name("a button name");
      frames(in, false);
    } else if (v == "key") {
      in.key = key();
      // Only peeks, because frames() must still read the word "at". So "key Space at 10" is a
      // press, while "key Space frames 10-10" is a hold of one frame.
      in.action = peekWord("at") ? ScriptAction::PressKey : ScriptAction::HoldKey;
      frames(in, true);
    } else if (v == "pad") {
      pad(in);
    } else if (v == "touch" || v == "drag") {
      touch(out, v == "drag");
      return;
    } else if (v == "screen") {
      screen(out);
      return;
    } else if (v == "joystick") {
      in.action = ScriptAction::Joystick;
      in.value.x = unitValue("a joystick value from -1 to 1");
      in.value.y = unitValue("a joystick value from -1 to 1");
      frames(in, true);
    } else if (v == "look") {
      in.action = ScriptAction::Look;
      in.value.x = number("a horizontal movement in pixels");
      in.value.y = number("a vertical movement in pixels");
      frames(in, true);
    } else if (v == "report") {
      report(in);
    } else if (v == "call") {
      call(out);
      return;
    } else {
      fail(kVerbs, verb);
    }
    out.inputs.push_back(std::move(in));
  }

 private:
  // Gives null at the end without moving on. The pointers stay valid as long as the parser does,
  // because tokens_ is not changed after construction.
  const Token* next() { return pos_ < tokens_.size() ? &tokens_[pos_++] : nullptr; }
  const Token* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
  bool peekWord(std::string_view word) const {
    const Token* t = peek();
    return t && !t->quoted && t->text == word;
  }

  void end() {
    if (const Token* t = next()) fail("the end of the line", t);
  }

  // Takes quoted and unquoted text, so names with spaces such as "Mouse X" work. Only an empty
  // pair of quotes can give an empty token.
  std::string name(std::string_view what) {
    const Token* t = next();
    if (!t || t->text.empty()) fail(what, t);
    return t->text;
  }

  double real(std::string_view what) {
    const Token* t = next();
    if (!t || t->quoted || t->text.empty()) fail(what, t);
    std::string_view s = t->text;
    // from_chars accepts a leading minus but not a plus.
    if (s[0] == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole token must be used up, so 1.5x is refused instead of being read as 1.5.
    if (ec != std::errc() || p != s.data() + s.size()) fail(what, t);
    // from_chars also reads words such as inf and nan, which are not usable as values.
    if (!std::isfinite(v)) fail("a finite number", t);
    return v;
  }

  float number(std::string_view what) {
    double v = real(what);
    // A double too large for a float would become infinite.
    if (!std::isfinite(float(v))) fail("a finite number", &tokens_[pos_ - 1]);
    return float(v);
  }

  float unitValue(std::string_view what) {
    float v = number(what);
    // The token is already consumed, so the message looks one back. That index exists because
    // number() returns only after reading a token.
    if (v < -1.f || v > 1.f) fail(what, &tokens_[pos_ - 1]);
    return v;
  }

  bool word(const Token* t, std::string_view w) const { return t && !t->quoted && t->text == w; }

  // A whole number from lo to hi, else a message naming what.
  std::uint64_t whole(std::string_view what, std::uint64_t lo, std::uint64_t hi) {
    const Token* t = next();
    // Going through frameNumber() means kMaxScriptFrame caps these values too, whatever hi allows.
    std::optional<std::uint64_t> n = t && !t->quoted ? frameNumber(t->text) : std::nullopt;
    if (!n || *n < lo || *n > hi) fail(what, t);
    return *n;
  }

  void pad(ScriptInput& in) {
    const Token* sub = next();
    if (word(sub, "button")) {
      const Token* t = next();
      std::optional<PadButton> b = t && !t->quoted ? padButtonFromName(t->text) : std::nullopt;
      if (!b) fail("a gamepad button like South, East, Start, Back or DpadUp", t);
      in.padButton = *b;
      in.action = peekWord("at") ? ScriptAction::PressPad : ScriptAction::HoldPad;
    } else if (word(sub, "stick")) {
      const Token* side = next();
      if (!word(side, "left") && !word(side, "right")) fail("left or right after pad stick", side);
      in.action = ScriptAction::PadStick;
      // Names the stick by its horizontal axis alone; value holds both the x and the y of the
      // push.
      in.stick = side->text == "left" ? PadAxis::LeftX : PadAxis::RightX;
      in.value.x = unitValue("a stick value from -1 to 1");
      in.value.y = unitValue("a stick value from -1 to 1");
    } else {
      fail("button or stick after pad", sub);
    }
    frames(in, true);
  }

  void screen(InputScript& out) {
    // A second size would leave earlier touches checked against a different window than later
    // ones.
    if (out.screen)
      throw LineError{"expected one screen line, got a second (the first is line " + std::to_string(out.screen->line) +
                      ")"};
    const std::string kSide = "a screen side from " + std::to_string(kMinScriptScreen) + " to " +
                              std::to_string(kMaxScriptScreen) + " pixels";
    ScriptScreen sc{.line = line_};
    sc.width = int(whole(kSide, kMinScriptScreen, kMaxScriptScreen));
    sc.height = int(whole(kSide, kMinScriptScreen, kMaxScriptScreen));
    end();
    out.screen = sc;
  }

  // A window position on the script's screen, each coordinate checked as it is read.
  Vec2 point(const InputScript& out) {
    // Needs the screen line to have been read; touch() makes sure of that before calling.
    const ScriptScreen& sc = *out.screen;
    const std::string where =
        "a position on the " + std::to_string(sc.width) + "x" + std::to_string(sc.height) + " screen";
    auto coordinate = [&](std::string_view what, int size) {
      float v = number(what);
      // Both edges are included: on a screen 800 wide, 0 and 800 pass and 801 fails.
      if (v < 0.f || v > float(size)) fail(where, &tokens_[pos_ - 1]);
      return v;
    };
    const float x = coordinate("a horizontal position in pixels", sc.width);
    return {x, coordinate("a vertical position in pixels", sc.height)};
  }

  void touch(InputScript& out, bool drag) {
    if (!out.screen)
      throw LineError{
          "expected a screen line (screen <width> <height>) before the first touch, to say what "
          "window size its positions are in"};
    ScriptTouch t{.line = line_};
    t.id = std::uint32_t(whole("a touch id from 0 to " + std::to_string(kMaxScriptTouchId), 0, kMaxScriptTouchId));
    // Borrowed only to receive the frame numbers from frames(); nothing else in it is used.
    ScriptInput timing;
    if (drag) {
      t.action = TouchAction::Drag;
      t.from = point(out);
      t.to = point(out);
      const Token* f = peek();
      // Checked here because frames() would also accept "at", and a drag has to be given as a
      // range.
      if (!word(f, "frames")) fail("\"frames <first>-<last>\"", f);
      frames(timing, true);
    } else {
      const Token* sub = next();
      if (word(sub, "down") || word(sub, "move")) {
        t.action = sub->text == "down" ? TouchAction::Down : TouchAction::Move;
        t.from = point(out);
      } else if (word(sub, "up")) {
        t.action = TouchAction::Up;
      } else {
        fail("down, move or up after the touch id", sub);
      }
      frames(timing, false);
    }
    // For down, move and up, both numbers are the same frame, since frames() was called without a
    // range.
    t.first = timing.first;
    t.last = timing.last;
    out.touches.push_back(t);
  }

  Key key() {
    const Token* t = next();
    std::optional<Key> k = t ? keyFromName(t->text) : std::nullopt;
    if (!k) fail("a key name like Space, A, 7, LeftArrow or F1", t);
    return *k;
  }

  std::uint64_t frame() {
    const Token* t = next();
    std::optional<std::uint64_t> f = t && !t->quoted ? frameNumber(t->text) : std::nullopt;
    // The limit is spelled out in the text, while frameNumber() takes it from kMaxScriptFrame; the
    // two have to be changed together.
    if (!f) fail("a frame number from 0 to 10000000", t);
    return *f;
  }

  // "at <f>", or "frames <a>-<b>" where a range is allowed; then the end of the line.
  void frames(ScriptInput& in, bool rangeAllowed) {
    // Ends by requiring that no tokens are left, so it must be the last thing read from a line,
    // after every name and value.
    const Token* t = next();
    if (t && !t->quoted && t->text == "at") {
      in.first = in.last = frame();
    } else if (rangeAllowed && t && !t->quoted && t->text == "frames") {
      const Token* r = next();
      const char* kRange = "a frame range like 10-20";
      if (!r || r->quoted) fail(kRange, r);
      std::string_view s = r->text;
      // Splits at the first dash, and both sides must be digits: -5-10 fails on its empty left
      // side and 1-2-3 on the right side 2-3.
      std::size_t dash = s.find('-');
      if (dash == std::string_view::npos || !isDigits(s.substr(0, dash)) || !isDigits(s.substr(dash + 1)))
        fail(kRange, r);
      auto a = frameNumber(s.substr(0, dash));
      auto b = frameNumber(s.substr(dash + 1));
      // The shape was right, so what failed is the size of a number; that gets its own message.
      if (!a || !b) fail("a frame range like 10-20 within 0-10000000", r);
      // Equal ends are allowed: 10-10 covers one frame.
      if (*a > *b) fail("a frame range like 10-20 whose first frame is not after its last", r);
      in.first = *a;
      in.last = *b;
    } else {
      fail(rangeAllowed ? "\"at <frame>\" or \"frames <first>-<last>\"" : "\"at <frame>\"", t);
    }
    end();
  }

  void report(ScriptInput& in) {
    const Token* sub = next();
    if (sub && !sub->quoted && sub->text == "press") {
      in.action = ScriptAction::ReportDown;
      in.name = name("a button name");
      frames(in, false);
    } else if (sub && !sub->quoted && sub->text == "hold") {
      in.action = ScriptAction::ReportHeld;
      in.name = name("a button name");
      frames(in, true);
    } else if (sub && !sub->quoted && sub->text == "axis") {
      in.action = ScriptAction::ReportAxis;
      in.name = name("an axis name");
      in.value.x = number("an axis value");
      frames(in, false);
    } else {
      fail("press, hold or axis after report", sub);
    }
  }

  void call(InputScript& out) {
    ScriptCall c{.line = line_};
    const Token* path = next();
    // The path may be quoted, which allows object names with spaces.
    if (!path || !isObjectPath(path->text)) fail("an object path like /Menu/Button", path);
    c.objectPath = path->text;

    const Token* op = next();
    const char* kOp = "Component.operation like PauseController.onPauseButtonClick";
    if (!op || op->quoted) fail(kOp, op);
    // Splits at the first dot. In A.b.c the operation would be b.c, which isIdentifier() then
    // refuses.
    std::size_t dot = op->text.find('.');
    if (dot == std::string::npos) fail(kOp, op);
    c.component = op->text.substr(0, dot);
    c.operation = op->text.substr(dot + 1);
    if (!isIdentifier(c.component) || !isIdentifier(c.operation)) fail(kOp, op);

    // The argument is optional, and an unquoted at means there is none. To pass that word as a
    // string, write it in quotes.
    if (!peekWord("at")) c.argument = argument();
    ScriptInput timing;
    frames(timing, false);
    c.frame = timing.first;
    out.calls.push_back(std::move(c));
  }

  // The written form picks the type: anything quoted is a string, even "true" or "/Menu", then
  // come the two truth words, paths and finally numbers. It peeks first so that the token is
  // consumed once, by the branch that fits.
  CallArgument argument() {
    const Token* t = peek();
    const char* kArg = "an argument (a \"string\", a number, true, false or an /object/path) or \"at\"";
    if (!t) fail(kArg, t);
    if (t->quoted) return next()->text;
    if (t->text == "true" || t->text == "false") return next()->text == "true";
    if (t->text[0] == '/') {
      if (!isObjectPath(t->text)) fail("an object path like /Menu/Button", t);
      return ObjectPath{next()->text};
    }
    double v = real(kArg);
    return v;
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int line_;
};

}  // namespace

// The last frame on which the script does anything, or 0 when it holds no entries.
std::uint64_t InputScript::lastFrame() const {
  std::uint64_t last = 0;
  for (const ScriptInput& in : inputs) last = std::max(last, in.last);
  for (const ScriptCall& c : calls) last = std::max(last, c.frame);
  // A drag lifts its touch on the frame after its range, so a drag over 10-20 still has work on
  // frame 21.
  for (const ScriptTouch& t : touches) last = std::max(last, t.action == TouchAction::Drag ? t.last + 1 : t.first);
  return last;
}

Vec2 ScriptTouch::positionAt(std::uint64_t frame) const {
  // For anything but a drag, this returns from, whatever the frame. Together with the next check
  // it also keeps a drag of one frame from dividing by zero below.
  if (action != TouchAction::Drag || frame <= first) return from;
  if (frame >= last) return to;
  // Here first < frame < last, so the unsigned differences cannot wrap. With a range of 10-20,
  // frame 15 gives 0.5, the midpoint.
  const float t = float(double(frame - first) / double(last - first));
  return from + (to - from) * t;
}

namespace {

// Each touch goes down, moves and lifts in that order, one line a frame. The
// message names the first line (in the file) of a touch that breaks this.
std::string touchOrderError(std::vector<ScriptTouch> touches, std::string_view fileName) {
  // Works on its own copy, grouped by touch and then by frame, because lines may stand in any
  // order in the file. The stable sort keeps file order within a frame, so the later line is the
  // one reported as the second.
  std::stable_sort(touches.begin(), touches.end(), [](const ScriptTouch& a, const ScriptTouch& b) {
    return a.id != b.id ? a.id < b.id : a.first < b.first;
  });
  // The smallest line number with a problem so far, over all touches; 0 while there is none.
  // Touches are visited by id, so a later one can still replace an earlier error.
  int errorLine = 0;
  std::string error;
  std::size_t i = 0;
  while (i < touches.size()) {
    const std::uint32_t id = touches[i].id;
    const std::string name = "touch " + std::to_string(id);
    const ScriptTouch* prev = nullptr;
    int downLine = 0;  // the line that put the touch down; 0 while it is up
    std::string problem;
    for (; i < touches.size() && touches[i].id == id; ++i) {
      const ScriptTouch& t = touches[i];
      // After its first problem the rest of a touch is skipped, since further complaints would
      // mostly follow from that one. The loop still runs on to reach the next id.
      if (!problem.empty()) continue;
      const std::string on = " on frame " + std::to_string(t.first);
      // The last frame the previous line occupies. After a drag over 10-20 this is 21, the frame
      // of its lift, so the next line for that touch can start on 22.
      const std::uint64_t busyUntil = !prev ? 0 : prev->action == TouchAction::Drag ? prev->last + 1 : prev->first;
      const bool goesDown = t.action == TouchAction::Down || t.action == TouchAction::Drag;
      if (prev && t.first <= busyUntil)
        problem = "expected one line a frame for " + name + ", got a second" + on + " (line " +
                  std::to_string(prev->line) + " has it then)";
      else if (goesDown && downLine)
        problem = "expected " + name + " to be up before it goes down" + on + ", got it down since line " +
                  std::to_string(downLine) + " (lift it with \"" + name + " up at <frame>\")";
      else if (!goesDown && !downLine)
        problem = "expected " + name + " to be down" + on + " (put it down with \"" + name +
                  " down <x> <y> at <frame>\" first), got " + (t.action == TouchAction::Move ? "a move" : "an up");
      if (!problem.empty()) {
        if (!errorLine || t.line < errorLine) {
          errorLine = t.line;
          error = std::string(fileName) + ":" + std::to_string(t.line) + ": " + problem;
        }
        continue;
      }
      if (t.action == TouchAction::Down) downLine = t.line;
      // A drag includes its own lift, so the touch is up again afterwards and may go down anew
      // without an up line.
      if (t.action == TouchAction::Up || t.action == TouchAction::Drag) downLine = 0;
      prev = &t;
    }
  }
  return error;
}

}  // namespace

// Stops at the first line that cannot be read. The order of touches is checked only when every
// line has parsed, because a later line may supply an earlier frame.
InputScriptParse parseInputScript(std::string_view text, std::string_view fileName) {
  InputScript script{.fileName = std::string(fileName)};
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNo = 0;
  std::size_t start = 0;
  // The end is included so that text after the last newline, even if empty, is taken as a line;
  // start is then set past the end to finish the loop.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Lines ending in a carriage return and newline leave the return behind, which tokenize()
    // would refuse as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      if (line.size() > kMaxScriptLineBytes)
        throw LineError{"expected a line of at most " + std::to_string(kMaxScriptLineBytes) + " bytes, got " +
                        std::to_string(line.size()) + " bytes"};
      std::vector<Token> tokens = tokenize(line);
      if (tokens.empty()) continue;
      LineParser(std::move(tokens), lineNo).parse(script);
    } catch (const LineError& e) {
      return {std::nullopt, std::string(fileName) + ":" + std::to_string(lineNo) + ": " + e.message};
    }
  }
  // Calls on the same frame keep the order of their lines.
  std::stable_sort(script.calls.begin(), script.calls.end(),
                   [](const ScriptCall& a, const ScriptCall& b) { return a.frame < b.frame; });
  if (std::string error = touchOrderError(script.touches, fileName); !error.empty()) return {std::nullopt, error};
  std::stable_sort(script.touches.begin(), script.touches.end(),
                   [](const ScriptTouch& a, const ScriptTouch& b) { return a.first < b.first; });
  return {std::move(script), {}};
}

InputScriptParse loadInputScript(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  // Asked before opening, so an oversized file is turned down without being loaded. The error code
  // form reports a missing file as a message instead of throwing.
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return {std::nullopt, name + ": cannot read the input script (" + ec.message() + ")"};
  if (size > kMaxScriptFileBytes)
    return {std::nullopt,
            name + ": expected an input script of at most 16 MiB, got " + std::to_string(size) + " bytes"};
  // Binary mode passes the bytes on unchanged; line endings are left to parseInputScript().
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return {std::nullopt, name + ": cannot read the input script"};
  return parseInputScript(text.str(), name);
}

}  // namespace vl
