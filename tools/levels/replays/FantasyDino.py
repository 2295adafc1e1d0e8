"""The replay plans of FantasyDino: FantasyDino-finish.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('FantasyDino-finish.input', """FantasyDino from start to finish: past the penned beast, out to the right
round the slow one, across for the pickup by the rock, onto the refuge as
the second comes, off its far side and away over the log, up the ledge,
over the stones and up the pad to the nest; all eight pickups, no death.
Run with --dt 0.02: the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/FantasyDino.py."""),
}


def plan(mode):
    P = Plan('FantasyDino', mode=mode)
    P.hold('Horizontal', -1, Z(14.0), XL(-4.5), 'left for the second pickup')
    P.hold('Horizontal', 1, Z(21.0), X(0), 'back to the middle')
    P.hold('Horizontal', 1, Z(50.0), X(5.5), 'the beast comes: out to the right')
    P.hold('Horizontal', -1, Z(75.0), XL(-4.5), 'past it: across for the pickup by the rock')
    P.hold('Horizontal', 1, Z(88.5), X(0), 'back to the middle')
    P.at(Z(94.6), 'press Jump', note='onto the refuge: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(101.3), 'press Jump', note='off the far side: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump, and run')
    P.at(Z(110.6), 'press Jump', note='over the log')
    P.at(Z(128.8), 'press Jump', note='up the ledge, out of their reach')
    P.at(Z(137.6), 'press Jump', note='the first stone')
    P.at(Z(142.6), 'press Jump', note='the second')
    P.at(Z(147.6), 'press Jump', note='the third')
    P.at(Z(152.6), 'press Jump', note='the fourth')
    P.at(Z(157.6), 'press Jump', note='the far bank, then the pad')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
