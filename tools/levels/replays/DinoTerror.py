"""The replay plans of DinoTerror: DinoTerror-finish.input, DinoTerror-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('DinoTerror-finish.input', """DinoTerror from start to finish: along the pen's fence ahead of the beast
from behind, over the logs, left of the beast from ahead, up the refuge, off
it on the boost over the water, along the boardwalk above the pack and its
two gaps, up the pad; all nine pickups, no death. Run with --dt 0.02: the
finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/DinoTerror.py."""),
    'die': ('DinoTerror-die.input', """DinoTerror with one death: on the boardwalk the player misses the jump over
the first gap and drowns, comes back on the island and goes on as
DinoTerror-finish.input does. Run with --dt 0.02: 1 death, all nine
pickups, the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/DinoTerror.py."""),
}


def plan(mode):
    P = Plan('DinoTerror', mode=mode)
    P.hold('Horizontal', 1, Z(6.0), X(3.0), 'right for the first pickup')
    P.hold('Horizontal', -1, Z(16.0), XL(-3.5), 'left for the second, and on along the fence')
    P.at(Z(51.2), 'press Jump', note='over the first log')
    P.at(Z(69.2), 'press Jump', note='over the second')
    P.hold('Horizontal', -1, Z(78.0), XL(-4.5), 'far left: the beast from ahead comes down the right')
    P.hold('Horizontal', 1, Z(108.0), X(0), 'to the refuge')
    P.jump(112.6, 'up the refuge', air=True)
    P.jump(139.3, 'boosted over the water', air=True)
    P.hold('Horizontal', -1, Z(146.0), XL(-4.5), 'to the boardwalk')
    P.at(Z(151.3), 'press Jump', note='up onto it')
    if mode == 'die':
        P.mark(DEAD)
        f = P.mark(ALIVE)
        # Back on the island at x 0: to the boardwalk's lane on the spot, before the pack's ground.
        P.lines.append("hold Horizontal -1 frames %d-%d   # left to the boardwalk's lane" % (f, f + 37))
        P.stand(f, f + 37, 'on the spot')
        P.at(Z(151.3), 'press Jump', note='up onto it')
    P.at(Z(167.4), 'press Jump', note='over the first gap')
    P.at(Z(183.4), 'press Jump', note='over the second')
    P.hold('Horizontal', 1, Z(201.0), X(0), 'to the middle for the last pickup')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
