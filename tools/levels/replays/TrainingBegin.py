"""The replay plans of TrainingBegin: TrainingBegin-finish.input, TrainingBegin-die.input, and the
finish planned on a gamepad whose stick moves in a round gate, TrainingBegin-roundpad.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('TrainingBegin-finish.input', """TrainingBegin from start to finish, every lesson taken as taught and all ten
pickups on the way, no death. Run with --dt 0.02 (one physics step a frame):
the finish at frame {frame}, about {seconds} s on the stopwatch.
Written by tools/levels/replays/TrainingBegin.py."""),
    'die': ('TrainingBegin-die.input', """TrainingBegin with one death: as TrainingBegin-finish.input, but past the
sixth checkpoint the player walks straight into the first lava trap, comes
back at the checkpoint 1.4 s later and then goes round it. Run with --dt
0.02; 1 death, all ten pickups, the finish at frame {frame} (about {seconds} s).
Written by tools/levels/replays/TrainingBegin.py."""),
}
ROUND_PAD = ('TrainingBegin-roundpad.input', """TrainingBegin from start to finish on a gamepad whose stick moves in a round
gate: the steps aside are the stick pushed to the rim at 45 degrees (about
0.71 on each axis, which the round dead zone keeps a full move), and the
plan places every move and jump on this stick's own run. Run with --dt
0.02; all ten pickups, the finish at frame {frame}, about {seconds} s on the
stopwatch.
Written by tools/levels/replays/TrainingBegin.py.""")


def plan(mode, **device):
    die = mode == "die"
    P = Plan('TrainingBegin', mode=mode, **device)
    P.hold('Horizontal', 1, Z(16.5), X(2.5), 'step right for the second pickup')
    P.hold('Horizontal', -1, Z(22.8), XL(-2.5), 'across for the third')
    P.hold('Horizontal', 1, Z(32.8), X(0), 'back to the middle')
    P.at(Z(45.0), 'press Jump', note='up the first step')
    P.at(Z(51.0), 'press Jump', note='up the second')
    P.at(Z(62.6), 'press Jump', note='over the first gap')
    P.at(Z(68.6), 'press Jump', note='over the second')
    P.at(Z(78.0), 'press Crouch', note='crouch into the tunnel')
    P.at(Z(89.0), 'press Crouch', note='stand up past it')
    P.at(Z(94.6), 'press Jump', note='the ledge: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(109.5), 'press Jump', note='the wide gap: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(135.3), 'press Jump', note='boosted off the strip...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    if die:
        P.mark(DEAD)
        P.mark(ALIVE)
    P.hold('Horizontal', 1, Z(171.5), X(2.5), 'right, round the first trap')
    P.hold('Horizontal', -1, Z(180.4), XL(-2.5), 'left, round the second')
    P.hold('Horizontal', 1, Z(191.0), X(0), 'back to the middle')
    P.at(Z(199.5), 'press Jump', note='onto the first stone')
    P.at(Z(204.6), 'press Jump', note='the second')
    P.at(Z(209.6), 'press Jump', note='the third')
    P.at(Z(214.6), 'press Jump', note='the fourth')
    P.at(Z(219.6), 'press Jump', note='the quay')
    P.at(Z(230.5), 'press Jump', note='the last ledge: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
    plan('time', device='pad', round_stick=True).write(*ROUND_PAD)
