"""The replay plans of Ruins: Ruins-finish.input, Ruins-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('Ruins-finish.input', """Ruins from start to finish: the alcove's hammer passed, a stop before the
colonnade until the hammers swing up, crouched under the spinning bars, a
stop before the third pendulum, up the stairs, a stop for the corridor's
hammers, the air jump over the crack, crouched under the last spinner; all
nine pickups, no death. Run with --dt 0.02: the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/Ruins.py."""),
    'die': ('Ruins-die.input', """Ruins with one death: as Ruins-finish.input, but the player walks into the
colonnade without waiting and the first hammer strikes; back at the first
checkpoint 1.4 s later it waits for the swing and goes on. Run with --dt
0.02: 1 death, all nine pickups, the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/Ruins.py."""),
}


def plan(mode):
    die = mode == "die"
    P = Plan('Ruins', mode=mode)
    P.hold('Horizontal', 1, Z(15.0), X(2.5), 'right for the second pickup')
    P.hold('Horizontal', -1, Z(20.5), XL(0), 'back to the middle')
    if die:
        P.mark(DEAD)
        P.mark(ALIVE)
    P.mark(Z(33.0))
    P.wait_phase(100, 20, 30, note='wait for the hammers to swing up')
    P.at(Z(57.0), 'press Crouch', note='crouch under the spinning bars')
    P.at(Z(83.6), 'press Crouch', note='stand up on the bridge')
    P.safe_wait(Z(91.0), Z(97.0), note='wait for the first pendulum')
    P.safe_wait(Z(101.0), Z(107.0), note='the second')
    P.safe_wait(Z(111.0), Z(117.0), note='the third')
    P.at(Z(134.0), 'press Jump', note='up the first stair')
    P.at(Z(139.0), 'press Jump', note='the second')
    P.at(Z(144.0), 'press Jump', note='into the temple')
    P.safe_wait(Z(152.0), Z(185.0), note='wait for the hammers of the corridor')
    P.at(Z(189.5), 'press Jump', note='the crack: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    P.at(Z(194.5), 'press Crouch', note='crouch under the last spinner')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
