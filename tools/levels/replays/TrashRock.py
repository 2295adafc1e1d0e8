"""The replay plans of TrashRock: TrashRock-finish.input, TrashRock-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('TrashRock-finish.input', """TrashRock from start to finish: between the spots beside the way, a stop
to fall in step with the alley's beat, across the rain, up the piles and the
crane, a stop to fall in step with the arm's beat, boosted under the last
rain; all ten pickups, no death. Run with --dt 0.02: the finish at frame
{frame} ({seconds} s).
Written by tools/levels/replays/TrashRock.py."""),
    'die': ('TrashRock-die.input', """TrashRock with one death: the player stands on the first dark patch beside
the way until the junk falls on it, comes back at the start and goes on as
TrashRock-finish.input does. Run with --dt 0.02: 1 death, all ten pickups,
the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/TrashRock.py."""),
}


def plan(mode):
    P = Plan('TrashRock', mode=mode)
    if mode == 'die':
        P.hold('Horizontal', -1, Z(3.0), XL(-4.5), 'onto the first patch')
        f = P.mark(Z(8.0))
        d = P.mark(DEAD)
        P.stand(f, d, 'until the junk falls')
        P.mark(ALIVE)
        P.hold('Horizontal', 1, NOW, X(0), 'back to the middle')
    P.hold('Horizontal', 1, Z(20.0), X(2.0), 'right for the second pickup')
    P.hold('Horizontal', -1, Z(28.0), XL(0), 'back to the middle')
    P.safe_wait(Z(42.5), Z(80.0), note='in step with the alley\'s beat')
    P.safe_wait(Z(81.0), Z(84.0), note='for the rain')
    P.hold('Horizontal', -1, Z(84.0), XL(-3.0), 'left for a pickup')
    P.hold('Horizontal', 1, Z(100.0), X(3.0), 'right for the next')
    P.hold('Horizontal', -1, Z(113.0), XL(0), 'back to the middle')
    P.jump(125.3, 'up the first pile', air=True)
    P.jump(131.3, 'up the second', air=True)
    P.safe_wait(Z(141.6), Z(160.0), note='in step with the arm\'s beat')
    P.safe_wait(Z(163.0), Z(189.0), note='for a gap in the rain')
    P.jump(189.6, 'boosted over the gap', air=True)
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
