"""The replay plans of NightTown: NightTown-finish.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('NightTown-finish.input', """NightTown from start to finish: past the watchman in the yard, a stop
until the two in the street have walked by, a wait at the canal for the
ferry and the ride across, past the truck round the fenced block and over
the crossing, up the pad onto the roofs, crouched under the sign, the air
jump to the last roof; all seven pickups, no death. Run with --dt 0.02: the
finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/NightTown.py."""),
}


def plan(mode):
    P = Plan('NightTown', mode=mode)
    P.hold('Horizontal', -1, Z(14.0), XL(-3.0), 'left for the second pickup')
    P.hold('Horizontal', 1, Z(19.5), X(0), 'back to the middle')
    P.safe_wait(Z(29.0), Z(42.5), note='wait for the watchmen to walk by')
    P.mark(Z(53.0))
    # The ferry is at the near bank every 576 frames (frame 1 mod 576) and at the far one 291
    # frames later: board just before it comes in, stand while it crosses, walk off.
    board = P.wait_phase(576, 566, 566, note='wait at the canal for the ferry')
    arrive = board + 18
    while arrive % 576 != 292:
        arrive += 1
    P.stand(board + 18, arrive, 'ride the ferry across')
    P.safe_wait(Z(100.5), Z(113.0), note='wait for the trucks to pass')
    P.at(Z(137.6), 'press Jump', note='over the gap between the roofs')
    P.at(Z(143.6), 'press Crouch', note='crouch under the sign')
    P.at(Z(147.6), 'press Crouch', note='stand up')
    P.at(Z(149.6), 'press Jump', note='the wide gap: a jump...')
    P.at(NOW, 'press Jump', offset=9, note='...and the air jump')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
