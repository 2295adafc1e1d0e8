"""Writes a level's input script step by step against the game itself.

A plan says what the player does where ("jump when z reaches 45", "step
right until x is 2.5", "wait until the hammers swing up"); each step runs the
level headless with the script so far (build/src/app/vaultline-trace) and
puts the step's line at the frame where its condition first holds. The run
is the same every time, so the script that comes out finishes the level as
the plan says. The plans of the season's levels are in tools/levels/replays/;
run one to write its scripts under assets/input/:

    python3 tools/levels/replays/TrainingBegin.py

A walking player moves 0.12 a frame (6 a second), so conditions on z place
the moves to a tenth of a unit.

A plan may be played with a device, `Plan(scene, device="pad")` or
`device="touch"`: each step then plays the script so far turned into that
device's lines (tools/levels/devices.py: the left stick or the on-screen
joystick for the moves, buttons or taps for the presses) and `write()`
writes the device's script, so the steps fall where they do on that device.
`round_stick=True` plays a gamepad whose stick moves in a round gate (a
diagonal gives 0.71 each way, which the round dead zone keeps a full move);
`screen=(w, h)` sets the touch screen (2400 x 1080 by default).
"""
import os
import re
import subprocess

import devices

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TRACE = os.environ.get("VL_TRACE", os.path.join(ROOT, "build", "src", "app", "vaultline-trace"))
SCRATCH = os.path.join(ROOT, "build", "replay-plan.input")


def Z(v):
    return lambda r: r["z"] >= v


def X(v):
    return lambda r: r["x"] >= v


def XL(v):
    return lambda r: r["x"] <= v


def ABOARD(z, y):
    """Past z and still at least y high: on a deck or a ledge, not falling past it."""
    return lambda r: r["z"] >= z and r["y"] >= y


def DEAD(r):
    return r["dead"]


def ALIVE(r):
    return not r["dead"]


def NOW(r):
    return True


class Plan:
    def __init__(self, scene, mode="time", horizon=7000, device=None, round_stick=False, screen=(2400, 1080)):
        assert device in (None, "pad", "touch"), device
        self.scene, self.mode, self.horizon = scene, mode, horizon
        self.device, self.round_stick, self.screen = device, round_stick, screen
        self.lines = []
        self.last = 0
        self.end = None
        self._layout = None

    def script(self, end=None):
        text = "\n".join(["hold Vertical 1 frames 0-%d" % (end or self.horizon)] + self.lines) + "\n"
        return self.on_device(text) if self.device else text

    def on_device(self, text):
        """The script's lines as the plan's device plays them."""
        run = devices.KeyboardRun(self.scene + ".input", text)
        if self._layout is None:
            self._layout = devices.layout(self.scene, *self.screen)
        rects, joystick, sensitivity = self._layout
        if self.device == "pad":
            return devices.body(devices.gamepad(run, sensitivity, self.round_stick), run.calls)
        return devices.body(devices.touch(run, rects, joystick, *self.screen), run.calls,
                            ["screen %d %d" % self.screen])

    def trace(self):
        with open(SCRATCH, "w") as f:
            f.write(self.script())
        touch = ["--touch"] if self.device == "touch" else []
        out = subprocess.run([TRACE, self.scene, SCRATCH, str(self.horizon), "--mode", self.mode] + touch,
                             capture_output=True, text=True, check=True).stdout
        rows = []
        for line in out.splitlines():
            m = re.match(r"(\d+) (\S+) (\S+) (\S+) (\d+) (\S+) ([01]) ([01])$", line)
            if m:
                f, x, y, z, die, col, dead, end = m.groups()
                rows.append(dict(f=int(f), x=float(x), y=float(y), z=float(z), die=int(die), col=float(col),
                                 dead=dead == "1", end=end == "1"))
        return rows

    def find(self, cond, after):
        rows = self.trace()
        for r in rows:
            if r["f"] > after and cond(r):
                return r["f"], r
        raise RuntimeError("%s: the condition never holds after frame %d; the run ends at %s" %
                           (self.scene, after, rows[-1] if rows else None))

    def _line(self, text, note):
        self.lines.append(text + ("   # " + note if note else ""))

    def at(self, cond, command, offset=0, note=""):
        """`command` (e.g. "press Jump") on the first frame after the last step where cond holds."""
        f = self.find(cond, self.last)[0] + offset
        self._line("%s at %d" % (command, f), note)
        self.last = f
        return f

    def jump(self, z, note, air=False):
        """Jump once z reaches the given value; with air, the air jump ten frames later."""
        self.at(Z(z), 'press Jump', note=note + (': a jump...' if air else ''))
        if air:
            self.at(NOW, 'press Jump', offset=10, note='...and the air jump')

    def hold(self, axis, value, start, until, note=""):
        """Holds the axis from where `start` holds until `until` does."""
        f1 = self.find(start, self.last)[0]
        self.lines.append("hold %s %s frames %d-%d" % (axis, value, f1, self.horizon))
        f2 = self.find(until, f1)[0]
        self.lines.pop()
        self._line("hold %s %s frames %d-%d" % (axis, value, f1, f2), note)
        self.last = f2
        return f1, f2

    def mark(self, cond):
        """Moves on to the first frame where cond holds, without a command."""
        self.last = self.find(cond, self.last)[0]
        return self.last

    def stand(self, first, last, note=""):
        self._line("hold Vertical 0 frames %d-%d" % (first, last), note)
        self.last = last

    def wait_phase(self, period, lo, hi, note=""):
        """Stands still until the frame number modulo `period` lies in lo..hi (a mechanism's cycle)."""
        f = self.last + 1
        while not lo <= f % period <= hi:
            f += 1
        if f > self.last + 1:
            self.stand(self.last + 1, f - 1, note)
        self.last = f
        return f

    def safe_wait(self, at_cond, goal, candidates=range(0, 110, 4), note="wait for it"):
        """Stops where at_cond first holds for the shortest of the waits after which the player
        reaches `goal` without a death on the way."""
        f0, r0 = self.find(at_cond, self.last)
        for w in candidates:
            extra = ["hold Vertical 0 frames %d-%d   # %s" % (f0, f0 + w - 1, note)] if w else []
            self.lines += extra
            rows = self.trace()
            del self.lines[len(self.lines) - len(extra):]
            for r in rows:
                if r["f"] <= f0:
                    continue
                if r["die"] > r0["die"]:
                    break
                if goal(r):
                    self.lines += extra
                    self.last = f0 + w
                    return w
        raise RuntimeError("%s: no wait at frame %d gets the player through" % (self.scene, f0))

    def write(self, name, header, margin=50):
        """Writes assets/input/<name> with the header as its comment, ending `margin` frames after
        the finish; returns the finish's row."""
        rows = self.trace()
        end = next((r for r in rows if r["end"]), None)
        if not end:
            raise RuntimeError("%s: the plan does not reach the finish; the run ends at %s" % (self.scene, rows[-1]))
        text = header.strip().replace("{frame}", str(end["f"])).replace("{seconds}", "%.1f" % (end["f"] * 0.02))
        comment = "".join("# " + l + "\n" if l else "#\n" for l in text.split("\n"))
        with open(os.path.join(ROOT, "assets", "input", name), "w") as f:
            f.write(comment + self.script(end["f"] + margin))
        print("%s: %s, finish at frame %d (%.1f s), %d deaths, %g pickups" %
              (self.scene, name, end["f"], end["f"] * 0.02, end["die"], end["col"]))
        return end
