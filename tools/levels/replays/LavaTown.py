"""The replay plans of LavaTown: LavaTown-finish.input, LavaTown-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('LavaTown-finish.input', """LavaTown from start to finish, ahead of the lava all the way: over the
footbridge, up the roofs, boosted over the gaps, up the clock tower and the
church on the jump pads, over the chimneys to the spire; all thirteen
pickups, no death. Run with --dt 0.02: the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/LavaTown.py."""),
    'die': ('LavaTown-die.input', """LavaTown with one death: the player steps left off the square into the
canal's lava, comes back at the start 1.4 s later and then plays as
LavaTown-finish.input. Run with --dt 0.02: 1 death, all thirteen pickups,
the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/LavaTown.py."""),
}


def plan(mode):
    die = mode == "die"
    P = Plan('LavaTown', mode=mode)
    if die:
        P.hold('Horizontal', -1, Z(6.0), XL(-2.5), 'step left into the canal')
        P.mark(DEAD)
        P.mark(ALIVE)
    P.at(Z(9.0), 'press Jump', note='onto the footbridge over the canal')
    P.hold('Horizontal', 1, Z(16.0), X(2.5), 'right for the pickup by the lamp')
    P.hold('Horizontal', -1, Z(20.5), XL(0), 'back to the middle')
    P.at(Z(33.0), 'press Jump', note='onto the cart')
    P.at(Z(37.0), 'press Jump', note='onto the first roof')
    P.at(Z(47.6), 'press Jump', note='over the gap')
    P.at(Z(57.0), 'press Jump', note='up a roof')
    P.at(Z(67.6), 'press Jump', note='the wide gap: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(87.4), 'press Jump', note='boosted off the long roof')
    P.at(Z(109.0), 'press Crouch', note='crouch under the beam')
    P.at(Z(114.5), 'press Crouch', note='stand up')
    P.at(Z(121.6), 'press Jump', note='up and over: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(133.6), 'press Jump', note='the bell tower: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(151.8), 'press Jump', note='the first chimney')
    P.at(Z(155.8), 'press Jump', note='the second')
    P.at(Z(159.8), 'press Jump', note='the third')
    P.at(Z(163.8), 'press Jump', note='the fourth')
    P.at(Z(167.8), 'press Jump', note='down onto the long roof')
    P.at(Z(185.4), 'press Jump', note='boosted over the hall: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(214.0), 'press Crouch', note='crouch into the attic')
    P.at(Z(227.0), 'press Crouch', note='stand up')
    P.at(Z(235.6), 'press Jump', note='over the nave: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(255.0), 'press Jump', note='up a roof')
    P.at(Z(265.6), 'press Jump', note='up and over: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(277.6), 'press Jump', note='the spire: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
