"""The replay plans of GetOut: GetOut-finish.input, GetOut-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('GetOut-finish.input', """GetOut from start to finish ahead of the lava: up every step, ledge and pad,
boosted over the gaps, crawling through the vent, round the pools, stopping
only where a hammer needs it; all ten pickups, no death. Run with --dt 0.02:
the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/GetOut.py."""),
    'die': ('GetOut-die.input', """GetOut with one death: on the ledge past the crack the player walks into
the pool of still lava, comes back at the checkpoint before the crack with the
lava put back down and climbs on as GetOut-finish.input does. Run with --dt
0.02: 1 death, all ten pickups, the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/GetOut.py."""),
}


def jump(P, z, air=False, note=""):
    P.at(Z(z), 'press Jump', note=note)
    if air:
        P.at(NOW, 'press Jump', offset=10, note='the air jump')


def plan(mode):
    P = Plan('GetOut', mode=mode)
    for z in (9.3, 13.3, 17.3, 21.3):
        jump(P, z, note='up a step')
    jump(P, 25.3, True, 'up the ledge')
    jump(P, 45.6, True, 'boosted over the gap')
    for z in (61.8, 65.8, 69.8):
        jump(P, z, note='up a step')
    jump(P, 73.8, True, 'up a ledge')
    jump(P, 81.8, True, 'up the next')
    P.at(Z(95.2), 'press Crouch', note='crawl into the vent')
    P.at(Z(104.2), 'press Crouch', note='stand up')
    jump(P, 109.9, True, 'over the crack')
    if mode == 'die':
        P.hold('Horizontal', -1, Z(114.0), XL(-1.5), 'into the pool')
        P.mark(DEAD)
        P.mark(ALIVE)
        jump(P, 109.9, True, 'over the crack again')
    P.hold('Horizontal', 1, Z(114.0), X(2.0), 'right of the pool, through the pickup')
    P.hold('Horizontal', -1, Z(123.0), XL(0), 'back to the middle')
    for z in (127.0, 131.0, 135.0):
        jump(P, z, note='up a step')
    P.safe_wait(Z(146.7), Z(152.0), note='until the hammer swings up')
    jump(P, 157.0, True, 'up a ledge')
    jump(P, 165.0, True, 'up the next')
    jump(P, 183.3, True, 'boosted over the gap')
    for z in (199.5, 203.5, 207.5):
        jump(P, z, note='up a step')
    P.hold('Horizontal', 1, Z(213.0), X(2.0), 'right of the first pool')
    P.hold('Horizontal', -1, Z(220.0), XL(-2.0), 'left of the second')
    P.hold('Horizontal', 1, Z(226.0), X(0), 'back to the middle')
    for z in (229.5, 237.5, 245.5):
        jump(P, z, True, 'up a ledge')
    P.safe_wait(Z(257.2), Z(275.0), note='until the two hammers swing up')
    for z in (275.5, 279.5, 283.5):
        jump(P, z, note='up a step')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
