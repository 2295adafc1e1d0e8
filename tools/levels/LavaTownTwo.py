"""LavaTownTwo: the town again, burning at dusk, and the lava rises faster
(0.33 a second from 7 below the square). The street is narrower (8 wide) and
the climb steeper: the roofs must stay ahead of the lava all the way to the
spire at 15.4. New here is the shuttle: first over a shallow ditch on the
square, where a fall costs a climb out, then high over the lava between the
clock tower and the next roof. The hammers of the ruins are back: one beside
the way on the square, then across the roofs. Every death puts the lava back
down."""
from levelkit import Level, targets

W = 4  # the street runs from x -4 to 4


def house(L, name, x0, x1, z0, z1, top):
    """A house along the street: scorched brick walls up to `top`, a sooty roof on them."""
    L.wall(name, x0, x1, z0, z1, -6, top, role="wall")
    L.wall(name + "Roof", x0 - 0.2, x1 + 0.2, z0, z1, top, top + 0.4, role="roof")


def levels():
    L = Level("LavaTownTwo", "season1_LavaTownTwo", "Ember")
    L.start(0, 0, 0)

    # The houses on both sides, always a few units above the roofs of the way.
    z = -6
    for i, (length, height) in enumerate([(16, 6), (14, 6), (18, 7), (16, 8), (18, 9), (16, 10), (18, 12),
                                          (16, 13), (18, 14), (20, 15), (18, 16), (20, 18), (22, 19), (18, 20),
                                          (20, 21), (22, 22), (24, 23)]):
        house(L, "HouseLeft%d" % (i + 1), -W - 3, -W, z, z + length, height)
        house(L, "HouseRight%d" % (i + 1), W, W + 3, z + 3, z + length + 3, height + 1)
        z += length
    L.wall("HouseRightFirst", W, W + 3, -6, -3, -6, 6, role="wall")
    L.wall("TownWall", -W, W, -7, -6, -6, 10)
    L.wall("TownEnd", -W, W, 306, 307, -6, 26)
    L.lava("Lava", -W, W, -6, 306, -7, 0.33)

    # 1. The square: still lava in a canal, a hammer striking beside the way, a ditch crossed on a shuttle.
    L.floor("Square", -W, W, -6, 31, 0)
    L.trap("CanalLeft", -W, -1, 8, 10.5, 0, 0.25)
    L.trap("CanalRight", 1, W, 8, 10.5, 0, 0.25)
    L.floor("Bridge", -1, 1, 8, 10.5, 0.3, depth=0.3, role="wood")
    L.pickup(0, 1.3, 9.25)
    L.hammer("SquareHammer", 2.6, 0, 18, yaw=90)
    L.pickup(-2.5, 1.0, 18)
    L.checkpoint(0, 0, 26)
    L.floor("Ditch", -W, W, 31, 39, -1.0, role="floor")
    L.ferry("Ferry", (0, 32.5), (0, 37.5), 0, size=(3.5, 3.0), speed=2.5)
    L.floor("Bank", -W, W, 39, 41, 0)

    # 2. Up onto the roofs: a cart, a gap to air-jump, a hammer across a roof, a step up.
    L.block("Cart", -W, W, 41, 45, -6, 0.7, role="wood")
    L.block("RoofA", -W, W, 45, 54, -6, 1.4, role="roof")
    L.pickup(0, 2.4, 49)
    L.block("RoofB", -W, W, 56.5, 66, -6, 1.4, role="roof")
    L.pickup(0, 3.2, 55.2)
    L.hammer("RoofHammer", 0, 1.4, 61)
    L.block("RoofC", -W, W, 68, 80, -6, 2.8, role="roof")
    L.checkpoint(0, 2.8, 71)

    # 3. The long roof: two hammers 12 apart, a boost strip over a gap 6.5 wide.
    L.block("RoofD", -W, W, 80, 104, -6, 3.4, role="roof")
    L.hammer("LongHammer1", 0, 3.4, 86)
    L.hammer("LongHammer2", 0, 3.4, 98)
    L.pickup(0, 4.4, 92)
    L.boost("Boost", -1.5, 1.5, 99.5, 104, 3.4)
    L.block("RoofE", -W, W, 110.5, 122, -6, 3.4, role="roof")
    L.pickup(0, 5.6, 107)
    L.checkpoint(0, 3.4, 113)

    # 4. A jump pad up the clock tower, the shuttle over the lava to the next roof.
    L.jumppad("Pad", -1.5, 1.5, 119, 122, 3.4)
    L.block("ClockTower", -W, W, 122, 134, -6, 7.1, role="wall")
    L.checkpoint(0, 7.1, 126)
    L.ferry("Gondola", (0, 135.5), (0, 144.5), 7.1, size=(3.5, 3.0), speed=3)
    L.block("RoofF", -W, W, 146, 158, -6, 7.1, role="roof")
    L.pickup(0, 8.1, 140)
    L.checkpoint(0, 7.1, 150)

    # 5. A step up, four chimneys with gaps 2 wide, the long roof.
    L.block("RoofG", -W, W, 158, 166, -6, 7.9, role="roof")
    for i, z in enumerate((168, 172, 176, 180)):
        L.block("Chimney%d" % (i + 1), -1, 1, z, z + 2, -6, 7.9, role="wall")
    L.pickup(0, 8.9, 175)
    L.block("RoofH", -W, W, 184, 200, -6, 8.6, role="roof")
    L.checkpoint(0, 8.6, 188)

    # 6. A hammer at the foot of a boost, the gap, a jump pad up the church, its attic crouched through.
    L.hammer("ChurchHammer", 0, 8.6, 193)
    L.boost("Boost2", -1.5, 1.5, 195, 200, 8.6)
    L.block("RoofI", -W, W, 206, 218, -6, 8.6, role="roof")
    L.pickup(0, 10.8, 203)
    L.jumppad("Pad2", -1.5, 1.5, 215, 218, 8.6)
    L.block("Church", -W, W, 218, 246, -6, 12.3, role="wall")
    L.checkpoint(0, 12.3, 221)
    L.wall("AtticRoof", -W, W, 226, 234, 13.8, 14.8, role="roof")
    L.pickup(0, 12.9, 230)

    # 7. An air jump over the nave, roofs up to the spire.
    L.block("RoofK", -W, W, 249.2, 262, -6, 12.3, role="roof")
    L.pickup(0, 13.9, 247.6)
    L.checkpoint(0, 12.3, 256)
    L.block("RoofL", -W, W, 262, 272, -6, 13.1, role="roof")
    L.block("RoofM", -W, W, 274, 284, -6, 13.9, role="roof")
    L.block("Spire", -W, W, 286, 306, -6, 15.4, role="wall")
    L.pickup(0, 16.4, 292)
    L.finish(0, 15.4, 300)

    L.targets = targets(die=(0, 1, 3), time=(63, 100, 150), collect=(12, 8, 4))
    return [L]
