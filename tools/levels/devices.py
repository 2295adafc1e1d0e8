"""Turns a level's finish script into the same run on a gamepad and on a touch screen.

    python3 tools/levels/devices.py TrainingBegin          # TrainingBegin-pad.input and -touch.input
    python3 tools/levels/devices.py --all                  # every level that has a finish script
    python3 tools/levels/devices.py TrainingBegin --screen 720x1280 --out /tmp   # a portrait phone
    python3 tools/levels/devices.py TrainingBegin --script TrainingBegin-die.input --mode die

The finish scripts (written by the plans in tools/levels/replays/) hold the
named axes and press the named buttons. Here each of those becomes what a
player's hands do:

- on the gamepad, the moves push the left stick (`pad stick left`), a look
  turns the right stick by as much, Jump is the South button, Crouch East,
  Pause Start and Restart Back;
- on the touch screen, the moves drag a finger on the on-screen joystick, a
  look drags one on the look pad by as many pixels, and Jump, Crouch and Pause
  are touches on their buttons, found where the game lays them out on the
  chosen screen (it asks the game: a headless run's dump holds every control's
  rectangle).

Then it plays both with vaultline-trace and holds each frame's place of the
player against the keyboard run's: the converted scripts are written only
when they are the same run, frame for frame (a mismatch names the first
frame that differs). Standard library only.
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
import tempfile
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUILD = os.path.join(ROOT, "build", "src", "app")
GAME = os.environ.get("VL_GAME", os.path.join(BUILD, "vaultline"))
TRACE = os.environ.get("VL_TRACE", os.path.join(BUILD, "vaultline-trace"))
INPUT = os.path.join(ROOT, "assets", "input")

DT = 0.02
PAD_BUTTONS = {"Jump": "South", "Crouch": "East", "Pause": "Start", "Restart": "Back"}
# The keys of the default bindings, for scripts that press keys rather than names.
KEY_MOVES = {"w": ("Vertical", 1), "uparrow": ("Vertical", 1), "s": ("Vertical", -1), "downarrow": ("Vertical", -1),
             "d": ("Horizontal", 1), "rightarrow": ("Horizontal", 1), "a": ("Horizontal", -1),
             "leftarrow": ("Horizontal", -1)}
KEY_BUTTONS = {"space": "Jump", "c": "Crouch", "leftctrl": "Crouch", "escape": "Pause", "r": "Restart"}
# Input-layer figures the gamepad look goes through (InputDef): the sticks' round
# dead zone, the right stick's "Mouse X" units a second at a full push and its
# response curve (the push past the dead zone is raised to this power).
STICK_DEAD_ZONE = 0.15
STICK_LOOK_RATE = 800.0
STICK_LOOK_CURVE = 2.0
CONTROLS = "/PauseMenu/GameplayCanvas/TouchControls/"
# Where on the joystick a finger pushes, as a fraction of the handle's travel:
# inside its rectangle, and past the 0.7 at which a move counts as full.
PUSH = 0.9


class ScriptError(Exception):
    pass


def frames_of(words, where):
    """(first, last) of "at f" or "frames a-b" at the end of a command."""
    if len(words) >= 2 and words[-2] == "at":
        f = int(words[-1])
        return f, f, words[:-2]
    if len(words) >= 2 and words[-2] == "frames":
        a, b = words[-1].split("-")
        return int(a), int(b), words[:-2]
    raise ScriptError("%s: expected \"at <frame>\" or \"frames <first>-<last>\"" % where)


class KeyboardRun:
    """What a finish script does, frame by frame: the moves, the look, the buttons and the calls."""

    def __init__(self, path, text=None):
        self.name = os.path.basename(path)
        self.header = []
        self.moves = {}  # frame -> [horizontal, vertical]
        self.looks = {}  # frame -> [x, y] "Mouse X"/"Mouse Y" units
        self.presses = []  # (frame, button, note)
        self.holds = []  # (first, last, button, note)
        self.calls = []  # whole lines, passed on as they are
        self.notes = {}  # frame -> note of a move starting there
        self.last = 0
        if text is None:
            with open(path) as f:
                text = f.read()
        body = False
        for n, line in enumerate(text.splitlines(), 1):
            if not body and line.startswith("#"):
                self.header.append(line[1:].strip())
                continue
            body = True
            self._line(line, "%s:%d" % (self.name, n))

    def _line(self, line, where):
        code, _, note = line.partition("#")
        try:
            words = shlex.split(code)
        except ValueError as e:
            raise ScriptError("%s: %s" % (where, e))
        if not words:
            return
        note = note.strip()
        first, last, head = frames_of(words, where)
        self.last = max(self.last, last)
        verb = head[0]
        if verb == "call":
            self.calls.append((first, line.strip()))
        elif verb == "hold" and len(head) == 3 and head[1] in ("Vertical", "Horizontal"):
            self._axis(self.moves, 0 if head[1] == "Horizontal" else 1, float(head[2]), first, last, note)
        elif verb == "hold" and len(head) == 3 and head[1] in ("Mouse X", "Mouse Y"):
            self._axis(self.looks, 0 if head[1] == "Mouse X" else 1, float(head[2]), first, last, note)
        elif verb == "hold" and len(head) == 3 and head[1] == "button" and head[2] in PAD_BUTTONS:
            self.holds.append((first, last, head[2], note))
        elif verb == "press" and len(head) == 2 and head[1] in PAD_BUTTONS:
            self.presses.append((first, head[1], note))
        elif verb == "key" and len(head) == 2 and head[1].lower() in KEY_MOVES:
            axis, value = KEY_MOVES[head[1].lower()]
            self._axis(self.moves, 0 if axis == "Horizontal" else 1, value, first, last, note)
        elif verb == "key" and len(head) == 2 and head[1].lower() in KEY_BUTTONS:
            button = KEY_BUTTONS[head[1].lower()]
            if first == last and words[-2] == "at":
                self.presses.append((first, button, note))
            else:
                self.holds.append((first, last, button, note))
        else:
            raise ScriptError("%s: no gamepad or touch form for \"%s\" (the moves, the look, Jump, Crouch, "
                              "Pause, Restart and calls have one)" % (where, code.strip()))

    def _axis(self, table, i, value, first, last, note):
        # As in the game, the later line wins where two cover a frame.
        for f in range(first, last + 1):
            table.setdefault(f, [0.0, 0.0])[i] = value
        if note:
            self.notes.setdefault(first, note)

    def runs(self, table):
        """Runs of frames with the same value: (first, last, value), zero runs left out."""
        out, f = [], 0
        while f <= self.last:
            v = tuple(table.get(f, (0.0, 0.0)))
            g = f
            while g + 1 <= self.last and tuple(table.get(g + 1, (0.0, 0.0))) == v:
                g += 1
            if v != (0.0, 0.0):
                out.append((f, g, v))
            f = g + 1
        return out


def num(v):
    """A number as short as it can be written and still read back as the same float."""
    return str(int(v)) if v == int(v) else "%.9g" % v


def line(text, note=""):
    return text + ("   # " + note if note else "")


def layout(scene, width, height):
    """The touch controls' rectangles on a width x height screen, as the game lays them out, and the
    look's gamepad sensitivity."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "screen.input")
        dump = os.path.join(tmp, "dump.json")
        with open(script, "w") as f:
            f.write("screen %d %d\n" % (width, height))
        subprocess.run([GAME, "--headless", "--scene", scene, "--touch", "--input", script, "--frames", "3",
                        "--dump", dump, "--data-dir", os.path.join(tmp, "data")],
                       check=True, capture_output=True)
        with open(dump) as f:
            objects = {o["path"]: o for o in json.load(f)["objects"]}
    rects = {}
    for name in ("Joystick", "LookPad", "JumpButton", "CrouchButton", "PauseButton"):
        o = objects.get(CONTROLS + name)
        if not o or not o["active"]:
            raise ScriptError("%s: %s%s is not shown on a touch screen" % (scene, CONTROLS, name))
        r = o["components"]["UiRect"]
        rects[name] = (r["screenMin"][0], r["screenMin"][1], r["screenMax"][0], r["screenMax"][1])
    joystick = objects[CONTROLS + "Joystick"]["components"]["VariableJoystick"]
    camera = next(o for o in objects.values() if "Pure_FPP_Camera" in o["components"])
    return rects, joystick, camera["components"]["Pure_FPP_Camera"]["GamepadSensitivity"]


def center(rect):
    return ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)


def header(run, device):
    lines = [l for l in run.header if not l.startswith("Written by")]
    lines += [""] + textwrap.wrap("The same run %s. Converted from %s by tools/levels/devices.py." %
                                  (device, run.name), 76, break_on_hyphens=False)
    return "".join("# " + l + "\n" if l else "#\n" for l in lines)


def gamepad(run, sensitivity, round_stick=False):
    """The gamepad's lines. round_stick: the stick moves in a round gate, so a diagonal reaches
    about 0.71 on each axis rather than the corner (1, 1)."""
    out = []
    for a, b, (x, y) in run.runs(run.moves):
        length = (x * x + y * y) ** 0.5
        if round_stick and length > 1:
            x, y = x / length, y / length
        out.append((a, line("pad stick left %s %s frames %d-%d" % (num(x), num(y), a, b), run.notes.get(a, ""))))
    full = STICK_LOOK_RATE * DT * sensitivity  # "Mouse X" units a frame at a full push
    for a, b, look in run.runs(run.looks):
        share = [v / full for v in look]
        turn = (share[0] ** 2 + share[1] ** 2) ** 0.5  # the look wanted, as a share of the full turn
        if turn > 1:
            raise ScriptError("%s: a look of (%s, %s) units a frame (frames %d-%d) is more than the right stick's "
                              "full push, %s" % (run.name, num(look[0]), num(look[1]), a, b, num(full)))
        # Undo the response curve, then the round dead zone: the stick's length past the zone.
        length = STICK_DEAD_ZONE + (1 - STICK_DEAD_ZONE) * turn ** (1 / STICK_LOOK_CURVE)
        push = [0.0 if v == 0 else v / turn * length for v in share]
        out.append((a, line("pad stick right %s %s frames %d-%d" % (num(push[0]), num(push[1]), a, b))))
    for f, button, note in run.presses:
        out.append((f, line("pad button %s at %d" % (PAD_BUTTONS[button], f), note)))
    for a, b, button, note in run.holds:
        out.append((a, line("pad button %s frames %d-%d" % (PAD_BUTTONS[button], a, b), note)))
    return out


def touch(run, rects, joystick, width, height):
    out = []
    # The joystick: one finger, down where the move starts, moved as it changes, lifted when it stops.
    stick = rects["Joystick"]
    c = center(stick)
    radius = joystick.get("handleRange", 1) * 0.5 * min(stick[2] - stick[0], stick[3] - stick[1])
    if joystick.get("floating") or joystick.get("snapX") or joystick.get("snapY"):
        raise ScriptError("%s: the converter places fingers on a fixed joystick without snapping" % run.name)
    down_until = None
    for a, b, (x, y) in run.runs(run.moves):
        full = all(v in (-1.0, 0.0, 1.0) for v in (x, y))
        k = PUSH * radius if full else radius
        p = (c[0] + x * k, c[1] - y * k)
        verb = "move" if down_until == a - 1 else "down"
        if verb == "down" and down_until is not None:
            out.append((down_until + 1, "touch 1 up at %d" % (down_until + 1)))
        out.append((a, line("touch 1 %s %s %s at %d" % (verb, num(p[0]), num(p[1]), a), run.notes.get(a, ""))))
        down_until = b
    if down_until is not None and down_until < run.last:
        out.append((down_until + 1, "touch 1 up at %d" % (down_until + 1)))

    # The buttons: a touch on the frame of the press, lifted on the next; two
    # fingers take turns so presses on frames in a row are two touches.
    ids = {"Jump": [2, 3], "Crouch": [4, 5], "Pause": [6, 7]}
    places = {"Jump": center(rects["JumpButton"]), "Crouch": center(rects["CrouchButton"]),
              "Pause": center(rects["PauseButton"])}
    busy = {}

    def finger(button, first, last):
        for i in ids[button]:
            if busy.get(i, -1) < first:
                busy[i] = last
                return i
        raise ScriptError("%s: three touches of %s at once near frame %d" % (run.name, button, first))

    taps = [(f, f, button, note) for f, button, note in run.presses] + list(run.holds)
    for a, b, button, note in sorted(taps):
        if button not in ids:
            raise ScriptError("%s: %s has no on-screen control" % (run.name, button))
        # The pause button clicks when its touch ends: the touch starts a frame
        # earlier, so the pause comes on the frame the key's would.
        if button == "Pause":
            a, b = a - 1, b - 1
        i = finger(button, a, b + 1)
        x, y = places[button]
        out.append((a, line("touch %d down %s %s at %d" % (i, num(x), num(y), a), note)))
        out.append((b + 1, "touch %d up at %d" % (i, b + 1)))

    # The look: a finger on the pad, down a frame before the turn (a touch's
    # first frame turns nothing), moved by the turn's pixels each frame, and
    # lifted after it; the whole stroke stays on the pad.
    pad = rects["LookPad"]
    f = 0
    while f <= run.last:
        if tuple(run.looks.get(f, (0.0, 0.0))) == (0.0, 0.0):
            f += 1
            continue
        a = f
        path = [(0.0, 0.0)]
        while f <= run.last and tuple(run.looks.get(f, (0.0, 0.0))) != (0.0, 0.0):
            x, y = run.looks[f]
            # Window y grows downward; the look's y is up.
            path.append((path[-1][0] + x, path[-1][1] - y))
            f += 1
        xs, ys = [p[0] for p in path], [p[1] for p in path]
        sx, sy = pad[0] + 1 - min(xs), pad[1] + 1 - min(ys)
        if a == 0 or max(xs) - min(xs) > pad[2] - pad[0] - 2 or max(ys) - min(ys) > pad[3] - pad[1] - 2:
            raise ScriptError("%s: the look on frames %d-%d does not fit one stroke on the look pad" %
                              (run.name, a, f - 1))
        out.append((a - 1, "touch 8 down %s %s at %d" % (num(sx), num(sy), a - 1)))
        for i, (x, y) in enumerate(path[1:]):
            out.append((a + i, "touch 8 move %s %s at %d" % (num(sx + x), num(sy + y), a + i)))
        out.append((f, "touch 8 up at %d" % f))
    return out


def body(lines, calls, first=()):
    """The script's text: the first lines, then every line by its frame (lines of a frame as made)."""
    return "\n".join(list(first) + [t for _, t in sorted(lines + calls, key=lambda x: x[0])]) + "\n"


def write(path, head, lines, calls, first=()):
    with open(path, "w") as f:
        f.write(head + body(lines, calls, first))


def trace(scene, script, frames, mode, touch_screen=False):
    args = [TRACE, scene, script, str(frames), "--mode", mode] + (["--touch"] if touch_screen else [])
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode:
        raise ScriptError("%s failed: %s" % (" ".join(args), done.stderr.strip()))
    return [l for l in done.stdout.splitlines() if l and l[0].isdigit()]


def same_run(scene, mode, keyboard, converted, touch_screen):
    """None when the converted script plays the keyboard run frame for frame, else the first difference."""
    frames = 20000
    want = trace(scene, keyboard, frames, mode)
    got = trace(scene, converted, frames, mode, touch_screen)
    for w, g in zip(want, got):
        if w != g:
            return "frame %s: keyboard %s, converted %s" % (w.split()[0], w, g)
    if len(want) != len(got):
        return "the keyboard run has %d frames, the converted one %d" % (len(want), len(got))
    if not want or not want[-1].endswith(" 1"):
        return "the keyboard run does not finish"
    return None


def convert(scene, script, width, height, mode="time", check=True, out=INPUT):
    src = os.path.join(INPUT, script)
    run = KeyboardRun(src)
    rects, joystick, sensitivity = layout(scene, width, height)
    base = script[:-len(".input")]
    base = base[:-len("-finish")] if base.endswith("-finish") else base
    made = {}
    for device, suffix, touch_screen in (("on a gamepad", "pad", False), ("on a touch screen", "touch", True)):
        path = os.path.join(out, "%s-%s.input" % (base, suffix))
        if touch_screen:
            what = "%s, %dx%d: the joystick, the look pad and the buttons where they are on that screen" % (
                device, width, height)
            lines = touch(run, rects, joystick, width, height)
            first = ["screen %d %d" % (width, height)]
        else:
            what = device + ": the left stick walks, the right stick looks, South jumps, East crouches"
            lines = gamepad(run, sensitivity)
            first = []
        tmp = path + ".new"
        write(tmp, header(run, what), lines, run.calls, first)
        problem = same_run(scene, mode, src, tmp, touch_screen) if check else None
        if problem:
            os.remove(tmp)
            raise ScriptError("%s: the %s script is not the same run as %s: %s" % (scene, suffix, script, problem))
        os.replace(tmp, path)
        made[suffix] = path
        print("%s: %s, the same run as %s" % (scene, path, script))
    return made


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("levels", nargs="*", help="levels to convert (their <Level>-finish.input)")
    ap.add_argument("--all", action="store_true", help="every level with a finish script")
    ap.add_argument("--script", help="the script to convert (default <Level>-finish.input)")
    ap.add_argument("--mode", default="time", help="the game mode to check the runs in (default time)")
    ap.add_argument("--screen", default="2400x1080", help="the touch screen's size (default 2400x1080)")
    ap.add_argument("--out", default=INPUT, help="the folder to write to (default assets/input)")
    args = ap.parse_args()
    width, height = (int(v) for v in args.screen.split("x"))
    levels = args.levels
    if args.all:
        levels = sorted(n[:-len("-finish.input")] for n in os.listdir(INPUT)
                        if n.endswith("-finish.input") and not n.startswith("lvl"))
    if not levels:
        ap.error("name a level or give --all")
    try:
        for level in levels:
            convert(level, args.script or level + "-finish.input", width, height, args.mode, out=args.out)
    except (ScriptError, subprocess.CalledProcessError) as e:
        sys.exit("devices.py: %s" % e)


if __name__ == "__main__":
    main()
