"""The replay plans of FinalFantasy: FinalFantasy-finish.input, FinalFantasy-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ABOARD, ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('FinalFantasy-finish.input', """FinalFantasy from start to finish: round the two lava traps, left of the
hammer, over the row of saws, behind the running saw, crouched under the bar,
by the pendulum's side, a stop for the truck and one for the patrol, through
the slow motion, the ferry over the lava, left of the beast, up the pad and
the roofs right of the falling junk; all ten pickups, no death. Run with
--dt 0.02: the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/FinalFantasy.py."""),
    'die': ('FinalFantasy-die.input', """FinalFantasy with one death: the player walks into the first lava trap,
comes back at the start and goes on as FinalFantasy-finish.input does. Run
with --dt 0.02: 1 death, all ten pickups, the finish at frame {frame}
({seconds} s).
Written by tools/levels/replays/FinalFantasy.py."""),
}


def plan(mode):
    P = Plan('FinalFantasy', mode=mode)
    if mode == 'die':
        P.hold('Horizontal', -1, Z(1.0), XL(-2.0), 'into the first trap')
        P.mark(DEAD)
        P.mark(ALIVE)
    P.hold('Horizontal', 1, Z(3.0), X(3.0), 'right, round the first trap')
    P.hold('Horizontal', -1, Z(10.3), XL(-3.0), 'left, round the second and the hammer')
    P.hold('Horizontal', 1, Z(23.5), X(0), 'back to the middle')
    P.at(Z(30.7), 'press Jump', note='over the row of saws')
    P.safe_wait(Z(39.0), Z(45.0), note='until the running saw is at an end')
    P.hold('Horizontal', 1, Z(49.0), X(2.5), 'right, by the bar\'s hub')
    P.at(Z(50.5), 'press Crouch', note='crouch under the bar')
    P.at(Z(61.5), 'press Crouch', note='stand up')
    P.hold('Horizontal', -1, NOW, XL(-4.2), 'to the pendulum\'s side')
    P.hold('Horizontal', 1, Z(74.0), X(0), 'back to the middle')
    P.safe_wait(Z(84.0), Z(92.0), note='until the truck has crossed')
    P.hold('Horizontal', 1, Z(92.0), X(3.0), 'right for the pickup')
    P.safe_wait(Z(97.0), Z(103.5), note='until the patrol has gone by')
    P.hold('Horizontal', -1, Z(104.0), XL(0), 'back to the middle, through the slow motion')
    P.safe_wait(Z(119.3), ABOARD(121.6, 1.0), candidates=range(0, 320, 4), note='until the ferry is in')
    P.safe_wait(Z(121.6), Z(133.0), candidates=range(0, 240, 4), note='ride it over the lava')
    P.hold('Horizontal', -1, Z(140.0), XL(-4.0), 'left of the beast')
    P.hold('Horizontal', 1, Z(158.0), X(0), 'to the pad')
    P.hold('Horizontal', 1, Z(170.0), X(3.8), 'right of the falling junk')
    P.jump(179.3, 'up onto the first roof', air=True)
    P.hold('Horizontal', -1, Z(188.5), XL(2.5), 'in for the pickup')
    P.jump(191.3, 'up onto the second', air=True)
    P.hold('Horizontal', 1, Z(192.5), X(3.8), 'out again')
    P.jump(203.3, 'up onto the tower', air=True)
    P.hold('Horizontal', -1, Z(207.0), XL(0), 'to the middle for the last pickup')
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
