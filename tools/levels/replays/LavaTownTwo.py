"""The replay plans of LavaTownTwo: LavaTownTwo-finish.input, LavaTownTwo-die.input."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from replay import ABOARD, ALIVE, DEAD, NOW, Plan, X, XL, Z  # noqa: E402,F401

HEADERS = {
    'time': ('LavaTownTwo-finish.input', """LavaTownTwo from start to finish ahead of the rising lava: over the canal's
footbridge, left of the square's hammer, the ferry over the ditch, up the
roofs past their hammers, the boost, the gondola over the lava, the chimneys,
the church and its attic, the spire; all twelve pickups, no death. Run with
--dt 0.02: the finish at frame {frame} ({seconds} s).
Written by tools/levels/replays/LavaTownTwo.py."""),
    'die': ('LavaTownTwo-die.input', """LavaTownTwo with one death: the player steps into the still lava of the
canal first, comes back at the start and goes on as LavaTownTwo-finish.input
does. Run with --dt 0.02: 1 death, all twelve pickups, the finish at frame
{frame} ({seconds} s).
Written by tools/levels/replays/LavaTownTwo.py."""),
}


def plan(mode):
    P = Plan('LavaTownTwo', mode=mode)
    if mode == 'die':
        P.hold('Horizontal', -1, Z(4.0), XL(-2.5), 'into the canal\'s still lava')
        P.mark(DEAD)
        P.mark(ALIVE)
        P.hold('Horizontal', 1, NOW, X(0), 'back to the footbridge')
    P.hold('Horizontal', -1, Z(12.0), XL(-2.5), 'left of the square\'s hammer, for the pickup')
    P.hold('Horizontal', 1, Z(21.0), X(0), 'back to the middle')
    P.safe_wait(Z(29.3), ABOARD(33.0, 1.0), note='until the ferry is at the near bank')
    P.safe_wait(Z(33.0), Z(40.0), note='ride it across the ditch')
    P.jump(40.3, 'onto the cart')
    P.jump(44.3, 'onto the first roof')
    P.jump(53.4, 'over the gap', air=True)
    P.safe_wait(Z(58.0), Z(64.0), note='until the roof\'s hammer swings up')
    P.jump(65.3, 'up over the gap', air=True)
    P.jump(79.3, 'up onto the long roof')
    P.safe_wait(Z(83.0), Z(101.0), note='until the two hammers swing up')
    P.jump(103.4, 'boosted over the gap', air=True)
    P.safe_wait(Z(133.2), ABOARD(135.0, 8.0), candidates=range(0, 320, 4), note='until the gondola is at the tower')
    P.safe_wait(Z(134.8), Z(147.0), candidates=range(0, 240, 4), note='ride it over the lava')
    P.jump(157.3, 'up a step')
    for i, z in enumerate((165.4, 169.4, 173.4, 177.4)):
        P.jump(z, 'onto chimney %d' % (i + 1))
    P.jump(181.4, 'onto the long roof', air=True)
    P.safe_wait(Z(190.0), Z(196.0), note='until the church\'s hammer swings up')
    P.jump(199.4, 'boosted over the gap', air=True)
    P.at(Z(224.3), 'press Crouch', note='crouch into the attic')
    P.at(Z(235.0), 'press Crouch', note='stand up')
    P.jump(245.4, 'over the nave', air=True)
    P.jump(261.3, 'up a roof')
    P.jump(271.3, 'up over a gap', air=True)
    P.jump(283.3, 'up onto the spire', air=True)
    return P


if __name__ == "__main__":
    for mode, (name, header) in HEADERS.items():
        plan(mode).write(name, header)
