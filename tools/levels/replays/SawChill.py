"""The replay plans of SawChill: SawChill-finish.input, SawChill-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('SawChill-finish.input', """SawChill from start to finish: by the trench's saws for two pickups, over
the row of saws and the two on the bridge, under the high bar, crouched
under the head-high one, left of the first sweeper and right of the second,
behind the running saws, over the floes and the last row; all ten pickups,
no death. Run with --dt 0.02: the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/SawChill.py."""),
    'die': ('SawChill-die.input', """SawChill with one death: past the first checkpoint the player walks into
the first saw by the wall, comes back at the checkpoint and goes on as
SawChill-finish.input does. Run with --dt 0.02: 1 death, all ten pickups, the
finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/SawChill.py."""),
}


def plan(mode):
    P = Plan('SawChill', mode=mode)
    P.hold('Horizontal', 1, Z(8.0), X(2.5), 'right for the first pickup')
    P.hold('Horizontal', -1, Z(16.0), XL(-3.5), 'left, along the parapet, for the second')
    P.hold('Horizontal', 1, Z(27.0), X(0), 'back to the middle')
    if mode == 'die':
        P.hold('Horizontal', -1, Z(38.0), XL(-3.8), 'into the first saw by the wall')
        P.mark(DEAD)
        P.mark(ALIVE)
        P.hold('Horizontal', 1, NOW, X(0), 'back to the lane')
    P.at(Z(54.2), 'press Jump', note='over the row of saws')
    P.at(Z(61.8), 'press Jump', note='over the first saw on the bridge')
    P.at(Z(68.8), 'press Jump', note='and the second')
    P.hold('Horizontal', 1, Z(84.0), X(2.5), 'right, past the high bar\'s post')
    P.at(Z(94.0), 'press Crouch', note='crouch under the head-high bar')
    P.at(Z(106.0), 'press Crouch', note='stand up')
    P.hold('Horizontal', -1, Z(107.0), XL(-2.5), 'left of the first sweeper, which turns along')
    f1, f2 = P.hold('Horizontal', 1, Z(122.0), X(2.5), 'right of the second, through the pickup between them')
    P.stand(f1, f2, 'sideways at the edge of the second sweeper')
    P.safe_wait(NOW, Z(135.5), note='until the second sweeper has gone by')
    P.hold('Horizontal', -1, Z(132.0), XL(0), 'back to the middle')
    P.safe_wait(Z(140.0), Z(176.0), note='until the running saws are behind')
    for z, note in ((175.5, 'onto the first floe'), (180.6, 'the second'), (185.1, 'the third'),
                    (189.6, 'the fourth'), (194.1, 'the quay'), (199.8, 'over the last row of saws')):
        P.at(Z(z), 'press Jump', note=note)
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
