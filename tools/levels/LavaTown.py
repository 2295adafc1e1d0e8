"""LavaTown: rising lava in a town. The player first meets lava still: a
glowing canal across the market square with a footbridge over it. Past the
first checkpoint the town's lava starts to climb out of the streets (from 4
below the square at 0.3 a second, a second after the player leaves the
square: it waits while the player stands at the start), and the way
leads up out of its reach over the roofs: a step onto the first roof, gaps
between houses, a long roof with a boost strip to a far roof, a jump pad up
the clock tower, a beam to crouch under, and the last climb to the bell
tower where the finish is. Every death puts the lava back down."""
from levelkit import Level, targets

W = 5


def house(L, name, x0, x1, z0, z1, top):
    """A house along the street: brick walls up to `top`, a dark roof on them."""
    L.wall(name, x0, x1, z0, z1, -4, top, role="wall")
    L.wall(name + "Roof", x0 - 0.2, x1 + 0.2, z0, z1, top, top + 0.4, role="roof")


def levels():
    L = Level("LavaTown", "season1_LavaTown", "Town")
    L.start(0, 0, 0)

    # The houses on both sides keep the player in the street, up to the bell tower.
    z = -6
    for i, (length, height) in enumerate([(14, 9), (12, 11), (16, 10), (14, 13), (18, 12), (16, 14), (14, 13),
                                          (16, 15), (20, 16), (20, 17), (18, 16), (22, 18), (16, 19), (24, 18),
                                          (20, 20), (18, 21), (22, 22), (30, 23)]):
        house(L, "HouseLeft%d" % (i + 1), -W - 3, -W, z, z + length, height)
        house(L, "HouseRight%d" % (i + 1), W, W + 3, z + 3, z + length + 3, height + 1)
        z += length
    L.wall("HouseRightFirst", W, W + 3, -6, -3, -4, 10, role="wall")
    L.wall("TownWall", -W, W, -7, -6, -4, 12)
    L.wall("TownEnd", -W, W, 302, 303, -4, 26)

    # 1. The square, and the still lava of the canal with a footbridge.
    L.floor("Square", -W, W, -6, 34, 0)
    L.trap("CanalLeft", -W, -1.5, 10, 12.5, 0, 0.25)
    L.trap("CanalRight", 1.5, W, 10, 12.5, 0, 0.25)
    L.floor("Bridge", -1.5, 1.5, 10, 12.5, 0.3, depth=0.3, role="wood")
    L.pickup(0, 1.3, 11.25)
    L.pickup(2.5, 1.0, 20)
    for i, z in enumerate((4, 24)):
        L.lamp("LampLeft%d" % (i + 1), -W + 0.5, 0, z)
        L.lamp("LampRight%d" % (i + 1), W - 0.5, 0, z + 4)

    # 2. Up onto the roofs, ahead of the rising lava.
    L.checkpoint(0, 0, 26)
    L.lava("Lava", -W, W, -6, 302, -4, 0.3, start_area=(-W, W, -6, 25))
    L.block("Cart", -W, W, 34, 38, -4, 0.8, role="wood")
    L.block("RoofA", -W, W, 38, 48, -4, 1.6, role="roof")
    L.block("RoofB", -W, W, 50, 58, -4, 1.6, role="roof")
    L.block("RoofC", -W, W, 58, 68, -4, 2.4, role="roof")
    L.pickup(0, 3.0, 49)
    L.pickup(0, 3.4, 62)

    # 3. The air jump to the long roof, the boost along it, a far roof.
    L.block("RoofD", -W, W, 71, 88, -4, 2.4, role="roof")
    L.checkpoint(0, 2.4, 74)
    L.pickup(0, 4.2, 69.5)
    L.boost("Boost", -1.5, 1.5, 78, 88, 2.4)
    L.block("RoofE", -W, W, 93, 101, -4, 2.4, role="roof")
    L.pickup(0, 4.6, 90.5)

    # 4. The jump pad up the clock tower, a beam to crouch under.
    L.jumppad("Pad", -1.5, 1.5, 98, 101, 2.4)
    L.block("ClockTower", -W, W, 101, 122, -4, 5.9, role="wall")
    L.checkpoint(0, 5.9, 105)
    L.wall("Beam", -W, W, 111, 113, 7.4, 8.4, role="wood")
    L.pickup(0, 6.6, 112)

    # 5. The last climb: a roof up and over a gap, the bell tower.
    L.block("RoofG", -W, W, 124, 134, -4, 6.7, role="roof")
    L.checkpoint(0, 6.7, 130)
    L.block("BellTower", -W, W, 136, 152, -4, 8.2, role="wall")
    L.pickup(0, 9.2, 140)

    # 6. Over the chimneys to the long roof (the lava is in the streets now).
    for i, z in enumerate((154, 158, 162, 166)):
        L.block("Chimney%d" % (i + 1), -1, 1, z, z + 2, -4, 8.2, role="wall")
    L.block("RoofH", -W, W, 170, 186, -4, 9.0, role="roof")
    L.checkpoint(0, 9.0, 174)
    L.pickup(0, 9.6, 163)

    # 7. The boost over the market hall's gap, the pad up the church.
    L.boost("Boost2", -1.5, 1.5, 177, 186, 9.0)
    L.block("RoofI", -W, W, 192, 206, -4, 9.0, role="roof")
    L.pickup(0, 11.2, 189)
    L.jumppad("Pad2", -1.5, 1.5, 203, 206, 9.0)
    L.block("Church", -W, W, 206, 236, -4, 12.5, role="wall")
    L.checkpoint(0, 12.5, 210)
    L.wall("AtticRoof", -W, W, 216, 226, 14.0, 15.0, role="roof")
    L.pickup(0, 13.3, 221)

    # 8. The spire: an air jump over the nave, steps up, the last climb.
    L.block("RoofK", -W, W, 239.2, 256, -4, 12.5, role="roof")
    L.checkpoint(0, 12.5, 244)
    L.pickup(0, 14.0, 237.6)
    L.block("RoofL", -W, W, 256, 266, -4, 13.3, role="roof")
    L.block("RoofM", -W, W, 268, 278, -4, 14.1, role="roof")
    L.block("Spire", -W, W, 280, 302, -4, 15.6, role="wall")
    L.pickup(0, 16.6, 286)
    L.finish(0, 15.6, 294)

    L.targets = targets(die=(0, 1, 3), time=(52, 85, 130), collect=(13, 9, 4))
    return [L]
